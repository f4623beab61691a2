#include "ui/widgets/TextOffsets.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <climits>

namespace kerbo::ui {

namespace {

using Sci = QsciScintillaBase;

constexpr unsigned long kUtf16 = Sci::SC_LINECHARACTERINDEX_UTF16;

unsigned long Unsigned(long value)
{
    return static_cast<unsigned long>(std::max(0L, value));
}

} // namespace

TextOffsets::TextOffsets(QsciScintillaBase& area) : area_(area) {}

void TextOffsets::Index() const
{
    if (indexed_)
        return;
    area_.SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, kUtf16);
    indexed_ = true;
}

int TextOffsets::LineStart(long line) const
{
    Index();
    const long start =
        area_.SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, Unsigned(line), static_cast<long>(kUtf16));
    return static_cast<int>(std::clamp(start, 0L, static_cast<long>(INT_MAX)));
}

int TextOffsets::OffsetOf(long position) const
{
    const long length = area_.SendScintilla(Sci::SCI_GETLENGTH);
    position = std::clamp(position, 0L, length);
    const long line = area_.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(position));
    const long lineStart = area_.SendScintilla(Sci::SCI_POSITIONFROMLINE, Unsigned(line));
    const long within = area_.SendScintilla(Sci::SCI_COUNTCODEUNITS, Unsigned(lineStart), position);
    return static_cast<int>(
        std::min(static_cast<long>(LineStart(line)) + within, static_cast<long>(INT_MAX)));
}

int TextOffsets::Count() const
{
    return OffsetOf(area_.SendScintilla(Sci::SCI_GETLENGTH));
}

int TextOffsets::Clamped(int offset) const
{
    return std::clamp(offset, 0, Count());
}

long TextOffsets::LineOf(int offset) const
{
    Index();
    return area_.SendScintilla(
        Sci::SCI_LINEFROMINDEXPOSITION, Unsigned(Clamped(offset)), static_cast<long>(kUtf16));
}

long TextOffsets::PositionOf(int offset) const
{
    offset = Clamped(offset);
    const long line = LineOf(offset);
    const long lineStart = area_.SendScintilla(Sci::SCI_POSITIONFROMLINE, Unsigned(line));
    const long within = offset - LineStart(line);
    if (within <= 0)
        return lineStart;
    return area_.SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS, Unsigned(lineStart), within);
}

} // namespace kerbo::ui
