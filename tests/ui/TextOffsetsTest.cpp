// The offsets assistive technology counts in a text area, UTF-16 units,
// against the same text counted as a QString: for every byte position and
// every offset from -1 to two past the end, with blocks of every size from
// one byte on, so that block edges fall inside characters of two, three and
// four bytes and between a CR and its LF; and after edits before, inside
// and after blocks already counted.
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextOffsets.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

using Sci = QsciScintillaBase;

// Beyond Windows-1252, which the area lets in by no other way: a
// character of four bytes is two units.
const std::string kFour = "\xF0\x9F\x98\x80";

// More than a thousand bytes: counted eight at a time over many words.
std::string Long()
{
    std::string text;
    for (std::size_t line = 0; line < 60; ++line)
        text += "48,5\t11,\xC3\xA4\xE2\x82\xAC" + std::string(line % 5, 'x') + (line % 7 == 0 ? kFour : "") +
                "\r\n";
    return text;
}

const std::vector<std::string> kTexts = {
    "",
    "48,5",
    "48,5\r\n",
    "\xC3\xA4",
    "\r\n\r\n\xC3\xA4\r\n",
    "Breite\tL\xC3\xA4nge\r\n48,5\t11,2\r\n\xC3\xA4\xE2\x82\xAC\r\n",
    "a" + kFour + "b\r\n" + kFour + kFour,
    Long(),
};

const std::vector<long> kBlocks = {1, 2, 3, 4, 5, 7, 8, 9, 64, 1000, TextOffsets::kBlockBytes};

// The text as a QString counts it: the offset of every character's first
// byte, and each offset's byte position, an offset between the two halves
// of a pair standing at the pair's first byte.
struct Expected {
    explicit Expected(const std::string& utf8)
    {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        count = static_cast<int>(text.size());
        long position = 0;
        for (int offset = 0; offset < count;) {
            offsetOf.emplace_back(position, offset);
            positionOf.push_back(position);
            if (text[offset].isHighSurrogate()) {
                positionOf.push_back(position);
                position += 4;
                offset += 2;
            } else {
                position += static_cast<long>(QString(text[offset]).toUtf8().size());
                offset += 1;
            }
        }
        offsetOf.emplace_back(position, count);
        positionOf.push_back(position);
    }
    int OffsetAt(long position) const
    {
        const auto at = std::find_if(
            offsetOf.begin(), offsetOf.end(), [&](const auto& pair) { return pair.first == position; });
        return at == offsetOf.end() ? -1 : at->second;
    }
    int count = 0;
    std::vector<std::pair<long, int>> offsetOf;
    std::vector<long> positionOf;
};

class TextOffsetsTest : public ::testing::Test {
protected:
    void SetText(const std::string& utf8)
    {
        area.SendScintilla(Sci::SCI_SETTEXT, std::uintptr_t{0}, utf8.c_str());
    }

    // The whole text as the area holds it, in UTF-8.
    std::string Text() const
    {
        const auto length = static_cast<std::size_t>(area.SendScintilla(Sci::SCI_GETLENGTH));
        std::string text(length + 1, '\0');
        area.SendScintilla(Sci::SCI_GETTEXT, static_cast<std::uintptr_t>(text.size()), text.data());
        text.resize(length);
        return text;
    }

    // Every question asked of `offsets`, against the text as it stands.
    void ExpectCountedRight(const TextOffsets& offsets, const std::string& trace)
    {
        SCOPED_TRACE(trace);
        const std::string utf8 = Text();
        const Expected expected(utf8);
        EXPECT_EQ(offsets.Count(), expected.count);
        for (const auto& [position, offset] : expected.offsetOf)
            EXPECT_EQ(offsets.OffsetOf(position), offset) << "position " << position;
        EXPECT_EQ(offsets.OffsetOf(-1), 0);
        EXPECT_EQ(offsets.OffsetOf(static_cast<long>(utf8.size()) + 1), expected.count);
        for (int offset = -1; offset <= expected.count + 2; ++offset) {
            const int clamped = std::clamp(offset, 0, expected.count);
            EXPECT_EQ(offsets.Clamped(offset), clamped);
            const long start = expected.positionOf[static_cast<std::size_t>(clamped)];
            EXPECT_EQ(offsets.PositionOf(offset), start) << "offset " << offset;
            const long line =
                area.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
            EXPECT_EQ(offsets.LineOf(offset), line) << "offset " << offset;
        }
        const long lines = area.SendScintilla(Sci::SCI_GETLINECOUNT);
        for (long line = 0; line < lines; ++line) {
            const long position =
                area.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            EXPECT_EQ(offsets.LineStart(line), expected.OffsetAt(position)) << "line " << line;
        }
    }

