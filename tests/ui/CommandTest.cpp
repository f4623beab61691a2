// The road of a file through the real window and its menu, on real files.
#include "Bytes.h"
#include "RouteText.h"
#include "Fixture.h"

#include "files/OsCalls.h"
#include "ui/AppInfo.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <ostream>
#include <string>

namespace kerbo::ui::test {
namespace {

// From UTF-16, a path names the same file on every system.
std::string ReadBytes(const QString& path)
{
    return testing::ReadBytes(path.toStdU16String());
}

void WriteBytes(const QString& path, const std::string& bytes)
{
    // Goes through the same UTF-16 form as ReadBytes, so each test file lands under the exact name
    // the window later opens.
    testing::WriteBytes(path.toStdU16String(), bytes);
}

// The program's paths are UTF-8.
std::string PathOf(const QString& path)
{
    // Lets paths be compared with SourceFileName, which the form keeps as a std::string.
    return path.toUtf8().toStdString();
}

// A header row and two waypoints, with decimal commas, tab separators and CRLF line ends. The
// header holds a byte that is not valid UTF-8, yet InText must return the list byte for byte.
const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n52,5162746\t13,3777041\r\n";
// The rows Open converts kList into. The second column comes first, commas become points, and
// these rows are shortened to five decimals. For example, 48,1234567 and 11,7654321 give
// RouteRow("11.76543", "48.12345").
const std::string kRoutes =
    testing::RouteRow("11.76543", "48.12345") + testing::RouteRow("13.37770", "52.51627");

// Every write fails as on a full disk while it lives; the next test writes
// again even when a check fails in between.
class DiskFull {
public:
#ifdef _WIN32
    // Keeps the current Windows write hook for the destructor, then installs one that reports zero
    // bytes written and ERROR_DISK_FULL.
    DiskFull() : write_(os::Current().writeFile)
    {
        os::Current().writeFile = [](HANDLE, LPCVOID, DWORD, LPDWORD put, LPOVERLAPPED) -> BOOL {
            *put = 0;
            ::SetLastError(ERROR_DISK_FULL);
            return FALSE;
        };
    }
    ~DiskFull()
    {
        os::Current().writeFile = write_;
    }
#else
    // Keeps the current POSIX write hook for the destructor, then installs one that returns -1
    // with errno ENOSPC.
    DiskFull() : write_(os::Current().write)
    {
        os::Current().write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    ~DiskFull()
    {
        os::Current().write = write_;
    }
#endif
    // Not copyable, so exactly one object puts back the hook it saved.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
#ifdef _WIN32
    // Has the hook field's own type, so whatever function the table holds can be saved and
    // restored.
    decltype(os::Calls::writeFile) write_;
#else
    decltype(os::Calls::write) write_;
#endif
};

// Runs the fixture's real window against files in a temporary folder. Dialog answers come from the
// fixture's dialogs fields rather than from a user.
class CommandTest : public MainFormTest {
protected:
    QString InFolder(const QString& name) const { return folder.filePath(name); }

    // Opens `name` in the folder, as the user confirms it in the dialog.
    void Open(const QString& name)
    {
        // Both answers must be in place before the trigger, because the menu action runs the
        // dialog at once and reads them then.
        dialogs.confirm = true;
        dialogs.chosen = InFolder(name);
        form->FileOpenItem->trigger();
    }

    // Saves under `name`, confirmed with the filter at `filter`.
    void SaveAs(const QString& name, int filter = 0)
    {
        dialogs.confirm = true;
        dialogs.chosen = InFolder(name);
        // The filter index is written into the save component as if the user had picked that
        // filter in the dialog.
        form->SaveDialog->filterIndex = filter;
        form->FileSaveAsItem->trigger();
    }

    void CancelNextDialog() { dialogs.confirm = false; }

    bool SaveEnabled() const { return form->FileSaveAsItem->isEnabled(); }
    std::string InText() const { return form->InBoxLines->GetText(); }
    std::string OutText() const { return form->OutBoxLines->GetText(); }
    // The caption is the start caption, one space and the bare file name, for example the start
    // caption followed by " kopf.txt".
    QString Caption(const QString& name) const { return QString::fromUtf8(kStartCaption) + u' ' + name; }

