#pragma once

#include <QAccessibleWidget>

namespace kerbo::ui {

class TextArea;

// A text area as assistive technology sees it: editable multi-line text,
// named by the caller's accessible name and description, over the area's
// own text. Every offset and range that comes in is clamped into the text;
// characters, lines and words count the same offsets everywhere, a CR LF
// being two characters. A reply holds at most kLongestText characters, so
// that no reply of the accessibility bus grows past what the bus carries.
class TextAreaAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    static constexpr int kLongestText = 1 << 24;

    // Makes text areas take this interface; once is enough.
    static void Install();

    explicit TextAreaAccessible(TextArea* area);

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The widget's texts (name, description) and the text interface's
    // ranges are both asked for as text().
    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    // The bounds on the screen of the characters startOffset...endOffset
    // (the end not included; -1 is the end of the text), clamped into the
    // text: the union of the characters' rectangles, made of one rectangle
    // per line. Only the first two lines, the last one and those in view are
    // laid out; a line out of view adds its row and its left edge. A request
    // over the whole of ten million lines costs what one over a screenful
    // does.
    QRect RangeRect(int startOffset, int endOffset) const;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    struct Segment {
        int start;
        int end;
    };

    TextArea& Area() const;
    QRect Span(long from, long to) const;
    QRect LineRect(long line, long from, long to) const;
    long CaretPlace(int offset) const;
    Segment SegmentAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    Segment TextUnitAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString Reply(Segment segment, int* startOffset, int* endOffset) const;
};

} // namespace kerbo::ui
