/*
 * Tells a file's kind by reading blocks ahead into a spool, then hands those spooled bytes out
 * before reading further from the file.
 */
#include "cli/Source.h"

#include <algorithm>

namespace kerbo::cli {

InputKind Source::Sniff()
{
    InputKindSniffer sniffer;
    while (!sniffer.Decided()) {
        const std::size_t size = in_.Read(block_.get(), size_);
        if (size == 0)
            break;
        const std::string_view block(block_.get(), size);
        replay_.Append(block);
        sniffer.Feed(block);
    }
    return sniffer.End();
}

std::size_t Source::Read(char* to, std::size_t size)
{
    // At most BlockSize bytes per read, as ByteSource requires.
    size = std::min(size, size_);
    const std::size_t replayed = replay_.Read(to, size);
    return replayed != 0 ? replayed : in_.Read(to, size);
}

} // namespace kerbo::cli
