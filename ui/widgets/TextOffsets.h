#pragma once

class QsciScintillaBase;

namespace kerbo::ui {

// Character offsets into a text area, as assistive technology counts them:
// UTF-16 code units from the start of the text, a CR LF being two. The area
// holds UTF-8, so Scintilla keeps an index of where each line starts in
// those units; it is made at the first question and kept up to date by
// Scintilla from then on.
class TextOffsets {
public:
    explicit TextOffsets(QsciScintillaBase& area);

    // The characters of the whole text.
    int Count() const;
    // `offset` moved into 0...Count().
    int Clamped(int offset) const;
    // The offset of a byte position of the text.
    int OffsetOf(long position) const;
    // The byte position of an offset, the offset clamped first.
    long PositionOf(int offset) const;
    // The offset at which a line starts, and the line an offset lies on.
    int LineStart(long line) const;
    long LineOf(int offset) const;

private:
    void Index() const;

    QsciScintillaBase& area_;
    mutable bool indexed_ = false;
};

} // namespace kerbo::ui
