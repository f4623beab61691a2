/*
 * Runs the shared line-list contract against a text area, then checks what only the area adds:
 * bytes come back unchanged, each edit the user makes calls the change callback once, Enter writes
 * CR LF, and Add, AddLines and SetText leave the caret where these tests state. Add and SetText
 * also leave nothing to undo. Each test builds its own area with a TextAreaLineList bound to it.
 * The list's change callback counts notifications, and that count is reset after the setup text is
 * loaded, so only the action under test is counted.
 */
#include "LineListContract.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <string>
#include <vector>

namespace kerbo::testing {

// The text area behaves as the byte buffer does.
struct TextAreaProvider {
    // The contract's typed tests build this provider; the area comes first because the list binds
    // to it.
    LineList& List() { return list; }
    ui::TextArea area{QStringLiteral("Area"), nullptr};
    ui::TextAreaLineList list{area};
};

namespace {

// Where the caret stands, and where the text ends, in the area's own bytes.
long Caret(ui::TextArea& area)
{
    // Scintilla positions count the area's stored bytes, not accessible offsets; the tests compare
    // only these two to each other.
    return area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

long End(ui::TextArea& area)
{
    return area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

} // namespace

// The contract suite runs once with a text area behind the list.
INSTANTIATE_TYPED_TEST_SUITE_P(TextArea, LineListContract, ::testing::Types<TextAreaProvider>);

namespace {

class TextAreaLineListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shown and focused so that simulated keys reach the area.
        area.show();
        area.setFocus();
        list.SetOnChange([this] { ++notifications; });
    }

    ui::TextArea area{QStringLiteral("Area"), nullptr};
    ui::TextAreaLineList list{area};
    int notifications = 0;
};

// NUL and the break bytes are left out. Every other byte must survive a round trip, and the low
// bytes show in the area as the same code points.
TEST_F(TextAreaLineListTest, EveryByteButTheBreaksAndNulComesBackAsItWent)
{
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            bytes.push_back(static_cast<char>(byte));
    }
    list.SetText(bytes + "\r\n" + bytes);
    EXPECT_EQ(list.GetText(), bytes + "\r\n" + bytes);
    EXPECT_EQ(list.Get(1), bytes);
    EXPECT_EQ(area.text().left(3), QStringLiteral("\x01\x02\x03"));
}

// The edits run in order on one text, so the undo undoes the paste before it.
TEST_F(TextAreaLineListTest, EachEditOfTheUserNotifiesOnce)
{
    list.SetText("48,1\t11,2\r\n");
    notifications = 0;
    struct Edit {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Edit> edits = {
        {"typing", [&] { QTest::keyClicks(&area, "x"); }},
        {"Enter", [&] { QTest::keyClick(&area, Qt::Key_Return); }},
        {"deleting", [&] { QTest::keyClick(&area, Qt::Key_Backspace); }},
        {"cutting",
         [&] {
             area.selectAll();
             area.cut();
         }},
        {"pasting",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("1,5\t2,5"));
             area.paste();
         }},
        {"undoing", [&] { area.undo(); }},
    };
    for (const Edit& edit : edits) {
        const int before = notifications;
        edit.make();
        EXPECT_EQ(notifications, before + 1) << edit.name;
    }
}

// Replacing a selection is a removal and an insertion, yet it notifies once. The pasted lone LF is
// stored as CR LF, and Ctrl+Z undoes only the paste, leaving "x".
TEST_F(TextAreaLineListTest, EditsThatReplaceASelectionNotifyOnce)
{
    list.SetText("48,1\t11,2");
    notifications = 0;
    area.selectAll();
    QTest::keyClicks(&area, "x");
    EXPECT_EQ(notifications, 1) << "typing over a selection";
    area.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1,5\n2,5"));
    area.paste();
    EXPECT_EQ(notifications, 2) << "pasting over a selection";
    EXPECT_EQ(list.GetText(), "1,5\r\n2,5");
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notifications, 3) << "undoing it";
    EXPECT_EQ(list.GetText(), "x");
}

TEST_F(TextAreaLineListTest, EnterBreaksTheLineWithCrLf)
{
    QTest::keyClicks(&area, "a");
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, "b");
    EXPECT_EQ(list.GetText(), "a\r\nb");
    EXPECT_EQ(list.Count(), 2u);
}

// Even the typing before Add survives the undo, so Add leaves nothing at all to undo.
TEST_F(TextAreaLineListTest, AddPutsTheCaretAfterTheLineAndIsNoUndoableEdit)
{
    QTest::keyClicks(&area, "typed");
    list.Add("added");
    EXPECT_EQ(list.GetText(), "typed\r\nadded");
    EXPECT_EQ(Caret(area), End(area));
    EXPECT_FALSE(area.hasSelectedText());
    area.undo();
    EXPECT_EQ(list.GetText(), "typed\r\nadded");
}

// Whatever the area showed and the user did before, a new text stands with
// the caret and its first line at the top, nothing selected, nothing to
// undo.
TEST_F(TextAreaLineListTest, SetTextPutsTheCaretAndTheFirstLineAtTheTopAndIsNoUndoableEdit)
{
    std::string lines;
    for (int line = 0; line < 2000; ++line)
        lines += std::to_string(line) + ",1234567\t" + std::string(300, '8') + "\r\n";
    for (const std::string& text : {lines, "Breite\tL\xE4nge\r\n" + lines + "\xE4"}) {
        SCOPED_TRACE(text.substr(0, 20));
        list.Clear();
        list.AddLines(lines);
        // Typing, a selection and a scrolled view are state that SetText must reset.
        QTest::keyClicks(&area, "typed");
        area.SendScintilla(QsciScintillaBase::SCI_SETSEL, 5L, 50L);
        area.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 1000);
        ASSERT_GT(area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);

        list.SetText(text);
        EXPECT_EQ(list.GetText(), text);
        EXPECT_EQ(Caret(area), 0);
        EXPECT_FALSE(area.hasSelectedText());
        EXPECT_EQ(area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
        area.undo();
        EXPECT_EQ(list.GetText(), text);
    }
}

// AddLines is compared with two Add calls on a second area, for an empty text, one ending in a
// break, one without a break and one ending in an empty line.
TEST_F(TextAreaLineListTest, AddLinesLeavesWhatAddsWouldLeaveWithOneNotification)
{
    const std::vector<std::string> befores = {"", "a\r\n", "a", "a\r\n\r\n"};
    for (const std::string& before : befores) {
        SCOPED_TRACE(before);
        ui::TextArea other(QStringLiteral("Other"), nullptr);
        ui::TextAreaLineList byAdd(other);
        byAdd.SetText(before);
        byAdd.Add("x");
        byAdd.Add("y");

        list.SetText(before);
        notifications = 0;
        list.AddLines("x\r\ny\r\n");
        EXPECT_EQ(list.GetText(), byAdd.GetText());
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(Caret(area), End(area));
    }
    notifications = 0;
    // Adding an empty text must not notify.
    list.AddLines("");
    EXPECT_EQ(notifications, 0) << "nothing added, nothing changed";
}

} // namespace
} // namespace kerbo::testing
