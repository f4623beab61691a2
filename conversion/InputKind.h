#pragma once

#include "conversion/StoredLineStream.h"

#include <cstdint>
#include <string_view>

namespace kerbo {

// What a file given to kerbo-rte holds, told by its content alone.
enum class InputKind {
    List,   // a waypoint list: everything that is neither of the others
    Gpx,    // after an optional UTF-8 byte-order mark and XML whitespace, "<?xml" or "<gpx"
    Routes, // at least one counted line, every one a route line
};

// Tells the kind of a text that arrives block by block, as early as its bytes
// allow: a GPX file or a list by its first bytes mostly, a route file only at
// its end (or its first NUL, where its lines end).
class InputKindSniffer {
public:
    void Feed(std::string_view block);
    // Whether the kind is known before the end.
    bool Decided() const { return decided_; }
    // The kind, once Decided, or when the text is complete.
    InputKind End();

private:
    enum class Start { Open, Gpx, Other };
    void FeedStart(std::string_view block);

    Start start_ = Start::Open;
    std::size_t markSeen_ = 0;   // bytes of a byte-order mark so far
    bool pastMark_ = false;      // the mark is whole, or there is none
    std::size_t matched_ = 0;    // bytes of `candidate_` so far
    std::string_view candidate_; // "<?xml" or "<gpx", once the byte after "<" is seen
    StoredLineStream lines_;
    std::uint64_t routeLines_ = 0;
    bool otherLine_ = false;
    bool decided_ = false;
    InputKind kind_ = InputKind::List;
};

} // namespace kerbo
