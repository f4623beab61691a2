#include "conversion/InputKind.h"

#include "conversion/RouteFile.h"

namespace kerbo {
namespace {

bool IsXmlSpace(unsigned code)
{
    return code == ' ' || code == '\t' || code == '\r' || code == '\n';
}

constexpr std::size_t kRouteFields = 15;

// What may follow the "<" that starts a GPX file.
constexpr std::string_view kGpxStarts[] = {"?", "!--", "!DOCTYPE", "gpx"};

} // namespace

void InputKindSniffer::FeedStart(std::string_view block)
{
    for (const char c : block) {
        if (start_ != Start::Open)
            return;
        FeedByte(static_cast<unsigned char>(c));
    }
}

void InputKindSniffer::FeedByte(unsigned char byte)
{
    if (mark_ == Mark::Open) {
        // A byte-order mark is either whole or absent: a first byte that
        // starts one is no character that could start a GPX file.
        ++markSeen_;
        if (markSeen_ == 1) {
            if (byte == 0xEF || byte == 0xFF || byte == 0xFE) {
                pending_ = byte;
                return;
            }
            mark_ = Mark::None;
            FeedCharacter(byte);
            return;
        }
        const unsigned first = static_cast<unsigned>(pending_);
        if (markSeen_ == 2 && first == 0xFF && byte == 0xFE)
            mark_ = Mark::Utf16Le;
        else if (markSeen_ == 2 && first == 0xFE && byte == 0xFF)
            mark_ = Mark::Utf16Be;
        else if (first == 0xEF && byte == (markSeen_ == 2 ? 0xBB : 0xBF)) {
            if (markSeen_ < 3)
                return;
            mark_ = Mark::Utf8;
        } else {
            start_ = Start::Other;
            return;
        }
        pending_ = -1;
        return;
    }
    if (mark_ == Mark::Utf16Le || mark_ == Mark::Utf16Be) {
        if (pending_ < 0) {
            pending_ = byte;
            return;
        }
        const unsigned first = static_cast<unsigned>(pending_);
        const unsigned second = byte;
        pending_ = -1;
        FeedCharacter(mark_ == Mark::Utf16Le ? second << 8 | first : first << 8 | second);
        return;
    }
    FeedCharacter(byte);
}

void InputKindSniffer::FeedCharacter(unsigned code)
{
    if (!opened_) {
        if (IsXmlSpace(code))
            return;
        opened_ = code == '<';
        if (!opened_)
            start_ = Start::Other;
        return;
    }
    if (code > 0x7F) {
        start_ = Start::Other;
        return;
    }
    afterOpen_ += static_cast<char>(code);
    bool open = false;
    for (const std::string_view start : kGpxStarts) {
        if (afterOpen_ == start) {
            start_ = Start::Gpx;
            return;
        }
        open = open || start.starts_with(afterOpen_);
    }
    if (!open)
        start_ = Start::Other;
}

void InputKindSniffer::Feed(std::string_view block)
{
    if (decided_)
        return;
    FeedStart(block);
    if (start_ == Start::Gpx) {
        decided_ = true;
        kind_ = InputKind::Gpx;
        return;
    }
    const bool linesOver = lines_.Ended();
    lines_.Feed(block, [&](const StoredLine& line) {
        if (IsRouteLine(line.text))
            ++routeLines_;
        else
            otherLine_ = true;
    });
    if (!linesOver)
        FeedUnfinishedLine(block);
    if (start_ != Start::Other)
        return;
    if (otherLine_) {
        decided_ = true;
        kind_ = InputKind::List;
    } else if (lines_.Ended()) {
        End(); // a NUL: no line after it counts
    }
}

void InputKindSniffer::FeedUnfinishedLine(std::string_view block)
{
    // Lines end at the first NUL: what follows it is no line, and a break
    // after it ends none. Of the rest only the line the block leaves
    // unfinished: the others are judged whole.
    block = block.substr(0, block.find('\0'));
    const std::size_t lastBreak = block.find_last_of("\r\n");
    if (lastBreak != std::string_view::npos) {
        block.remove_prefix(lastBreak + 1);
        lineBytes_ = 0;
        lineBars_ = 0;
    }
    for (const char c : block) {
        if (lineBytes_ == LineList::kMaxLineLength)
            return;
        ++lineBytes_;
        lineBars_ += c == '|' ? 1 : 0;
        // A route line has fifteen bars and ends with one; beyond its first
        // kMaxLineLength bytes a line is not looked at.
        const bool whole = lineBytes_ == LineList::kMaxLineLength;
        if (lineBars_ > kRouteFields || (whole && (lineBars_ != kRouteFields || c != '|'))) {
            otherLine_ = true;
            return;
        }
    }
}

InputKind InputKindSniffer::End()
{
    if (decided_)
        return kind_;
    lines_.End([&](const StoredLine& line) {
        if (IsRouteLine(line.text))
            ++routeLines_;
        else
            otherLine_ = true;
    });
    decided_ = true;
    kind_ = !otherLine_ && routeLines_ > 0 ? InputKind::Routes : InputKind::List;
    return kind_;
}

} // namespace kerbo
