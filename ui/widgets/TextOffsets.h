#pragma once

#include <string>
#include <vector>

class QsciScintillaBase;

namespace kerbo::ui {

// Character offsets into a text area, as assistive technology counts them:
// UTF-16 code units from the start of the text, a CR LF being two. The area
// holds UTF-8. The units before a place are counted in blocks of bytes, and
// each block's count is kept until the text changes in it or before it: a
// question about the caret at the end of ten million lines counts the text
// once, the next ones count part of a block, and an edit costs the blocks
// from its place on. Scintilla's own UTF-16 line index is not used: once
// made, it counts every line of every later fill, which made a screen
// reader double the time a large list takes to open.
class TextOffsets {
public:
    static constexpr long kBlockBytes = 1L << 16;
    // A block is read this much at a time when an offset is looked for.
    static constexpr long kPieceBytes = 1L << 12;

    // `blockBytes` smaller than the default is for tests of the blocks'
    // edges; at least one.
    explicit TextOffsets(QsciScintillaBase& area, long blockBytes = kBlockBytes);

    // The characters of the whole text.
    int Count() const;
    // `offset` moved into 0...Count().
    int Clamped(int offset) const;
    // The offset of a byte position of the text.
    int OffsetOf(long position) const;
    // The byte position of an offset, the offset clamped first. An offset
    // between the two halves of a surrogate pair is the character's start.
    long PositionOf(int offset) const;
    // The offset at which a line starts, and the line an offset lies on.
    int LineStart(long line) const;
    long LineOf(int offset) const;

    // The text is about to change from byte `position` on: every count
    // beyond it is forgotten. The area calls this before each insertion and
    // removal, after it has reported the text as it stood.
    void Changing(long position);

private:
    long Length() const;
    long UnitsBefore(long position) const;
    long UnitsBetween(long from, long to) const;
    const std::string& Bytes(long from, long to) const;

    QsciScintillaBase& area_;
    const long blockBytes_;
    // unitsBefore_[k]: the units of the text's first k blocks, as far as
    // counted.
    mutable std::vector<long> unitsBefore_{0};
    // The units of the whole text, or -1 until counted.
    mutable long count_ = -1;
    mutable std::string bytes_;
    // The last offset looked for that starts a character, and its byte
    // position; -1 when there is none or the text has changed since.
    mutable long lastOffset_ = -1;
    mutable long lastPosition_ = 0;
};

} // namespace kerbo::ui
