#include "conversion/InputKind.h"

#include "conversion/RouteFile.h"

namespace kerbo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void InputKindSniffer::FeedStart(std::string_view block)
{
    for (const char c : block) {
        if (start_ != Start::Open)
            return;
        if (!pastMark_) {
            // A byte-order mark is either whole or absent.
            if (c == kByteOrderMark[markSeen_]) {
                pastMark_ = ++markSeen_ == kByteOrderMark.size();
                continue;
            }
            if (markSeen_ > 0) {
                start_ = Start::Other;
                return;
            }
            pastMark_ = true;
        }
        if (matched_ == 0) {
            if (IsXmlSpace(c))
                continue;
            if (c != '<') {
                start_ = Start::Other;
                return;
            }
            matched_ = 1;
            continue;
        }
        if (matched_ == 1)
            candidate_ = c == '?' ? std::string_view("<?xml") : std::string_view("<gpx");
        if (c != candidate_[matched_]) {
            start_ = Start::Other;
            return;
        }
        if (++matched_ == candidate_.size()) {
            start_ = Start::Gpx;
            return;
        }
    }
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
    lines_.Feed(block, [&](const StoredLine& line) {
        if (IsRouteLine(line.text))
            ++routeLines_;
        else
            otherLine_ = true;
    });
    if (start_ != Start::Other)
        return;
    if (otherLine_) {
        decided_ = true;
        kind_ = InputKind::List;
    } else if (lines_.Ended()) {
        End(); // a NUL: no line after it counts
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