    // Made afresh for each test and removed with the fixture, so no test sees another's files.
    QTemporaryDir folder;
};

TEST_F(CommandTest, OpenShowsListAndRoutesAndSaveWritesTheEditedOutput)
{
    WriteBytes(InFolder("wegpunkte.txt"), kList);
    Open("wegpunkte.txt");

    // The input area shows the file's bytes unchanged, CRLF line ends included.
    EXPECT_EQ(InText(), kList);
    EXPECT_EQ(OutText(), kRoutes);
    EXPECT_EQ(form->windowTitle(), Caption("wegpunkte.txt"));
    EXPECT_EQ(form->SourceFileName, PathOf(InFolder("wegpunkte.txt")));
    EXPECT_TRUE(SaveEnabled());
    // A successful Open moves the keyboard to OutBox.
    EXPECT_EQ(QApplication::focusWidget(), form->OutBox);
    EXPECT_TRUE(errors.boxes.empty());

    // Ctrl+End puts the caret after the last route row, so the saved bytes are kRoutes followed
    // directly by "ende".
    QTest::keyClick(form->OutBox, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->OutBox, "ende");
    SaveAs("tour.rte");

    // The save dialog is offered the opened file's name without folder or extension.
    EXPECT_EQ(dialogs.offered.back(), QStringLiteral("wegpunkte"));
    EXPECT_EQ(ReadBytes(InFolder("tour.rte")), kRoutes + "ende");
    EXPECT_EQ(ReadBytes(InFolder("tour.rte")), OutText());
    EXPECT_EQ(form->windowTitle(), Caption("wegpunkte.txt")) << "Save leaves the caption";
    EXPECT_TRUE(SaveEnabled());
}

TEST_F(CommandTest, NamesBeyondAsciiAreOpenedAndSavedUnderThemselves)
{
    // "ä" is in Windows' ANSI code page (Windows-1252 here), "Ł" is not.
    const QString list = QString::fromUtf8("wegpunkte-\u00e4\u0141.txt");
    WriteBytes(InFolder(list), kList);
    Open(list);
    EXPECT_TRUE(errors.boxes.empty());
    EXPECT_EQ(InText(), kList);
    EXPECT_EQ(form->windowTitle(), Caption(list));

    SaveAs(QString::fromUtf8("tour-\u00e4\u0141.txt"));
    EXPECT_EQ(dialogs.offered.back(), QString::fromUtf8("wegpunkte-\u00e4\u0141"));
    EXPECT_TRUE(errors.boxes.empty());
    // Saving under the .txt name writes the same name with .rte, and both letters beyond ASCII
    // survive.
    EXPECT_EQ(ReadBytes(InFolder(QString::fromUtf8("tour-\u00e4\u0141.rte"))), kRoutes);
}

TEST_F(CommandTest, CancellingOpenAppliesTheRuleToWhatOutBoxHolds)
{
    const QString startCaption = form->windowTitle();
    CancelNextDialog();
    form->FileOpenItem->trigger();
    // With OutBox empty, a cancelled Open leaves Speichern grey.
    EXPECT_FALSE(SaveEnabled());

    QTest::keyClicks(form->OutBox, "x");
    CancelNextDialog();
    form->FileOpenItem->trigger();
    // Speichern follows OutBox alone. After typing, a cancelled Open enables it and changes
    // neither the caption nor the source name.
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(form->windowTitle(), startCaption);
    EXPECT_TRUE(form->SourceFileName.empty());
}

TEST_F(CommandTest, SpeichernFollowsWhatTheUserLeavesInOutBox)
{
    QTest::keyClicks(form->OutBox, "x");
    EXPECT_TRUE(SaveEnabled()) << "typing before any Open";

    form->OutBox->selectAll();
    QTest::keyClick(form->OutBox, Qt::Key_Delete);
    EXPECT_FALSE(SaveEnabled()) << "all deleted";
    QTest::keyClick(form->OutBox, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown.empty()) << "Strg+S on the grey entry runs nothing";

    QTest::keyClick(form->OutBox, Qt::Key_Return);
    // One Return makes a text that is a single line break. Count reports one line for it, which is
    // enough to enable Speichern.
    EXPECT_EQ(form->OutBoxLines->Count(), 1u);
    EXPECT_TRUE(SaveEnabled()) << "a lone line break counts one line";

    SaveAs("leer.rte");
    EXPECT_EQ(dialogs.offered.back(), QString()) << "nothing opened, nothing proposed";
    // The file holds exactly that line break, written as CRLF.
    EXPECT_EQ(ReadBytes(InFolder("leer.rte")), "\r\n");
}

TEST_F(CommandTest, AListWithoutWaypointsLeavesOutBoxEmptyAndSpeichernGrey)
{
    WriteBytes(InFolder("kopf.txt"), "Breite\tL\xE4nge\r\n");
    // Text typed before Open is replaced by the conversion result, which is empty here.
    QTest::keyClicks(form->OutBox, "alt");
    Open("kopf.txt");
    EXPECT_EQ(OutText(), "");
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->OutBox);
    EXPECT_EQ(form->windowTitle(), Caption("kopf.txt"));
}

TEST_F(CommandTest, ASecondOpenReplacesTheNameAndIsOfferedTheFirstPath)
{
    WriteBytes(InFolder("eins.txt"), kList);
    WriteBytes(InFolder("zwei.txt"), "h\r\n1,0\t2,0\r\n");
    Open("eins.txt");
    Open("zwei.txt");
    EXPECT_EQ(dialogs.offered.front(), QString()) << "the first Open offers nothing";
    // The second Open is offered the first file's full path, whereas Save is offered a bare name.
    EXPECT_EQ(dialogs.offered.back(), InFolder("eins.txt"));
    EXPECT_EQ(form->windowTitle(), Caption("zwei.txt"));
    EXPECT_EQ(OutText(), testing::RouteRow("2.0", "1.0"));
}

TEST_F(CommandTest, AMissingFileIsReportedAndLeavesTheStateOfAFailedLoad)
{
    WriteBytes(InFolder("da.txt"), kList);
    Open("da.txt");
    // Focus is moved away first, so the end of the test shows that a failed Open leaves focus
    // where it was rather than moving it to OutBox.
    form->InBox->setFocus();

    Open("fehlt.txt");
    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].message, "Datei " + InFolder("fehlt.txt") + " kann nicht geöffnet werden.");
    EXPECT_EQ(errors.boxes[0].caption, QStringLiteral("Kerbo Waypoint Konverter"));
    EXPECT_EQ(form->windowTitle(), Caption("fehlt.txt"));
    // The name and caption still switch to the missing file even though it could not be read.
    EXPECT_EQ(form->SourceFileName, PathOf(InFolder("fehlt.txt")));
    EXPECT_EQ(InText(), "");
    EXPECT_EQ(OutText(), kRoutes) << "the routes of the earlier list stay";
    EXPECT_FALSE(SaveEnabled()) << "grey although OutBox holds lines";
    EXPECT_EQ(QApplication::focusWidget(), form->InBox);

