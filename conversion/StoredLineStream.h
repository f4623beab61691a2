#pragma once

#include "conversion/BreakSearch.h"
#include "conversion/ByteMarks.h"
#include "conversion/LineList.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo {

// One stored line of a text that arrives in pieces.
struct StoredLine {
    std::uint64_t index;      // as Get counts it, from 0
    std::string_view text;    // as Get hands it out: no break, cut to kMaxLineLength
    std::uint64_t sourceLine; // the line of the original bytes it starts on, as
                              // grep -n counts them: 1 + the LFs before it
    bool marked;              // whether `marks` are MarkLine's of text: a
                              // line shorter than kMarkedLineLimit bytes
                              // that kMarkedLineReach bytes of its block follow
    ByteMarks marks;
    // Of a marked line: how many bytes of its block follow its start.
    std::size_t readable;
};

// Cuts a text that arrives block by block into the lines that SetText and Get
// of a LineList would give for the whole text at once: CR LF is one line
// break, every other CR and every other LF a break of its own (also a CR that
// ends one block before the LF that starts the next), the text ends at its
// first NUL, and each line is seen as its first kMaxLineLength bytes.
//
// Only the lines that a LineList counts are visited: each line that a break
// ends, and the last one unless it is empty. A line that lies within one
// block is handed out as a view into that block; only a line that spans
// blocks is gathered, at most kMaxLineLength bytes of it, so memory stays
// the same whatever the size of the text.
//
// The break of a short line is found in its marks (MarkLine), which its
// visitor is given too.
class StoredLineStream {
public:
    // Visits `visit(const StoredLine&)` for each line that `block` completes.
    template <typename Visit>
    void Feed(std::string_view block, Visit&& visit);

    // The text is complete: visits its last line when that one is counted.
    template <typename Visit>
    void End(Visit&& visit);

    // Whether a NUL has ended the text: nothing fed from now on counts.
    bool Ended() const { return ended_; }

private:
    template <typename Visit>
    void Emit(std::string_view text, bool marked, const ByteMarks& marks, std::size_t readable, Visit& visit);
    void Gather(std::string_view piece);

    std::string pending_;           // the start of a line that spans blocks
    bool gathering_ = false;        // pending_ holds the start of the current line
    bool crPending_ = false;        // the last block ended with a CR
    bool ended_ = false;            // a NUL ended the text
    std::uint64_t index_ = 0;       // of the current line
    std::uint64_t sourceLines_ = 0; // LFs so far
};

inline void StoredLineStream::Gather(std::string_view piece)
{
    const std::size_t room = LineList::kMaxLineLength - std::min(pending_.size(), LineList::kMaxLineLength);
    pending_.append(piece.substr(0, room));
    gathering_ = true;
}

template <typename Visit>
[[gnu::always_inline]] inline void StoredLineStream::Emit(std::string_view text, bool marked,
                                                          const ByteMarks& marks, std::size_t readable,
                                                          Visit& visit)
{
    if (gathering_) {
        Gather(text);
        visit(StoredLine{index_, pending_, sourceLines_ + 1, false, {}, 0});
        pending_.clear();
        gathering_ = false;
    } else {
        // A marked line is short of the cut already.
        visit(StoredLine{index_,
                         marked ? text : text.substr(0, LineList::kMaxLineLength),
                         sourceLines_ + 1,
                         marked,
                         marks,
                         readable});
    }
    ++index_;
}

template <typename Visit>
void StoredLineStream::Feed(std::string_view block, Visit&& visit)
{
    if (ended_ || block.empty())
        return;
    const char* at = block.data();
    const char* const end = at + block.size();
    if (crPending_) {
        // The CR that ended the last block has already ended its line; an LF
        // right after it belongs to the same break.
        crPending_ = false;
        if (*at == '\n') {
            ++sourceLines_;
            ++at;
        }
    }
    const char* lineStart = at;
    for (;;) {
        ByteMarks marks;
        bool marked = false;
        if (static_cast<std::size_t>(end - lineStart) >= kMarkedLineReach) {
            marks = MarkLine(lineStart);
            marked = marks.breaks != 0;
        }
        // A marked line's break lies inside its block.
        const char* const special =
            marked ? lineStart + std::countr_zero(marks.breaks) : FindBreakOrNul(lineStart, end);
        if (special == end) {
            Gather(std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
            return;
        }
        if (*special == '\0') {
            ended_ = true;
            Gather(std::string_view(lineStart, static_cast<std::size_t>(special - lineStart)));
            return;
        }
        Emit(std::string_view(lineStart, static_cast<std::size_t>(special - lineStart)),
             marked,
             marks,
             static_cast<std::size_t>(end - lineStart),
             visit);
        if (*special == '\n') {
            ++sourceLines_;
            lineStart = special + 1;
        } else if (special + 1 == end) {
            crPending_ = true; // an LF may start the next block
            return;
        } else if (special[1] == '\n') {
            ++sourceLines_;
            lineStart = special + 2;
        } else {
            lineStart = special + 1;
        }
    }
}

template <typename Visit>
void StoredLineStream::End(Visit&& visit)
{
    if (gathering_ && !pending_.empty())
        Emit(std::string_view(), false, ByteMarks{}, 0, visit);
    pending_.clear();
    gathering_ = false;
}

} // namespace kerbo
