#pragma once

#include "conversion/ByteStreams.h"

#include <memory>
#include <string_view>

namespace kerbo {

// Feeds the blocks of `source` to `feed(std::string_view)`, calling
// `passOn()` after each, until the source ends or `stream` (a RouteStream or
// a StoredLineStream, which `feed` feeds) has met a NUL. What follows a NUL
// is no part of the text: a file need not be read further; a pipe is, so
// that its writer is not cut off. The caller ends the stream.
template <typename Stream, typename Feed, typename PassOn>
void FeedBlocks(ByteSource& source, const Stream& stream, Feed&& feed, PassOn&& passOn)
{
    const std::size_t size = source.BlockSize();
    const std::unique_ptr<char[]> block(new char[size]);
    for (;;) {
        const std::size_t got = source.Read(block.get(), size);
        if (got == 0)
            break;
        feed(std::string_view(block.get(), got));
        passOn();
        if (stream.Ended() && source.IsRegular())
            break;
    }
}

} // namespace kerbo