    SaveAs("egal.rte");
    // The count of two covers only the two Open dialogs above.
    EXPECT_TRUE(dialogs.shown.size() == 2u) << "grey Speichern shows no dialog";
}

// A text area holds less than 2 GiB; a smaller limit stands in for it.
TEST_F(CommandTest, AnAreaRefusesWhatItCannotHoldWithTheMemoErrorAndKeepsItsText)
{
    WriteBytes(InFolder("da.txt"), kList);
    Open("da.txt");
    // When InBox refuses, no list is shown and OutBox keeps the earlier routes. When OutBox
    // refuses, InBox shows the list and OutBox is emptied.
    const struct {
        const char* name;
        TextAreaLineList& limited;
        std::string in;
        std::string out;
    } table[] = {
        {"the list beyond InBox", *form->InBoxLines, "", kRoutes},
        {"the route text beyond OutBox", *form->OutBoxLines, kList, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        errors.boxes.clear();
        // The limit sits just below the list's size for this row's area only. It is restored right
        // after Open, before any assertion can stop the loop, so the next row starts unlimited.
        row.limited.SetCapacity(kList.size() - 1);
        Open("da.txt");
        row.limited.SetCapacity(TextAreaLineList::kCapacity);
        ASSERT_EQ(errors.boxes.size(), 1u);
        EXPECT_EQ(errors.boxes[0].message, QStringLiteral("Text überschreitet Memo-Kapazität."));
        EXPECT_EQ(InText(), row.in);
        EXPECT_EQ(OutText(), row.out);
        EXPECT_FALSE(SaveEnabled()) << "Convert did not finish";
    }
}

TEST_F(CommandTest, TheSavedFileAlwaysGetsTheExtensionRte)
{
    WriteBytes(InFolder("wegpunkte.txt"), kList);
    Open("wegpunkte.txt");
    for (int filter : {0, 1}) {
        SCOPED_TRACE(filter);
        // The .rte file is removed for each filter, so the read below shows only what that save
        // wrote.
        QFile::remove(InFolder("tour.rte"));
        SaveAs("tour.txt", filter);
        EXPECT_EQ(ReadBytes(InFolder("tour.rte")), kRoutes);
        EXPECT_FALSE(QFile::exists(InFolder("tour.txt")));
        // The save component keeps the corrected .rte name and the chosen filter for the next
        // save.
        EXPECT_EQ(form->SaveDialog->fileName, InFolder("tour.rte"));
        EXPECT_EQ(form->SaveDialog->filterIndex, filter);
    }
    EXPECT_TRUE(dialogs.replaceAsked.empty()) << "no file stood in the way";
}

TEST_F(CommandTest, AnExistingRteBehindAnotherNameIsReplacedOnlyAfterYes)
{
    WriteBytes(InFolder("wegpunkte.txt"), kList);
    WriteBytes(InFolder("tour.rte"), "alt");
    Open("wegpunkte.txt");

    // The answer the fixture gives when the window itself asks whether to replace an .rte that the
    // dialog confirmed under another name.
    dialogs.replace = false;
    SaveAs("tour.txt");
    ASSERT_EQ(dialogs.replaceAsked.size(), 1u);
    EXPECT_EQ(dialogs.replaceAsked[0], InFolder("tour.rte"));
    EXPECT_EQ(ReadBytes(InFolder("tour.rte")), "alt") << "Nein writes nothing";

    dialogs.replace = true;
    SaveAs("tour.txt");
    EXPECT_EQ(ReadBytes(InFolder("tour.rte")), kRoutes);

    // Confirming tour.rte directly adds one more entry to replaceAsked, two in all.
    SaveAs("tour.rte");
    EXPECT_EQ(dialogs.replaceAsked.size(), 2u) << "the dialog itself asked about the name confirmed there";
}

TEST_F(CommandTest, AFailingSaveShowsItsMessageAndLeavesTheOldFile)
{
    WriteBytes(InFolder("wegpunkte.txt"), kList);
    WriteBytes(InFolder("tour.rte"), "alt");
    Open("wegpunkte.txt");

    {
        // DiskFull lives only for this block, so writes work again for the checks and for the
        // second save below.
        const DiskFull full;
        SaveAs("tour.rte");
    }

    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].message, QStringLiteral("Stream-Write-Fehler."));
    EXPECT_EQ(ReadBytes(InFolder("tour.rte")), "alt");
    // Only the two original files remain, hidden ones included. The failed save left no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"tour.rte", "wegpunkte.txt"}));
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(OutText(), kRoutes);

    // A folder that does not exist brings the cannot-be-created message instead of the write
    // error.
    SaveAs("kein/ordner.rte");
    ASSERT_EQ(errors.boxes.size(), 2u);
    EXPECT_EQ(errors.boxes[1].message,
              "Datei " + InFolder("kein/ordner.rte") + " kann nicht erstellt werden.");
}

