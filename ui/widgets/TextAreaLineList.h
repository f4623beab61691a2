#pragma once

#include "conversion/LineList.h"

#include <QMetaObject>

namespace kerbo::ui {

class TextArea;

// The line view of a text area. The area keeps its lines itself, so Count
// and Get need no copy of the whole text; the bytes cross over as
// Windows-1252 with CR LF breaks.
//
// Changes made through this list notify exactly once; so does every edit of
// the user (typing, deleting, cutting, pasting, undoing).
class TextAreaLineList final : public LineList {
public:
    explicit TextAreaLineList(TextArea& area);
    ~TextAreaLineList() override;
    TextAreaLineList(const TextAreaLineList&) = delete;
    TextAreaLineList& operator=(const TextAreaLineList&) = delete;

    std::size_t Count() const override;
    std::string Get(std::size_t index) const override;
    std::size_t Add(std::string_view line) override;
    void Clear() override;
    void SetText(std::string_view text) override;
    std::string GetText() const override;

    // One change with one notification, however many lines.
    void AddLines(std::string_view lines) override;

private:
    std::size_t StoredLines() const;
    bool EndsWithLineBreak() const;
    void Append(const std::string& utf8);

    TextArea& area_;
    QMetaObject::Connection edits_;
};

} // namespace kerbo::ui