    TextArea area{QStringLiteral("Area"), nullptr};
};

TEST_F(TextOffsetsTest, EveryPositionAndOffsetInBlocksOfEverySize)
{
    for (const std::string& text : kTexts) {
        for (const long block : kBlocks) {
            SetText(text);
            const TextOffsets offsets(area, block);
            ExpectCountedRight(offsets, "block " + std::to_string(block) + " text " + text);
        }
    }
}

// Each edit comes after the whole text was counted; the area tells the
// offsets before each change, as it tells its own.
TEST_F(TextOffsetsTest, EditsBeforeInsideAndAfterCountedBlocks)
{
    struct Edit {
        const char* name;
        std::function<void(TextArea&)> apply;
    };
    const auto insert = [](long position, std::string text) {
        return [position, text](TextArea& target) {
            target.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(position), text.c_str());
        };
    };
    const auto remove = [](long position, long length) {
        return [position, length](TextArea& target) {
            target.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(position), length);
        };
    };
    const std::vector<Edit> edits = {
        {"umlaut at the start", insert(0, "\xC3\xA4")},
        {"four bytes in the middle", insert(23, kFour)},
        {"a line at the end",
         [](TextArea& target) {
             target.SendScintilla(Sci::SCI_APPENDTEXT, std::uintptr_t{5}, "\r\n\xE2\x82\xAC");
         }},
        {"a break removed", remove(19, 2)},
        {"the first character removed", remove(0, 2)},
        {"undone", [](TextArea& target) { target.SendScintilla(Sci::SCI_UNDO); }},
        {"undone again", [](TextArea& target) { target.SendScintilla(Sci::SCI_UNDO); }},
        {"redone", [](TextArea& target) { target.SendScintilla(Sci::SCI_REDO); }},
        {"everything removed", [](TextArea& target) { target.SendScintilla(Sci::SCI_CLEARALL); }},
        {"a new text",
         [](TextArea& target) {
             target.SendScintilla(Sci::SCI_SETTEXT, std::uintptr_t{0}, "a\r\n\xC3\xA4");
         }},
    };
    for (const long block : {1L, 3L, 5L, 64L, TextOffsets::kBlockBytes}) {
        SetText(Long());
        TextOffsets offsets(area, block);
        const auto told =
            QObject::connect(&area,
                             &Sci::SCN_MODIFIED,
                             &area,
                             [&](int position, int type, const char*, int, int, int, int, int, int, int) {
                                 if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE))
                                     offsets.Changing(position);
                             });
        ExpectCountedRight(offsets, "block " + std::to_string(block));
        for (const Edit& edit : edits) {
            edit.apply(area);
            ExpectCountedRight(offsets, "block " + std::to_string(block) + " after " + edit.name);
        }
        QObject::disconnect(told);
    }
}

// The area's own offsets, in blocks of their own size, follow its edits:
// around the edit, at the blocks' edges and at the end.
TEST_F(TextOffsetsTest, TheAreasOwnOffsetsFollowItsEdits)
{
    const std::string line = "48,5\t11,\xC3\xA4\r\n";
    std::string text;
    while (text.size() < 3 * static_cast<std::size_t>(TextOffsets::kBlockBytes))
        text += line;
    SetText(text);
    const TextOffsets& offsets = area.Offsets();
    EXPECT_EQ(offsets.Count(), Expected(text).count);
    const long edit = TextOffsets::kBlockBytes + 7 * static_cast<long>(line.size());
    const long end = static_cast<long>(text.size());
    area.ReplaceAsTyped(edit, edit, QStringLiteral("\xE4\xE4"));
    area.ReplaceAsTyped(end + 4, end + 4, QStringLiteral("\xE4"));
    const Expected expected(Text());
    EXPECT_EQ(offsets.Count(), expected.count);
    for (std::size_t at = 0; at < expected.offsetOf.size(); ++at) {
        const auto [position, offset] = expected.offsetOf[at];
        const long inBlock = position % TextOffsets::kBlockBytes;
        const bool near = std::abs(position - edit) < 40 || inBlock < 8 ||
                          inBlock > TextOffsets::kBlockBytes - 8 || at + 40 > expected.offsetOf.size();
        if (!near && at % 997 != 0)
            continue;
        EXPECT_EQ(offsets.OffsetOf(position), offset) << "position " << position;
        EXPECT_EQ(offsets.PositionOf(offset), position) << "offset " << offset;
    }
    area.undo();
    area.undo();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(offsets.Count(), Expected(text).count);
    EXPECT_EQ(offsets.PositionOf(Expected(text).count), end);
}

} // namespace
} // namespace kerbo::ui::test
