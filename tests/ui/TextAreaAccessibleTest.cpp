// What assistive technology asks of a text area, with every offset from -1
// to two past the end: the answers are clamped into the text and agree with
// each other, a CR LF counting two characters everywhere.
#include "ui/Fonts.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaAccessible.h"
#include "ui/widgets/TextAreaLineList.h"
#include "ui/widgets/TextOffsets.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

// One parameter of the suite: the same text as the list is given it and as the accessible
// interface must report it. The name becomes the test's suffix.
struct Text {
    const char* name;
    const char* bytes; // Windows-1252, as SetText takes it
    const char* utf8;  // what assistive technology reads
};

// The cases cover an empty text, a text whose last line is empty because it ends in a break, and
// one without a final break, so every offset at and past the end is walked.
const Text kTexts[] = {
    {"empty", "", ""},
    {"one line", "48,5", "48,5"},
    {"one line and its break", "48,5\r\n", "48,5\r\n"},
    {"lines with umlauts and an empty last line",
     "Breite\tL\xE4nge\r\n48,5\t11,2\r\n\xE4\x80\r\n",
     "Breite\tL\xC3\xA4nge\r\n48,5\t11,2\r\n\xC3\xA4\xE2\x82\xAC\r\n"},
    {"a last line without break", "a\r\n\r\n\xE4 b", "a\r\n\r\n\xC3\xA4 b"},
};

// Where each stored line starts and ends, its break included.
std::vector<std::pair<int, int>> LinesOf(const QString& text)
{
    // Each pair is a line's start and the index just past its LF. For example, "a\r\nb" gives
    // (0,3),(3,4), and "" gives the single pair (0,0).
    std::vector<std::pair<int, int>> lines;
    int start = 0;
    // The search resumes past the LF just found, so a CR LF is never matched twice.
    for (auto at = text.indexOf(QStringLiteral("\r\n")); at >= 0;
         at = text.indexOf(QStringLiteral("\r\n"), start)) {
        lines.emplace_back(start, static_cast<int>(at) + 2);
        start = static_cast<int>(at) + 2;
    }
    // The rest after the last break is always added, even when it is empty, so the list is never
    // empty and LineAt may take back().
    lines.emplace_back(start, static_cast<int>(text.size()));
    return lines;
}

// The line containing an offset is the first one whose end, past its break, lies after the offset;
// the text's end falls to the last line. For "a\r\nb", offset 2 (the LF) gives (0,3) and offset 4
// gives (3,4).
std::pair<int, int> LineAt(const QString& text, int offset)
{
    const auto lines = LinesOf(text);
    for (const auto& line : lines) {
        if (offset < line.second)
            return line;
    }
    return lines.back();
}

