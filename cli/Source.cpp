#include "cli/Source.h"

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

std::string_view Source::Next()
{
    std::size_t size = replay_.Read(block_.get(), size_);
    if (size == 0)
        size = in_.Read(block_.get(), size_);
    return {block_.get(), size};
}

} // namespace kerbo::cli
