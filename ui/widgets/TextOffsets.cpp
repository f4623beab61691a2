#include "ui/widgets/TextOffsets.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace kerbo::ui {

namespace {

using Sci = QsciScintillaBase;

unsigned long Unsigned(long value)
{
    return static_cast<unsigned long>(std::max(0L, value));
}

bool Continues(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// A character of four bytes is a surrogate pair.
long UnitsOfLead(unsigned char byte)
{
    return byte >= 0xF0 ? 2 : 1;
}

// The UTF-16 code units of UTF-8: one for every byte that does not continue
// a character, one more for the first of four. Eight bytes at a time, each
// byte counted in its own lane of a word: a count of ten million lines
// takes a fraction of a second.
long Utf16Units(const char* bytes, std::size_t length)
{
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    constexpr std::uint64_t kEvenLanes = 0x00FF00FF00FF00FFULL;
    long units = 0;
    std::size_t at = 0;
    while (length - at >= 8) {
        // A lane gains at most two a word: 127 words stay below 256.
        const std::size_t words = std::min<std::size_t>((length - at) / 8, 127);
        std::uint64_t lanes = 0;
        for (std::size_t word = 0; word < words; ++word, at += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes + at, sizeof eight);
            // Shifted left, a byte's lower bits come to its top bit.
            const std::uint64_t starts = (~eight | (eight << 1)) & kTops;
            const std::uint64_t fours = eight & (eight << 1) & (eight << 2) & (eight << 3) & kTops;
            lanes += (starts >> 7) + (fours >> 7);
        }
        lanes = (lanes & kEvenLanes) + ((lanes >> 8) & kEvenLanes);
        units += static_cast<long>((lanes * 0x0001000100010001ULL) >> 48);
    }
    for (; at < length; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        units += Continues(byte) ? 0 : UnitsOfLead(byte);
    }
    return units;
}

int AsOffset(long units)
{
    return static_cast<int>(std::min(units, static_cast<long>(INT_MAX)));
}

} // namespace

TextOffsets::TextOffsets(QsciScintillaBase& area, long blockBytes)
    : area_(area),
      blockBytes_(std::max(1L, blockBytes))
{
}

long TextOffsets::Length() const
{
    return area_.SendScintilla(Sci::SCI_GETLENGTH);
}

const std::string& TextOffsets::Bytes(long from, long to) const
{
    bytes_.assign(static_cast<std::size_t>(std::max(0L, to - from)) + 1, '\0');
    area_.SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, bytes_.data());
    bytes_.pop_back();
    return bytes_;
}

long TextOffsets::UnitsBetween(long from, long to) const
{
    const std::string& bytes = Bytes(from, to);
    return Utf16Units(bytes.data(), bytes.size());
}

// `position` lies in 0...Length().
long TextOffsets::UnitsBefore(long position) const
{
    const long block = position / blockBytes_;
    while (static_cast<long>(unitsBefore_.size()) <= block) {
        const long start = static_cast<long>(unitsBefore_.size() - 1) * blockBytes_;
        unitsBefore_.push_back(unitsBefore_.back() + UnitsBetween(start, start + blockBytes_));
    }
    return unitsBefore_[static_cast<std::size_t>(block)] + UnitsBetween(block * blockBytes_, position);
}

void TextOffsets::Changing(long position)
{
    count_ = -1;
    lastOffset_ = -1;
    const auto kept = static_cast<std::size_t>(std::max(0L, position) / blockBytes_) + 1;
    if (unitsBefore_.size() > kept)
        unitsBefore_.resize(kept);
}

int TextOffsets::Count() const
{
    if (count_ < 0)
        count_ = UnitsBefore(Length());
    return AsOffset(count_);
}

int TextOffsets::Clamped(int offset) const
{
    return std::clamp(offset, 0, Count());
}

int TextOffsets::OffsetOf(long position) const
{
    const long length = Length();
    if (position >= length)
        return Count();
    return AsOffset(UnitsBefore(std::max(0L, position)));
}

long TextOffsets::PositionOf(int offset) const
{
    const long target = Clamped(offset);
    // Counting the whole text counted every block: the offset lies in the
    // last one that starts at or before it, or at the start of the next
    // after the bytes that end a character begun before.
    const auto after = std::upper_bound(unitsBefore_.begin(), unitsBefore_.end(), target);
    const auto block = static_cast<long>(after - unitsBefore_.begin()) - 1;
    long units = unitsBefore_[static_cast<std::size_t>(block)];
    long at = block * blockBytes_;
    const long end = std::min(at + blockBytes_, Length());
    // Asked one character after another (the rectangles of a range), each
    // answer goes on from the one before: the block is read from there, in
    // pieces, only as far as the offset.
    if (lastOffset_ >= 0 && lastOffset_ <= target && at <= lastPosition_ && lastPosition_ <= end) {
        units = lastOffset_;
        at = lastPosition_;
    }
    while (at < end) {
        const long pieceEnd = std::min(at + kPieceBytes, end);
        const std::string& bytes = Bytes(at, pieceEnd);
        for (std::size_t index = 0; index < bytes.size(); ++index) {
            const auto byte = static_cast<unsigned char>(bytes[index]);
            if (Continues(byte))
                continue;
            const long position = at + static_cast<long>(index);
            if (units >= target) {
                lastOffset_ = units;
                lastPosition_ = position;
                return position;
            }
            units += UnitsOfLead(byte);
            if (units > target)
                return position;
        }
        at = pieceEnd;
    }
    return end;
}

int TextOffsets::LineStart(long line) const
{
    const long position = area_.SendScintilla(Sci::SCI_POSITIONFROMLINE, Unsigned(line));
    return OffsetOf(position < 0 ? Length() : position);
}

long TextOffsets::LineOf(int offset) const
{
    return area_.SendScintilla(Sci::SCI_LINEFROMPOSITION, Unsigned(PositionOf(offset)));
}

} // namespace kerbo::ui