// Each test gets a shown area whose list holds the parameter's text, together with the area's
// accessible, text and editable interfaces.
class TextAreaAccessibleTest : public ::testing::TestWithParam<Text> {
protected:
    void SetUp() override
    {
        // Font, size and a shown, exposed window are needed before characterRect and offsetAtPoint
        // can answer with real geometry.
        area.SetTextFont(TextAreaFont());
        area.resize(400, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // Edits through the interfaces count here, and Reset zeroes the count after loading, so
        // only the test's own edit is counted.
        list.SetOnChange([this] { ++changes; });
        Reset();
        accessible = QAccessible::queryAccessibleInterface(&area);
        ASSERT_NE(accessible, nullptr);
        // The answers must come from the area's own interface, not from one Qt would give any
        // widget.
        ASSERT_NE(dynamic_cast<TextAreaAccessible*>(accessible), nullptr) << "the area's own interface";
        text = accessible->textInterface();
        editable = accessible->editableTextInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(editable, nullptr);
    }

    // Reset is also called inside the edit test, between edits, so each edit starts from the
    // parameter's text with a zero count.
    void Reset()
    {
        list.Clear();
        list.SetText(GetParam().bytes);
        changes = 0;
        expected = QString::fromUtf8(GetParam().utf8);
    }

    // Length counts UTF-16 units of the expected text, the units the accessible offsets use.
    int Length() const { return static_cast<int>(expected.size()); }
    int Clamp(int offset) const { return std::clamp(offset, 0, Length()); }
    // The offsets a test walks: one before the text to two past its end.
    std::vector<int> Offsets() const
    {
        std::vector<int> all;
        // Length() + 4 offsets in all, including -1 and two past the end, so every call is also
        // tried out of range.
        for (int offset = -1; offset <= Length() + 2; ++offset)
            all.push_back(offset);
        return all;
    }
    // True only between a CR and its LF. Offsets 0 and Length are excluded because no character
    // lies on both sides of them.
    bool InsideBreak(int offset) const
    {
        return offset > 0 && offset < Length() && expected[offset - 1] == u'\r' && expected[offset] == u'\n';
    }
    // Where the caret goes for an offset: clamped, and before the CR of a
    // break it would split.
    int Place(int offset) const { return InsideBreak(Clamp(offset)) ? Clamp(offset) - 1 : Clamp(offset); }

    // The area is declared before the list, since members are built in that order and the list
    // binds to the area.
    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;
    QString expected;
    int changes = 0;
};

// Role and states that screen readers use to treat the area as an editable multi-line field.
TEST_P(TextAreaAccessibleTest, IsEditableMultiLineText)
{
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_TRUE(accessible->state().focusable);
    EXPECT_EQ(text->characterCount(), Length());
}

// For every pair of offsets, reversed or empty ranges give an empty string. With "48,5", the range
// -1..9 gives the whole text and 3..1 gives nothing.
TEST_P(TextAreaAccessibleTest, TextOfEveryRangeIsTheClampedPartOfTheText)
{
    for (const int start : Offsets()) {
        for (const int end : Offsets()) {
            SCOPED_TRACE(std::to_string(start) + ".." + std::to_string(end));
            const int from = Clamp(start);
            const int to = Clamp(end);
            EXPECT_EQ(text->text(start, end), to > from ? expected.mid(from, to - from) : QString());
        }
    }
}

// With "48,5" and offset 6, the offset clamps to 4: the character at it is the empty range (4,4),
// the one before it is (3,4), and the one after it is (4,4).
TEST_P(TextAreaAccessibleTest, CharactersAndLinesAtBeforeAndAfterEveryOffset)
{
    for (const int offset : Offsets()) {
        SCOPED_TRACE(offset);
        const int at = Clamp(offset);
        // The -5 sentinels make a call that leaves start or end untouched fail.
        int start = -5;
        int end = -5;

        const QString character = text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end);
        EXPECT_EQ(start, at);
        EXPECT_EQ(end, std::min(at + 1, Length()));
        EXPECT_EQ(character, expected.mid(start, end - start));

        const QString before = text->textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end);
        EXPECT_EQ(start, std::max(0, at - 1));
        EXPECT_EQ(end, at);
        EXPECT_EQ(before, expected.mid(start, end - start));

        const QString after = text->textAfterOffset(offset, QAccessible::CharBoundary, &start, &end);
        EXPECT_EQ(start, std::min(at + 1, Length()));
        EXPECT_EQ(end, std::min(at + 2, Length()));
        EXPECT_EQ(after, expected.mid(start, end - start));

        // The clamped end offset belongs to the last line, which is empty after a final break.
        const auto line = LineAt(expected, at);
        const QString thisLine = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, line.first);
        EXPECT_EQ(end, line.second);
        EXPECT_EQ(thisLine, expected.mid(line.first, line.second - line.first));

        // The first line has no line before it, so the expected range is (0,0).
        const auto previous = line.first > 0 ? LineAt(expected, line.first - 1) : std::make_pair(0, 0);
        const QString lineBefore = text->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, previous.first);
        EXPECT_EQ(end, previous.second);
        EXPECT_EQ(lineBefore, expected.mid(start, end - start));

        // The last line has no line after it, so the expected range is the empty one at the end.
        const auto next =
            line.second < Length() ? LineAt(expected, line.second) : std::make_pair(Length(), Length());
        const QString lineAfter = text->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, next.first);
        EXPECT_EQ(end, next.second);
        EXPECT_EQ(lineAfter, expected.mid(start, end - start));
    }
}

