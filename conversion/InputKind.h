#pragma once

#include "conversion/StoredLineStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo {

// What a file given to kerbo-rte holds, told by its content alone.
enum class InputKind {
    List,   // a waypoint list: everything that is neither of the others
    Gpx,    // after an optional byte-order mark (UTF-8, UTF-16 LE or BE) and XML whitespace,
            // "<?" (the XML declaration or another processing instruction), "<!--",
            // "<!DOCTYPE" or "<gpx"
    Routes, // at least one counted line, every one a route line
};

// Tells the kind of a text that arrives block by block, as early as its bytes
// allow: a GPX file or a list by its first bytes mostly, a route file only at
// its end (or its first NUL, where its lines end). A line that can no
// longer be a route line tells a list before the line ends.
class InputKindSniffer {
public:
    void Feed(std::string_view block);
    // Whether the kind is known before the end.
    bool Decided() const { return decided_; }
    // The kind, once Decided, or when the text is complete.
    InputKind End();

private:
    enum class Start { Open, Gpx, Other };
    enum class Mark { Open, None, Utf8, Utf16Le, Utf16Be };
    void FeedStart(std::string_view block);
    void FeedByte(unsigned char byte);
    void FeedCharacter(unsigned code);
    // Tells, before its end, that the line being read can be no route line,
    // so that a text of one endless line is known as a list early.
    void FeedUnfinishedLine(std::string_view block);

    Start start_ = Start::Open;
    Mark mark_ = Mark::Open;
    std::size_t markSeen_ = 0; // bytes of the byte-order mark so far
    int pending_ = -1;         // the first byte of a UTF-16 unit, -1 for none
    bool opened_ = false;      // the "<" is seen
    std::string afterOpen_;    // the characters after it, as far as they match
    StoredLineStream lines_;
    std::uint64_t routeLines_ = 0;
    bool otherLine_ = false;
    std::size_t lineBytes_ = 0; // of the unfinished line, up to the length a line is seen with
    std::size_t lineBars_ = 0;  // the bars among them
    bool decided_ = false;
    InputKind kind_ = InputKind::List;
};

} // namespace kerbo
