#pragma once

#include "conversion/LineList.h"

#include <vector>

namespace kerbo {

// A LineList over a plain byte buffer, with no window behind it: the lists the
// conversion and the command-line converter work on.
//
// A line index (where each stored line starts) keeps Count and Get O(1) and
// Add amortised O(1), so a change handler that asks for Count inside every Add
// does not make a conversion quadratic.
class BufferLineList final : public LineList {
public:
    BufferLineList();

    std::size_t Count() const override;
    std::string Get(std::size_t index) const override;
    std::size_t Add(std::string_view line) override;
    // One append and one notification, however many lines.
    void AddLines(std::string_view lines) override;
    void Clear() override;
    void SetText(std::string_view text) override;
    void TakeText(std::string&& text) override;
    std::string GetText() const override;
    std::string_view TextView(std::string& buffer) const override;

private:
    std::string_view StoredLine(std::size_t index) const;
    bool EndsWithLineBreak() const;
    void IndexLineBreaksFrom(std::size_t offset);
    void Adopt(std::string&& normalised);
    void TextReplaced();

    std::string text_;
    std::vector<std::size_t> lineStarts_; // one entry per stored line
};

} // namespace kerbo