// For these boundaries only the shape is checked: the range lies within the text, its text
// matches, and the range at an offset contains that offset unless the offset is at the end or the
// range is empty.
TEST_P(TextAreaAccessibleTest, WordsSentencesAndTheWholeTextAreRangesOfTheText)
{
    for (const auto boundary : {QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary,
                                QAccessible::ParagraphBoundary,
                                QAccessible::NoBoundary}) {
        for (const int offset : Offsets()) {
            SCOPED_TRACE(std::to_string(static_cast<int>(boundary)) + " at " + std::to_string(offset));
            const int at = Clamp(offset);
            int start = -5;
            int end = -5;
            const QString unit = text->textAtOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(0 <= start && start <= end && end <= Length());
            EXPECT_EQ(unit, expected.mid(start, end - start));
            EXPECT_TRUE(start <= at && (at < end || at == Length() || start == end));
            const QString before = text->textBeforeOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(0 <= start && start <= end && end <= Length());
            EXPECT_EQ(before, expected.mid(start, end - start));
            const QString after = text->textAfterOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(0 <= start && start <= end && end <= Length());
            EXPECT_EQ(after, expected.mid(start, end - start));
        }
    }
}

TEST_P(TextAreaAccessibleTest, EveryCharacterHasExtentsOnItsRowAndIsFoundThere)
{
    // The viewport in global coordinates, since characterRect and offsetAtPoint work in screen
    // coordinates.
    const QRect screen(area.viewport()->mapToGlobal(QPoint(0, 0)), area.viewport()->size());
    for (const int offset : Offsets()) {
        SCOPED_TRACE(offset);
        const QRect extents = text->characterRect(offset);
        // Offsets below 0 or past Length have no rectangle; Length itself, the place after the
        // last character, does.
        if (offset < 0 || offset > Length()) {
            EXPECT_TRUE(extents.isNull());
            continue;
        }
        EXPECT_GT(extents.height(), 0);
        EXPECT_TRUE(screen.contains(extents.topLeft())) << "the text is short and fully shown";
        const auto line = LineAt(expected, offset);
        const QRect first = text->characterRect(line.first);
        EXPECT_EQ(extents.top(), first.top()) << "on the row of its line";
        // Breaks and the end may have no width, so only printable characters are measured and
        // hit-tested.
        const bool printable = offset < Length() && expected[offset] != u'\r' && expected[offset] != u'\n';
        if (printable) {
            EXPECT_GT(extents.width(), 0) << expected.mid(offset, 1).toStdString();
            EXPECT_EQ(text->offsetAtPoint(extents.center()), offset);
        }
    }
    // A point above and left of the viewport hits no character.
    EXPECT_EQ(text->offsetAtPoint(screen.topLeft() - QPoint(5, 5)), -1);
}

TEST_P(TextAreaAccessibleTest, CaretAndSelectionGoWhereTheyAreSentClamped)
{
    for (const int offset : Offsets()) {
        SCOPED_TRACE(offset);
        text->setCursorPosition(offset);
        EXPECT_EQ(text->cursorPosition(), Place(offset)) << "never inside a line break";
        EXPECT_EQ(text->selectionCount(), 0);

        for (const int other : Offsets()) {
            // When both ends are placed at the same point, there is no selection, and selection 0
            // reads as (0,0).
            text->setSelection(0, offset, other);
            int start = -5;
            int end = -5;
            text->selection(0, &start, &end);
            const int from = std::min(Place(offset), Place(other));
            const int to = std::max(Place(offset), Place(other));
            EXPECT_EQ(text->selectionCount(), from == to ? 0 : 1);
            EXPECT_EQ(start, from == to ? 0 : from);
            EXPECT_EQ(end, from == to ? 0 : to);
            // Only one selection exists, so index 1 reads as (0,0).
            text->selection(1, &start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 0);
            text->removeSelection(0);
            EXPECT_EQ(text->selectionCount(), 0);
        }
    }
    EXPECT_EQ(changes, 0) << "moving the caret changes no text";
}