struct ExitCase {
    const char* name;
    bool open;         // the list opened, its routes not saved
    const char* typed; // typed into OutBox afterwards
};

// Names the case in test names and failures, instead of its bytes.
void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each instance runs the CommandTest fixture with one ExitCase.
class BeendenTest : public CommandTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(BeendenTest, ClosesAtOnceAsksNothingAndWritesNothing)
{
    const ExitCase& c = GetParam();
    WriteBytes(InFolder("wegpunkte.txt"), kList);
    if (c.open)
        Open("wegpunkte.txt");
    QTest::keyClicks(form->OutBox, c.typed);
    // The dialog count is taken after setup, so any dialog that Beenden itself showed would appear
    // as an increase.
    const std::size_t shown = dialogs.shown.size();

    form->FileExitItem->trigger();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.shown.size(), shown);
    EXPECT_TRUE(dialogs.replaceAsked.empty());
    EXPECT_TRUE(errors.boxes.empty());
    // Only the list is in the folder: nothing was saved on exit.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"wegpunkte.txt"}));
}

// Each instance takes its name from ExitCase::name, which must therefore be a valid gtest name of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(WhateverTheWindowHolds, BeendenTest,
                         ::testing::Values(ExitCase{"NothingOpened", false, ""},
                                           ExitCase{"RoutesNotSaved", true, ""},
                                           ExitCase{"TypedIntoOutBox", false, "x"},
                                           ExitCase{"RoutesEdited", true, "x"}),
                         [](const ::testing::TestParamInfo<ExitCase>& row) { return row.param.name; });

} // namespace
} // namespace kerbo::ui::test
