/*
 * Turns Scintilla's notices of removals and insertions into Qt accessibility events, in UTF-16
 * offsets taken from TextOffsets. A removal is reported at once, while its text is still in the
 * area. Insertions are held while each one continues the last, and are sent when another change or
 * Settle comes, by which time their text is in place. Settle then reports caret and selection
 * moves against the last values sent, to the test listener when one is set.
 */
#include "ui/widgets/TextAreaReports.h"

#include "ui/widgets/TextOffsets.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>

#include <algorithm>
#include <string>

namespace kerbo::ui {

namespace {

using Sci = QsciScintillaBase;

// The window of at most `size` characters of start...end that lies around
// `caret`.
std::pair<int, int> WindowAround(int start, int end, int caret, int size)
{
    // A range of at most `size` is sent whole; otherwise the window centres on the caret and is
    // pushed inside: start 0, end 10000, caret 9000, size 4096 gives from = clamp(6952, 0, 5904) =
    // 5904, so 5904...10000.
    if (end - start <= size)
        return {start, end};
    const int from = std::clamp(caret - size / 2, start, end - size);
    return {from, from + size};
}

TextAreaReports::Listener& Instead()
{
    // One listener for every area, kept for the program's life.
    static TextAreaReports::Listener listener;
    return listener;
}

} // namespace

void TextAreaReports::ListenInstead(Listener listener)
{
    Instead() = std::move(listener);
}

bool TextAreaReports::Listening()
{
    return Instead() ? true : QAccessible::isActive();
}

void TextAreaReports::Send(QAccessibleEvent& event)
{
    if (Instead())
        Instead()(event);
    else
        QAccessible::updateAccessibility(&event);
}

TextAreaReports::TextAreaReports(QsciScintillaBase& area, const TextOffsets& offsets)
    : area_(area),
      offsets_(offsets)
{
}

QString TextAreaReports::TextBetween(int start, int end) const
{
    const long from = offsets_.PositionOf(start);
    const long to = offsets_.PositionOf(end);
    // One byte more for the NUL that GETTEXTRANGE writes after the text, dropped before
    // conversion; a reversed range gives an empty string.
    std::string utf8(static_cast<std::size_t>(std::max(0L, to - from)) + 1, '\0');
    area_.SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, utf8.data());
    utf8.pop_back();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void TextAreaReports::Removing(long position, long length)
{
    // A pending insertion goes out first, so the events keep the order of the changes.
    ReportInsertion();
    if (!Listening())
        return;
    // After the removal the caret stands where the text was: the window is
    // its start.
    const int start = offsets_.OffsetOf(position);
    // The text is read before it goes, cut to the window's size from its start.
    const int end = std::min(offsets_.OffsetOf(position + length), start + kWindowCharacters);
    QAccessibleTextRemoveEvent removed(&area_, start, TextBetween(start, end));
    Send(removed);
}

void TextAreaReports::Inserting(long position, long length)
{
    // A text put in piece by piece is heard as the one insertion it is.
    if (inserting_ && position == insertedAt_ + insertedLength_) {
        // Only the place and length are added up; the text is read when the insertion is reported.
        insertedLength_ += length;
        return;
    }
    ReportInsertion();
    if (!Listening())
        return;
    // With nobody listening nothing is held, so nothing is reported later.
    inserting_ = true;
    insertedAt_ = position;
    insertedLength_ = length;
}

void TextAreaReports::ReportInsertion()
{
    if (!inserting_)
        return;
    // Cleared before the check, so a pending insertion is dropped if listening has stopped.
    inserting_ = false;
    if (!Listening())
        return;
    const int start = offsets_.OffsetOf(insertedAt_);
    const int end = offsets_.OffsetOf(insertedAt_ + insertedLength_);
    const int caret = offsets_.OffsetOf(area_.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const auto [from, to] = WindowAround(start, end, caret, kWindowCharacters);
    QAccessibleTextInsertEvent inserted(&area_, from, TextBetween(from, to));
    Send(inserted);
}

void TextAreaReports::Settle()
{
    ReportInsertion();
    if (!Listening())
        return;
    const int caret = offsets_.OffsetOf(area_.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const int anchor = offsets_.OffsetOf(area_.SendScintilla(Sci::SCI_GETANCHOR));
    const int start = std::min(caret, anchor);
    const int end = std::max(caret, anchor);
    // The -1 start values make the first Settle record the selection; an empty selection is
    // reported only when a non-empty one was recorded before it.
    if (start != selectionStart_ || end != selectionEnd_) {
        const bool wasSelected = selectionStart_ != selectionEnd_;
        selectionStart_ = start;
        selectionEnd_ = end;
        if (start != end || wasSelected) {
            QAccessibleTextSelectionEvent selection(&area_, start, end);
            Send(selection);
        }
    }
    // caret_ starts at -1, so the first Settle that gets this far reports the caret.
    if (caret != caret_) {
        caret_ = caret;
        QAccessibleTextCursorEvent moved(&area_, caret);
        Send(moved);
    }
}

} // namespace kerbo::ui