// Each edit runs on a fresh text for every pair of offsets. Each must change the text as expected
// with one notification and one undo step.
TEST_P(TextAreaAccessibleTest, EditsGoInClampedAsOneUndoableEditOfTheUser)
{
    struct Edit {
        const char* name;
        std::function<void(QAccessibleEditableTextInterface&, int, int)> apply;
        QString inserted;
        bool removes;
    };
    // Insert uses only its first offset, so only pairs with to == from are tried for it.
    const std::vector<Edit> edits = {
        {"insert",
         [](auto& e, int at, int) { e.insertText(at, QStringLiteral("x\xE4")); },
         QStringLiteral("x\xE4"),
         false},
        {"delete", [](auto& e, int from, int to) { e.deleteText(from, to); }, QString(), true},
        {"replace",
         [](auto& e, int from, int to) { e.replaceText(from, to, QStringLiteral("y")); },
         QStringLiteral("y"),
         true},
    };
    for (const Edit& edit : edits) {
        for (const int from : Offsets()) {
            for (const int to : Offsets()) {
                if (!edit.removes && to != from)
                    continue;
                SCOPED_TRACE(std::string(edit.name) + " " + std::to_string(from) + ".." + std::to_string(to));
                Reset();
                // With "48,5\r\n" and an insert at 5, both ends sit inside the break and move to
                // 4, before the CR. Deleting 2..5 instead moves the end forward to 6 and removes
                // "5\r\n".
                int start = std::min(Clamp(from), Clamp(to));
                int end = edit.removes ? std::max(Clamp(from), Clamp(to)) : start;
                if (InsideBreak(end))
                    end += start == end ? -1 : 1;
                if (InsideBreak(start))
                    start -= 1;
                QString after = expected;
                after.replace(start, end - start, edit.inserted);
                edit.apply(*editable, from, to);
                EXPECT_EQ(area.text(), after);
                EXPECT_EQ(text->characterCount(), after.size());
                // An edit that leaves the text as it was, such as deleting an empty range, must
                // not notify.
                EXPECT_EQ(changes, after == expected ? 0 : 1) << "one change notification";
                // A single undo restores the text, which shows the edit was one undo step.
                area.undo();
                EXPECT_EQ(area.text(), expected) << "undone";
            }
        }
    }
}

