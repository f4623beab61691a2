// What a listening screen reader hears of a text area's changes: each
// change at its place, a removal before an insertion, and never more text
// than a window around the caret, however large the change.
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

// One recorded event. A caret move keeps the caret's offset in position, and TextUpdated keeps -1.
struct Heard {
    QAccessible::Event type;
    int position;
    QString text;
};

// The static casts rely on the event type, which Qt pairs with these event classes.
void Listen(std::vector<Heard>* heard, QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        heard->push_back({event->type(), inserted->changePosition(), inserted->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard->push_back({event->type(), removed->changePosition(), removed->textRemoved()});
        break;
    }
    case QAccessible::TextUpdated:
        heard->push_back({event->type(), -1, QString()});
        break;
    case QAccessible::TextCaretMoved:
        heard->push_back(
            {event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}});
        break;
    default:
        break;
    }
}

// The route lines of a conversion, or any list: `count` lines of 20
// characters, each with its CR LF.
std::string Lines(int count, char letter)
{
    // Each line is 22 characters with its CR LF, so `count` lines are count * 22 characters.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(20, letter) + "\r\n";
    return text;
}

class TextAreaReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.show();
        area.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // The hook catches events in place of the normal dispatch and keeps only those of this
        // area. It captures this, so TearDown clears it before the fixture is destroyed.
        TextAreaReports::ListenInstead([this](QAccessibleEvent& event) {
            if (event.object() == &area)
                Listen(&events, &event);
        });
    }
    void TearDown() override { TextAreaReports::ListenInstead({}); }

    // The changes heard, without the caret's moves.
    std::vector<Heard> Changes() const
    {
        // Caret moves are counted on their own where a test needs them.
        std::vector<Heard> changes;
        for (const Heard& event : events) {
            if (event.type != QAccessible::TextCaretMoved)
                changes.push_back(event);
        }
        return changes;
    }

    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
    std::vector<Heard> events;
};

constexpr int kWindow = TextAreaReports::kWindowCharacters;

TEST_F(TextAreaReportsTest, ReplacingTheTextRemovesTheOldBeforeItInsertsTheNewInAWindow)
{
    // The first SetText is cleared from the record, so only the replacement is heard: the old
    // text's first window, then the new text's first window, because the caret goes to 0.
    list.SetText(Lines(1000, 'a'));
    events.clear();
    list.SetText(Lines(2000, 'b'));
    const std::vector<Heard> changes = Changes();
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[0].type, QAccessible::TextRemoved);
    EXPECT_EQ(changes[0].position, 0);
    EXPECT_EQ(changes[0].text, QString::fromStdString(Lines(1000, 'a')).left(kWindow));
    EXPECT_EQ(changes[1].type, QAccessible::TextInserted);
    EXPECT_EQ(changes[1].position, 0) << "the caret stands at the start";
    EXPECT_EQ(changes[1].text, QString::fromStdString(Lines(2000, 'b')).left(kWindow));
}

// The area starts empty, so there is nothing to remove and only one insertion is heard.
TEST_F(TextAreaReportsTest, AListBeyondAsciiIsHeardAsOneInsertion)
{
    // Latin-1 where it is Windows-1252: "ä" alone lies beyond ASCII.
    const std::string text = "Breite\tL\xE4nge\r\n" + Lines(1000, '7') + "\xE4\r\n" + Lines(1000, '8');
    list.SetText(text);
    const std::vector<Heard> changes = Changes();
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].type, QAccessible::TextInserted);
    EXPECT_EQ(changes[0].position, 0);
    EXPECT_EQ(changes[0].text,
              QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).left(kWindow));
}

// The three old lines, 66 characters, are heard whole. The window of the 2,200,000 inserted
// characters ends at the caret, so it starts at length - kWindow.
TEST_F(TextAreaReportsTest, AConversionIsHeardAsAWindowBeforeTheCaretAtItsEnd)
{
    list.SetText(Lines(3, 'a'));
    events.clear();
    list.Clear();
    list.AddLines(Lines(100000, 'r'));
    const std::vector<Heard> changes = Changes();
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[0].type, QAccessible::TextRemoved);
    EXPECT_EQ(changes[0].text, QString::fromStdString(Lines(3, 'a')));
    EXPECT_EQ(changes[1].type, QAccessible::TextInserted);
    const int length = 100000 * 22;
    EXPECT_EQ(changes[1].position, length - kWindow);
    EXPECT_EQ(changes[1].text, QString::fromStdString(Lines(100000, 'r')).right(kWindow));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, QAccessible::TextCaretMoved);
    EXPECT_EQ(events.back().position, length) << "the caret after the last line";
}

// The text is 7 characters: "48,5", CR LF and one character beyond ASCII at 6. Typing "1" inserts
// at 7 and moves the caret to 8, Left moves it to 7, and Backspace removes the character at 6. The
// caret moves are 8, 7 and 6.
TEST_F(TextAreaReportsTest, TypingAndDeletingAreHeardCharacterByCharacterAtTheCaret)
{
    list.SetText("48,5\r\n\xE4");
    area.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    events.clear();
    QTest::keyClicks(&area, QStringLiteral("1"));
    QTest::keyClick(&area, Qt::Key_Left);
    QTest::keyClick(&area, Qt::Key_Backspace);
    const std::vector<Heard> changes = Changes();
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[0].type, QAccessible::TextInserted);
    EXPECT_EQ(changes[0].position, 7);
    EXPECT_EQ(changes[0].text, QStringLiteral("1"));
    EXPECT_EQ(changes[1].type, QAccessible::TextRemoved);
    EXPECT_EQ(changes[1].position, 6);
    EXPECT_EQ(changes[1].text, QString::fromUtf8("\xC3\xA4"));
    std::vector<int> carets;
    for (const Heard& event : events) {
        if (event.type == QAccessible::TextCaretMoved)
            carets.push_back(event.position);
    }
    ASSERT_GE(carets.size(), 3U);
    EXPECT_EQ(std::vector<int>(carets.end() - 3, carets.end()), (std::vector<int>{8, 7, 6}));
}

// Removing 2,200,000 characters is heard as exactly one window of them.
TEST_F(TextAreaReportsTest, DeletingAHugeSelectionIsHeardAsAWindowOfIt)
{
    list.SetText(Lines(100000, 'd'));
    area.selectAll();
    events.clear();
    QTest::keyClick(&area, Qt::Key_Delete);
    const std::vector<Heard> changes = Changes();
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].type, QAccessible::TextRemoved);
    EXPECT_EQ(changes[0].position, 0);
    EXPECT_EQ(changes[0].text.size(), kWindow);
}

TEST_F(TextAreaReportsTest, NothingIsHeardWhileNoOneListens)
{
    // Clearing the hook also removes the fixture's own hook, so nothing reaches `events`.
    TextAreaReports::ListenInstead({});
    list.SetText(Lines(10, 'a'));
    QTest::keyClicks(&area, QStringLiteral("x"));
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace kerbo::ui::test
