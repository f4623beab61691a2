// What the program itself puts into a text area or clears from it is never
// taken back by the area's undo; only the user's own edits are.
#include "Bytes.h"
#include "RouteText.h"
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

// One header line with a Windows-1252 byte and one data row; kRoute is the row expected from it,
// with the two values swapped, the comma turned into a point and each cut to five decimals
// (48,1234567 becomes 48.12345).
const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n";
const std::string kRoute = testing::RouteRow("11.76543", "48.12345");

class UndoTest : public MainFormTest {
protected:
    void Open(const std::string& name)
    {
        // Open goes through the fixture's dialogs: confirm answers the Open dialog with yes and
        // chosen names the file in this test's folder.
        dialogs.confirm = true;
        dialogs.chosen = folder.filePath(QString::fromStdString(name));
        form->FileOpenItem->trigger();
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        // encodeName gives the path in the local 8-bit encoding for a std::string, and the bytes
        // are written as they are, so Windows-1252 bytes reach the file unchanged.
        testing::WriteBytes(QFile::encodeName(folder.filePath(QString::fromStdString(name))).toStdString(),
                            bytes);
    }

    // Strg+Z as the user presses it, several times to be sure.
    static void PressUndo(TextArea* area)
    {
        // Three presses so that an undo history of more than one step would also be reached.
        area->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    }

    // The folder and its files go with the fixture, so each test starts with none.
    QTemporaryDir folder;
};

TEST_F(UndoTest, AListWithoutRoutesCannotBeUndoneIntoTheRoutesOfTheListBefore)
{
    Write("eins.txt", kList);
    // A list with a header and no rows, so opening it leaves OutBox without routes.
    Write("kopf.txt", "Breite\tL\xE4nge\r\n");
    Open("eins.txt");
    ASSERT_EQ(form->OutBoxLines->GetText(), kRoute);
    Open("kopf.txt");

    PressUndo(form->OutBox);
    EXPECT_EQ(form->OutBoxLines->GetText(), "");
    // With OutBox empty there is nothing to save, so Save As must stay off after the undo.
    EXPECT_FALSE(form->FileSaveAsItem->isEnabled());
    PressUndo(form->InBox);
    EXPECT_EQ(form->InBoxLines->GetText(), "Breite\tL\xE4nge\r\n");
}

TEST_F(UndoTest, AFailedOpenCannotBeUndoneIntoTheListBefore)
{
    Write("eins.txt", kList);
    Open("eins.txt");
    // fehlt.txt is never written, so this open fails with exactly one error box and leaves InBox
    // empty.
    Open("fehlt.txt");
    ASSERT_EQ(errors.boxes.size(), 1u);

    PressUndo(form->InBox);
    EXPECT_EQ(form->InBoxLines->GetText(), "");
}

TEST_F(UndoTest, TheUsersTypingBeforeAnOpenIsGoneForGood)
{
    Write("eins.txt", kList);
    // The user's typing adds undo steps to both areas; the open must drop them instead of stacking
    // on top of them.
    QTest::keyClicks(form->OutBox, "getippt");
    QTest::keyClicks(form->InBox, "getippt");
    Open("eins.txt");

    PressUndo(form->OutBox);
    EXPECT_EQ(form->OutBoxLines->GetText(), kRoute);
    PressUndo(form->InBox);
    EXPECT_EQ(form->InBoxLines->GetText(), kList);
}

TEST_F(UndoTest, EveryChangeOfTheProgramLeavesNothingToUndo)
{
    struct Change {
        const char* name;
        std::function<void(TextAreaLineList&)> make;
    };
    const std::vector<Change> changes = {
        {"Clear", [](TextAreaLineList& list) { list.Clear(); }},
        {"SetText", [](TextAreaLineList& list) { list.SetText("neu\r\n"); }},
        {"Add", [](TextAreaLineList& list) { list.Add("neu"); }},
        {"AddLines", [](TextAreaLineList& list) { list.AddLines("neu\r\nzwei\r\n"); }},
        {"Clear and AddLines", [](TextAreaLineList& list) {
             list.Clear();
             list.AddLines("neu\r\n");
         }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each round starts from text the program set plus the user's typing, so an undo step
        // exists before the change.
        form->InBoxLines->SetText("alt\r\n");
        QTest::keyClicks(form->InBox, "getippt");
        change.make(*form->InBoxLines);
        const std::string after = form->InBoxLines->GetText();

        // The program's change must clear the whole history, the typed step included.
        EXPECT_FALSE(form->InBox->isUndoAvailable());
        PressUndo(form->InBox);
        EXPECT_EQ(form->InBoxLines->GetText(), after);

        // The history still records the user's own edits afterwards: one typed x is undone back to
        // the program's text.
        QTest::keyClicks(form->InBox, "x");
        PressUndo(form->InBox);
        EXPECT_EQ(form->InBoxLines->GetText(), after) << "the user's own edit is undone, and only it";
    }
}

} // namespace
} // namespace kerbo::ui::test
