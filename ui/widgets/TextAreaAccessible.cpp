#include "ui/widgets/TextAreaAccessible.h"

#include "ui/widgets/RangeExtents.h"
#include "ui/widgets/TextArea.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace kerbo::ui {

namespace {

using Sci = QsciScintillaBase;

// Words and sentences are looked for this far around an offset, within its
// line: a line of a hundred megabytes costs no more than a short one.
constexpr int kUnitReach = 4096;

QAccessibleInterface* TextAreas(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(TextArea::staticMetaObject.className()))
        return nullptr;
    return new TextAreaAccessible(static_cast<TextArea*>(object));
}

unsigned long Unsigned(long value)
{
    return static_cast<unsigned long>(std::max(0L, value));
}

// Between the CR and the LF of a line break.
bool InsideBreak(const QsciScintillaBase& area, long position)
{
    return position > 0 && area.SendScintilla(Sci::SCI_GETCHARAT, Unsigned(position - 1)) == '\r' &&
           area.SendScintilla(Sci::SCI_GETCHARAT, Unsigned(position)) == '\n';
}

} // namespace

void TextAreaAccessible::Install()
{
    // QScintilla's own interface counts characters from the start of the
    // text for every question and takes offsets past the end for byte
    // counts: asked for the extents of the character at the caret, it ends
    // the program. The most derived class is asked for first, so this one
    // is taken for text areas.
    static const bool installed = [] {
        QAccessible::installFactory(TextAreas);
        AnswerRangeExtents();
        return true;
    }();
    (void)installed;
}

TextAreaAccessible::TextAreaAccessible(TextArea* area) : QAccessibleWidget(area, QAccessible::EditableText) {}

TextArea& TextAreaAccessible::Area() const
{
    return *static_cast<TextArea*>(widget());
}

QAccessible::State TextAreaAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

void* TextAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int TextAreaAccessible::characterCount() const
{
    return Area().Offsets().Count();
}

int TextAreaAccessible::cursorPosition() const
{
    return Area().Offsets().OffsetOf(Area().SendScintilla(Sci::SCI_GETCURRENTPOS));
}

// The caret, like an edit, never stands inside a line break: it goes
// before its CR, to the end of the line.
long TextAreaAccessible::CaretPlace(int offset) const
{
    const long position = Area().Offsets().PositionOf(offset);
    return InsideBreak(Area(), position) ? position - 1 : position;
}

void TextAreaAccessible::setCursorPosition(int position)
{
    Area().SendScintilla(Sci::SCI_GOTOPOS, Unsigned(CaretPlace(position)));
}

int TextAreaAccessible::selectionCount() const
{
    return Area().SendScintilla(Sci::SCI_GETSELECTIONEMPTY) != 0 ? 0 : 1;
}

void TextAreaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const TextOffsets& offsets = Area().Offsets();
    *startOffset = offsets.OffsetOf(Area().SendScintilla(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsets.OffsetOf(Area().SendScintilla(Sci::SCI_GETSELECTIONEND));
}

// The area has one selection: adding one replaces it.
void TextAreaAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    Area().SendScintilla(Sci::SCI_SETEMPTYSELECTION, Unsigned(Area().SendScintilla(Sci::SCI_GETCURRENTPOS)));
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0 && selectionIndex != selectionCount())
        return;
    Area().SendScintilla(Sci::SCI_SETSEL, Unsigned(CaretPlace(startOffset)), CaretPlace(endOffset));
}

QString TextAreaAccessible::text(int startOffset, int endOffset) const
{
    const TextOffsets& offsets = Area().Offsets();
    const int start = offsets.Clamped(startOffset);
    const int end = std::min(offsets.Clamped(endOffset), start + kLongestText);
    if (end <= start)
        return {};
    const long from = offsets.PositionOf(start);
    const long to = offsets.PositionOf(end);
    std::string utf8(static_cast<std::size_t>(to - from) + 1, '\0');
    Area().SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, utf8.data());
    utf8.pop_back();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A word or sentence of the line around `offset`, as Qt's text boundaries
