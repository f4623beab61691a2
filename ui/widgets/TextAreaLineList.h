#pragma once

#include "conversion/LineList.h"

#include <QMetaObject>

#include <limits>

namespace kerbo::ui {

class TextArea;

// The line view of a text area. The area keeps its lines itself, so Count
// and Get need no copy of the whole text; the bytes cross over as
// Windows-1252 with CR LF breaks.
//
// Changes made through this list notify exactly once; so does every edit of
// the user (typing, deleting, cutting, pasting, undoing).
//
// Scintilla indexes the lines of its documents with 32-bit positions, so an
// area holds less than 2 GiB of UTF-8: SetText, Add and AddLines refuse a
// text beyond that with EInvalidOperation ("Text überschreitet
// Memo-Kapazität") and leave the area as it was, without a notification. A
// list of nearly 2 GiB, which loads, gives a route text twice as large.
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
    std::string_view TextView(std::string& buffer) const override;
    void TextInPieces(const std::function<void(std::string_view)>& take) const override;

    // One change with one notification, however many lines.
    void AddLines(std::string_view lines) override;

    // Shows `utf8`, a text read as its own encoding says rather than a list
    // of bytes (a GPX), replacing the whole text as SetText does: up to its
    // first NUL, the program's own change, one notification, refused beyond
    // the capacity. Its characters and line breaks stay as they are (the
    // text is only shown; GetText gives CR LF breaks and "?" for what
    // Windows-1252 cannot hold), so a large GPX is not copied once more.
    void ShowUtf8(std::string_view utf8);

    // The most bytes of UTF-8 the area holds, and a smaller limit for the
    // tests of a full area.
    static constexpr std::size_t kCapacity = std::numeric_limits<int>::max();
    void SetCapacity(std::size_t bytes) { capacity_ = bytes; }

private:
    std::size_t StoredLines() const;
    bool EndsWithLineBreak() const;
    std::size_t Utf8Length() const;
    std::string_view Utf8View() const;
    void MakeRoom(std::size_t holding, std::size_t bytes) const;
    void Append(std::string_view utf8);
    void AppendPiece(std::string_view utf8);
    void MoveCaretToEnd();

    TextArea& area_;
    QMetaObject::Connection edits_;
    std::size_t capacity_ = kCapacity;
};

} // namespace kerbo::ui