// Gtest names allow only letters, digits and underscores, so every other character becomes an
// underscore.
INSTANTIATE_TEST_SUITE_P(Texts, TextAreaAccessibleTest, ::testing::ValuesIn(kTexts), [](const auto& text) {
    std::string name = text.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// The extents of a range: the union of its characters' rectangles, clamped
// into the text, whatever the range asked for and however long the text.
// The lines are all alike, so the union over every character is that over
// the characters of the first three lines, of those in view and of the last
// two.
class TextAreaRangeExtentsTest : public ::testing::TestWithParam<int> {
protected:
    // 8 + 1 + 8 characters and CR LF make the 19 characters of kLineLength.
    static constexpr const char* kLine = "48,12345\t11,12345\r\n";
    static constexpr int kLineLength = 19;

    // The text is ASCII only, so characterCount must be exactly lines times 19.
    void SetUp() override
    {
        area.SetTextFont(TextAreaFont());
        area.resize(400, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        std::string text;
        text.reserve(static_cast<std::size_t>(GetParam()) * kLineLength);
        for (int line = 0; line < GetParam(); ++line)
            text += kLine;
        list.SetText(text);
        accessible = dynamic_cast<TextAreaAccessible*>(QAccessible::queryAccessibleInterface(&area));
        ASSERT_NE(accessible, nullptr);
        count = accessible->characterCount();
        ASSERT_EQ(count, GetParam() * kLineLength);
    }

    // The characters' rectangles from `from` to `to`, clamped, one by one.
    QRect Union(int from, int to) const
    {
        // Uniting with a null QRect yields the other rectangle, so an empty clamped range yields a
        // null rectangle.
        QRect rect;
        for (int offset = std::clamp(from, 0, count); offset < std::clamp(to, 0, count); ++offset)
            rect |= accessible->characterRect(offset);
        return rect;
    }
    // An end of -1 stands for the end of the text. Ranges of at most 20 lines (380 characters) are
    // united character by character, and longer ones from three pieces only. The long long
    // subtraction keeps INT_MAX - INT_MIN from overflowing.
    QRect PerCharacter(int start, int end) const
    {
        end = end == -1 ? count : end;
        if (static_cast<long long>(end) - start <= 20 * kLineLength)
            return Union(start, end);
        const int top = static_cast<int>(area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        // One more than the lines on screen, to take in a partly shown bottom line.
        const int shown = static_cast<int>(area.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + 1;
        const int from = std::max(start, 0);
        const int to = std::min(end, count);
        // Line n starts at n * 19 because every line is alike, so line numbers map to offsets by
        // multiplication.
        return Union(from, std::min(to, from + 3 * kLineLength)) |
               Union(std::max(from, top * kLineLength), std::min(to, (top + shown) * kLineLength)) |
               Union(std::max(from, to - 2 * kLineLength), to);
    }

    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
    TextAreaAccessible* accessible = nullptr;
    int count = 0;
};

TEST_P(TextAreaRangeExtentsTest, AreTheUnionOfTheCharactersRectanglesForEveryRange)
{
    // Several ranges straddle one or two block edges of TextOffsets.
    const int block = static_cast<int>(TextOffsets::kBlockBytes);
    const int lastLine = count - kLineLength;
    const struct {
        int start;
        int end;
    } ranges[] = {
        {0, -1},
        {INT_MIN, INT_MAX},
        {INT_MIN, 5},
        {count - 3, INT_MAX},
        {0, 1},
        {7, 9},
        {8, kLineLength + 3},
        {kLineLength - 2, kLineLength},
        {kLineLength - 1, 3 * kLineLength + 1},
        {block - 5, block + 5},
        {block - 2 * kLineLength, block + 2 * kLineLength},
        {2 * block - 1, 2 * block + 1},
        {block + 3, 7 * block},
        {lastLine - 4, count},
        {lastLine, lastLine + 17},
        {count / 2, count / 2 + 40 * kLineLength},
    };
    // Each range is checked with the view at the top, in the middle and three lines before the
    // end.
    for (const int top : {0, GetParam() / 2, GetParam() - 3}) {
        area.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
        for (const auto& range : ranges) {
            SCOPED_TRACE(std::to_string(range.start) + ".." + std::to_string(range.end) + " from line " +
                         std::to_string(top));
            const QRect expected = PerCharacter(range.start, range.end);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(accessible->RangeRect(range.start, range.end), expected);
        }
    }
}

TEST_P(TextAreaRangeExtentsTest, OfAnEmptyRangeAreNone)
{
    // The cases are an empty range, reversed ranges, a range starting at the end, one wholly past
    // the end, and one ending at 0.
    for (const auto& range : {std::pair(5, 5),
                              std::pair(9, 2),
                              std::pair(INT_MAX, INT_MIN),
                              std::pair(count, -1),
                              std::pair(count + 5, count + 9),
                              std::pair(INT_MIN, 0)}) {
        SCOPED_TRACE(std::to_string(range.first) + ".." + std::to_string(range.second));
        EXPECT_TRUE(accessible->RangeRect(range.first, range.second).isNull());
    }
}

// 190,000 and 19,000,000 characters.
INSTANTIATE_TEST_SUITE_P(Lines, TextAreaRangeExtentsTest, ::testing::Values(10'000, 1'000'000));

// What an editor leaves out of the text: a NUL ends what goes in, a
// character Windows-1252 cannot hold becomes "?", and a break is CR LF.
TEST(TextAreaAccessibleEdits, WhatGoesInIsWhatSaveWrites)
{
    // The area is never shown; only the text is checked.
    TextArea area(QStringLiteral("Area"), nullptr);
    TextAreaLineList list(area);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(&area)->editableTextInterface();
    editable->insertText(0,
                         QString::fromUtf8("a\xE2\x86\x92"
                                           "b\nc\rd") +
                             QChar(0) + QStringLiteral("e"));
    // A lone LF and a lone CR each arrive as CR LF, and nothing after the NUL arrives.
    EXPECT_EQ(list.GetText(), "a?b\r\nc\r\nd");
}

} // namespace
} // namespace kerbo::ui::test
