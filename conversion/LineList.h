#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kerbo {

// The line view of one text area's text, the only way the rest of the program
// reads and writes it. The text is 8-bit characters, never converted; its line
// breaks are CR LF and it never holds a NUL.
//
// Stored lines are the pieces between line breaks (k breaks, k + 1 pieces);
// counted lines are those without a final empty piece.
class LineList {
public:
    using ChangeHandler = std::function<void()>;

    virtual ~LineList() = default;

    // The number of counted lines.
    virtual std::size_t Count() const = 0;

    // The stored line at `index` without its break, cut to its first
    // kMaxLineLength characters; empty at or past the last stored line.
    virtual std::string Get(std::size_t index) const = 0;

    // Appends `line` (no CR, LF or NUL) as the new last counted line and
    // returns the Count before the call. Notifies once, before returning.
    // An area with a size limit refuses a line beyond it as SetText does.
    virtual std::size_t Add(std::string_view line) = 0;

    // Appends `lines`, each followed by CR LF, leaving what that many calls of
    // Add would leave. The default is those calls; a list that can take them
    // as one change (a text area, where each change costs a redraw and an
    // undo step, and each insertion in proportion to the text it holds)
    // overrides it and notifies once.
    virtual void AddLines(std::string_view lines);

    // Empties the text without a notification.
    virtual void Clear() = 0;

    // Replaces the text by `text` with every line break made CR LF and
    // everything from the first NUL on dropped. Notifies once when the stored
    // text changed, never otherwise. An area with a size limit refuses a text
    // beyond it with EInvalidOperation and keeps its text.
    virtual void SetText(std::string_view text) = 0;

    // SetText that may take over the storage of `text`, as a list that keeps
    // bytes does when the text needs no change: a loaded file is not copied
    // once more.
    virtual void TakeText(std::string&& text) { SetText(text); }

    // The whole stored text.
    virtual std::string GetText() const = 0;

    // The same text as GetText, as a view that stays valid until the next
    // change of the list or the next call with the same `buffer`. A list that
    // holds its text as bytes lends its own storage, so a large route text is
    // saved without a second copy; others copy into `buffer`.
    virtual std::string_view TextView(std::string& buffer) const
    {
        buffer = GetText();
        return buffer;
    }

    // The same text as GetText, handed to `take` in pieces, in order, each
    // valid during its call and until the next change of the list. A list
    // that cannot lend its whole text lends what it can and converts the
    // rest piece by piece, where TextView would copy all of it; an empty
    // text may come as no piece at all. The default hands over TextView
    // whole.
    virtual void TextInPieces(const std::function<void(std::string_view)>& take) const
    {
        std::string buffer;
        take(TextView(buffer));
    }

    // The handler runs synchronously inside the change that raises it.
    void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    // Get reads a line through a buffer of this size; longer lines are cut.
    static constexpr std::size_t kMaxLineLength = 4096;

protected:
    void NotifyChange() const;

private:
    ChangeHandler onChange_;
};

} // namespace kerbo
