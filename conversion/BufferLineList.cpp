#include "conversion/BufferLineList.h"

#include "conversion/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace kerbo {

BufferLineList::BufferLineList() : lineStarts_{0} {}

std::size_t BufferLineList::Count() const
{
    const std::size_t stored = lineStarts_.size();
    return lineStarts_.back() == text_.size() ? stored - 1 : stored;
}

std::string BufferLineList::Get(std::size_t index) const
{
    return std::string(StoredLine(index));
}

// The line as Get hands it out: without its break, cut to kMaxLineLength.
std::string_view BufferLineList::StoredLine(std::size_t index) const
{
    if (index >= lineStarts_.size())
        return {};
    const std::size_t start = lineStarts_[index];
    const std::size_t end =
        index + 1 < lineStarts_.size() ? lineStarts_[index + 1] - kLineBreak.size() : text_.size();
    return std::string_view(text_).substr(start, std::min(end - start, kMaxLineLength));
}

std::size_t BufferLineList::Add(std::string_view line)
{
    const std::size_t before = Count();
    const std::size_t oldSize = text_.size();
    const bool afterBreak = oldSize == 0 || EndsWithLineBreak();
    if (afterBreak) {
        text_.append(line);
        text_.append(kLineBreak);
    } else {
        text_.append(kLineBreak);
        text_.append(line);
    }
    // Lines come without breaks; should one hold a CR LF after all, the index
    // stays true to the text. No pair can form across the seam: what is
    // appended starts with the line after a break, or with a break.
    if (line.find('\n') == std::string_view::npos)
        lineStarts_.push_back(afterBreak ? text_.size() : oldSize + kLineBreak.size());
    else
        IndexLineBreaksFrom(oldSize);
    NotifyChange();
    return before;
}

void BufferLineList::AddLines(std::string_view lines)
{
    if (lines.empty())
        return;
    const std::size_t oldSize = text_.size();
    if (oldSize != 0 && !EndsWithLineBreak()) {
        // Like Add: the first line goes after a break of its own.
        text_.append(kLineBreak);
        text_.append(lines.substr(0, lines.size() - kLineBreak.size()));
    } else {
        text_.append(lines);
    }
    IndexLineBreaksFrom(oldSize);
    NotifyChange();
}

void BufferLineList::Clear()
{
    text_.clear();
    lineStarts_.assign(1, 0);
}

void BufferLineList::SetText(std::string_view text)
{
    if (!IsNormalised(text))
        return Adopt(NormaliseLineBreaks(text));
    // Lists mostly arrive with CR LF throughout: those are compared and
    // copied as they are, into storage the list already has.
    if (text == text_)
        return;
    text_.assign(text);
    TextReplaced();
}

void BufferLineList::TakeText(std::string&& text)
{
    Adopt(IsNormalised(text) ? std::move(text) : NormaliseLineBreaks(text));
}

void BufferLineList::Adopt(std::string&& normalised)
{
    if (normalised == text_)
        return;
    text_ = std::move(normalised);
    TextReplaced();
}

void BufferLineList::TextReplaced()
{
    // Room for lines of 16 bytes on average: waypoint lines are longer, and
    // room that is never used is never touched.
    lineStarts_.clear();
    lineStarts_.reserve(text_.size() / 16 + 1);
    lineStarts_.push_back(0);
    IndexLineBreaksFrom(0);
    NotifyChange();
}

std::string BufferLineList::GetText() const
{
    return text_;
}

std::string_view BufferLineList::TextView(std::string& /*buffer*/) const
{
    return text_;
}

bool BufferLineList::EndsWithLineBreak() const
{
    return text_.ends_with(kLineBreak);
}

// Records a stored line after every CR LF that starts at or after `offset`.
void BufferLineList::IndexLineBreaksFrom(std::size_t offset)
{
    const char* const data = text_.data();
    const char* const end = data + text_.size();
    const char* at = data + offset;
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (found == nullptr)
            break;
        const char* lf = static_cast<const char*>(found);
        if (lf > data && lf[-1] == '\r' && lf - 1 >= data + offset)
            lineStarts_.push_back(static_cast<std::size_t>(lf + 1 - data));
        at = lf + 1;
    }
}

} // namespace kerbo