// find it; a line break stands on its own.
TextAreaAccessible::Segment TextAreaAccessible::TextUnitAt(int offset,
                                                           QAccessible::TextBoundaryType boundaryType) const
{
    const TextOffsets& offsets = Area().Offsets();
    const long line = offsets.LineOf(offset);
    const int lineStart = offsets.LineStart(line);
    const long lines = Area().SendScintilla(Sci::SCI_GETLINECOUNT);
    const int lineEnd = line + 1 < lines ? offsets.LineStart(line + 1) : offsets.Count();
    const int from = std::max(lineStart, offset - kUnitReach);
    const int to = std::min(lineEnd, offset + kUnitReach);
    const QString units = text(from, to);
    if (units.isEmpty())
        return {offset, offset};
    QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                         : QTextBoundaryFinder::Sentence,
                               units);
    // At the end of the text the unit before it is the one meant.
    const int within = std::min(offset - from, static_cast<int>(units.size()) - 1);
    finder.setPosition(within);
    const qsizetype start = finder.isAtBoundary() ? within : finder.toPreviousBoundary();
    finder.setPosition(within);
    const qsizetype end = finder.toNextBoundary();
    return {from + static_cast<int>(std::max<qsizetype>(0, start)),
            from + static_cast<int>(end < 0 ? units.size() : end)};
}

TextAreaAccessible::Segment TextAreaAccessible::SegmentAt(int offset,
                                                          QAccessible::TextBoundaryType boundaryType) const
{
    const TextOffsets& offsets = Area().Offsets();
    const int count = offsets.Count();
    offset = std::clamp(offset, 0, count);
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return {offset, std::min(offset + 1, count)};
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        return TextUnitAt(offset, boundaryType);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        const long line = offsets.LineOf(offset);
        const long lines = Area().SendScintilla(Sci::SCI_GETLINECOUNT);
        return {offsets.LineStart(line), line + 1 < lines ? offsets.LineStart(line + 1) : count};
    }
    case QAccessible::NoBoundary:
        break;
    }
    return {0, count};
}

QString TextAreaAccessible::Reply(Segment segment, int* startOffset, int* endOffset) const
{
    const QString found = text(segment.start, segment.end);
    *startOffset = segment.start;
    *endOffset = segment.start + static_cast<int>(found.size());
    return found;
}

QString TextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    return Reply(SegmentAt(offset, boundaryType), startOffset, endOffset);
}

QString TextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    const Segment at = SegmentAt(offset, boundaryType);
    if (at.start == 0)
        return Reply({0, 0}, startOffset, endOffset);
    return Reply(SegmentAt(at.start - 1, boundaryType), startOffset, endOffset);
}

QString TextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    const Segment at = SegmentAt(offset, boundaryType);
    if (at.end >= count)
        return Reply({count, count}, startOffset, endOffset);
    return Reply(SegmentAt(at.end, boundaryType), startOffset, endOffset);
}

// From byte `from` to byte `to` on the row of `from`; `to` == `from` is a
// rectangle without width.
QRect TextAreaAccessible::Span(long from, long to) const
{
    TextArea& area = Area();
    const long line = area.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(from));
    const int x = static_cast<int>(area.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, from));
    const int y = static_cast<int>(area.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, from));
    const int height = static_cast<int>(area.SendScintilla(Sci::SCI_TEXTHEIGHT, Unsigned(line)));
    const int width =
        to > from
            ? std::max(0, static_cast<int>(area.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, to)) - x)
            : 0;
    return {area.viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

QRect TextAreaAccessible::characterRect(int offset) const
{
    const TextOffsets& offsets = Area().Offsets();
    const int count = offsets.Count();
    if (offset < 0 || offset > count)
        return {};
    TextArea& area = Area();
    const long position = offsets.PositionOf(offset);
    const long line = area.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(position));
    // A character's width reaches to the next one on its row; a line break
    // and the end of the text have none.
    const long lineEnd = area.SendScintilla(Sci::SCI_GETLINEENDPOSITION, Unsigned(line));
    if (offset < count && position < lineEnd)
        return Span(position, offsets.PositionOf(offset + 1));
    return Span(position, position);
}

// The union of the rectangles of the characters of line `line` that lie in
// the bytes from...to: its text as one span, each character of its break on
// its own.
QRect TextAreaAccessible::LineRect(long line, long from, long to) const
{
    TextArea& area = Area();
    const long start = std::max(from, area.SendScintilla(Sci::SCI_POSITIONFROMLINE, Unsigned(line)));
    const long end = std::min(to, area.SendScintilla(Sci::SCI_GETLINEENDPOSITION, Unsigned(line)));
    QRect rect;
    if (start < end)
        rect = Span(start, end);
    const long lineEnd = std::max(start, end);
    const long nextLine = area.SendScintilla(Sci::SCI_POSITIONFROMLINE, Unsigned(line + 1));
    const long breakEnd = std::min(to, nextLine < 0 ? area.SendScintilla(Sci::SCI_GETLENGTH) : nextLine);
    for (long position = lineEnd; position < breakEnd; ++position)
        rect |= Span(position, position);
    return rect;
}

QRect TextAreaAccessible::RangeRect(int startOffset, int endOffset) const
{
    const TextOffsets& offsets = Area().Offsets();
    const int count = offsets.Count();
    const int start = std::clamp(startOffset, 0, count);
    const int end = endOffset == -1 ? count : std::clamp(endOffset, 0, count);
    if (end <= start)
        return {};
    TextArea& area = Area();
    const long from = offsets.PositionOf(start);
    const long to = offsets.PositionOf(end);
    const long first = area.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(from));
    const long last = area.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(to - 1));
    QRect rect = LineRect(first, from, to) | LineRect(last, from, to);
    if (last - first < 2)
        return rect;
    // Every line between the first and the last is whole: its row lies
    // between theirs and it starts at the left edge, where the second line
    // does. Its right end counts where it is in view.
    rect |= LineRect(first + 1, from, to);
    const long top = area.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long shown = area.SendScintilla(Sci::SCI_LINESONSCREEN) + 1;
    for (long line = std::max(first + 2, top); line < last && line <= top + shown; ++line)
        rect |= LineRect(line, from, to);
    return rect;
}

int TextAreaAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = Area().viewport()->mapFromGlobal(point);
    const long position =
        Area().SendScintilla(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, Unsigned(local.x()), local.y());
    if (local.x() < 0 || local.y() < 0 || position < 0)
        return -1;
    return Area().Offsets().OffsetOf(position);
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const TextOffsets& offsets = Area().Offsets();
    Area().SendScintilla(
        Sci::SCI_SCROLLRANGE, Unsigned(offsets.PositionOf(endIndex)), offsets.PositionOf(startIndex));
}

// One run of one font over the whole text.
QString TextAreaAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    const QFont font = Area().font();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;")
        .arg(font.family())
        .arg(font.pixelSize() > 0 ? font.pixelSize() * 72 / 96 : font.pointSize());
}

void TextAreaAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextAreaAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

// An edit never splits a line break: a place between its CR and its LF
// moves before the CR, and a range that ends there takes the LF with it.
void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    const TextOffsets& offsets = Area().Offsets();
    long start = offsets.PositionOf(std::min(startOffset, endOffset));
    long end = offsets.PositionOf(std::max(startOffset, endOffset));
    if (InsideBreak(Area(), end))
        end += start == end ? -1 : 1;
    if (InsideBreak(Area(), start))
        start -= 1;
    Area().ReplaceAsTyped(start, end, text);
}

} // namespace kerbo::ui
