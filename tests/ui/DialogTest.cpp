// The two dialog components and the one way they are shown.
#include "Fixture.h"

#include "TemporaryFolder.h"
#include "ui/widgets/TextArea.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <string>

namespace kerbo::ui::test {
namespace {

struct DialogSettings {
    const char* name;
    FileDialog::Mode mode;
    const char* title;
    QStringList filters;
    bool overwritePrompt;
};

TEST_F(MainFormTest, DialogComponentsHoldTheirTitlesFiltersAndOptions)
{
    const DialogSettings settings[] = {
        {"OpenDialog",
         FileDialog::Mode::Open,
         "MN4 Routendatei öffnen",
         {QStringLiteral("Textdatei(*.txt)"), QStringLiteral("Alle Dateien(*.*)")},
         false},
        {"SaveDialog",
         FileDialog::Mode::Save,
         "MN|4.2 Routendatei speichern !",
         {QStringLiteral("MN4.2 Routendatei(*.rte)"), QStringLiteral("Textdatei(*.txt)")},
         true},
    };
    for (const DialogSettings& s : settings) {
        SCOPED_TRACE(s.name);
        auto* dialog = form->findChild<FileDialog*>(QString::fromUtf8(s.name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mode, s.mode);
        EXPECT_EQ(dialog->title, QString::fromUtf8(s.title));
        EXPECT_EQ(dialog->filters, s.filters);
        // Both start at the first filter, with rte as the default extension even for Open, and
        // with no file name.
        EXPECT_EQ(dialog->filterIndex, 0);
        EXPECT_EQ(dialog->defaultExtension, QStringLiteral("rte"));
        EXPECT_EQ(dialog->overwritePrompt, s.overwritePrompt);
        EXPECT_TRUE(dialog->fileName.isEmpty());
    }
}

TEST_F(MainFormTest, EachCommandShowsItsOwnDialogOverTheWindow)
{
    QTest::keyClicks(form->OutBox, "x"); // lets Speichern be chosen
    const struct {
        QAction* item;
        FileDialog* dialog;
    } cases[] = {
        {form->FileOpenItem, form->OpenDialog},
        {form->FileSaveAsItem, form->SaveDialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        // Cleared for each command, so each run sees only its own dialog.
        dialogs.shown.clear();
        dialogs.owners.clear();
        c.item->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0], c.dialog);
        // owners records the parent each dialog was shown over; for both it must be the window.
        EXPECT_EQ(dialogs.owners[0], form.get());
    }
}

} // namespace
} // namespace kerbo::ui::test

namespace kerbo::ui::test {
namespace {

TEST_F(MainFormTest, BothFileDialogsTakeTheComponentsSettings)
{
    // Each configure function is applied to a fresh QFileDialog and checked against both
    // components.
    const struct {
        const char* what;
        void (*configure)(QFileDialog&, const FileDialog&);
        bool qtsOwn;
    } kinds[] = {
        {"Qt's own", &ConfigureFileDialog, true},
        {"the system's", &ConfigureNativeFileDialog, false},
    };
    for (const auto& kind : kinds) {
        for (FileDialog* settings : {form->OpenDialog, form->SaveDialog}) {
            SCOPED_TRACE(std::string(kind.what) + ' ' + settings->objectName().toStdString());
            QFileDialog dialog;
            kind.configure(dialog, *settings);
            // Only Qt's own dialog sets DontUseNativeDialog.
            EXPECT_EQ(dialog.testOption(QFileDialog::DontUseNativeDialog), kind.qtsOwn);
            EXPECT_EQ(dialog.windowTitle(), settings->title);
            EXPECT_EQ(dialog.acceptMode(),
                      settings == form->OpenDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(dialog.nameFilters(), settings->filters);
            // The selected filter is the first one, matching filterIndex 0.
            EXPECT_EQ(dialog.selectedNameFilter(), settings->filters.front());
            EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("rte"));
            // Overwrite confirmation is off for Open and left on for Save.
            EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), settings == form->OpenDialog);
            // No folder of its own: it opens where Qt chooses.
            EXPECT_EQ(dialog.directory().absolutePath(), QDir::currentPath());
        }
    }
}

// The system's dialog shows the name alone in its name field: the folder of
// the name last confirmed is where it opens.
TEST_F(MainFormTest, TheSystemsDialogOpensInTheFolderOfTheNameItOffers)
{
    const QString folder = QDir::tempPath();
    // A full path in fileName, which the dialog splits into a folder and a selected file.
    form->OpenDialog->fileName = folder + QStringLiteral("/liste.txt");
    QFileDialog dialog;
    ConfigureNativeFileDialog(dialog, *form->OpenDialog);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
    EXPECT_EQ(dialog.selectedFiles(),
              QStringList{QDir(folder).absoluteFilePath(QStringLiteral("liste.txt"))});
}

// fileName and filterIndex hold what the component should carry after the run.
struct RunCase {
    const char* what;
    const char* typed; // nullptr: the user cancels
    int filter;
    bool result;
    const char* fileName;
    int filterIndex;
};

TEST_F(MainFormTest, ModalRunnerGivesTheConfirmedPathAndKeepsTheFilter)
{
    const QString folder = QDir::tempPath();
    // The rows run in order on one component. "tour" comes back as tour.rte, and the cancelled row
    // expects the name and filter left by the row before it.
    const RunCase cases[] = {
        {"confirmed", "liste.txt", 1, true, "liste.txt", 1},
        {"typed without extension", "tour", 0, true, "tour.rte", 0},
        {"cancelled", nullptr, 1, false, "tour.rte", 0},
    };
    ModalFileDialogRunner runner;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A zero timer fires once Run has entered its modal loop, so the lambda finds the dialog
        // as the active modal widget.
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), form.get()) << "shown over the window";
            // The filter is changed before the answer, so the cancelled row shows that a cancel
            // does not carry the choice into the component.
            dialog->selectNameFilter(form->OpenDialog->filters.value(c.filter));
            if (c.typed == nullptr) {
                dialog->reject();
                return;
            }
            dialog->selectFile(folder + u'/' + QString::fromUtf8(c.typed));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(runner.Run(*form->OpenDialog, form.get()), c.result);
        EXPECT_EQ(form->OpenDialog->fileName, folder + u'/' + QString::fromUtf8(c.fileName));
        EXPECT_EQ(form->OpenDialog->filterIndex, c.filterIndex);
    }
}

} // namespace
} // namespace kerbo::ui::test

namespace kerbo::ui::test {
namespace {

// Where the keyboard is after each way out of the system's dialogs, as a
// screen reader asks it: the window active and one area focused.
TEST_F(MainFormTest, AfterADialogTheWindowIsActiveAndAnAreaHasTheKeyboard)
{
    // A real list file on disk, so the confirmed Open succeeds and moves focus to OutBox.
    const testing::TemporaryFolder folder("kerbo-dialog-");
    const QString list = QString::fromStdU16String((folder.Path() / "liste.txt").u16string());
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Breite\tL\xe4nge\r\n48,1\t11,2\r\n");
    }
    ModalFileDialogRunner runner;
    // The fixture's form is replaced by one built on the real modal runner. It is then shown and
    // brought active, so activation and focus can be checked.
    form.reset();
    form = std::make_unique<TMainForm>(runner, errors);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // The rows run in order on one window. A cancelled Open leaves InBox focused, a confirmed Open
    // moves focus to OutBox, and a cancelled Save As, now enabled by the routes, leaves it there.
    const struct {
        const char* what;
        QAction* TMainForm::*item;
        bool confirm;
        TextArea* TMainForm::*focused;
    } cases[] = {
        {"Open cancelled", &TMainForm::FileOpenItem, false, &TMainForm::InBox},
        {"Open confirmed", &TMainForm::FileOpenItem, true, &TMainForm::OutBox},
        {"Save As cancelled", &TMainForm::FileSaveAsItem, false, &TMainForm::OutBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (!c.confirm) {
                dialog->reject();
                return;
            }
            dialog->selectFile(list);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        (form.get()->*c.item)->trigger();
        // Lets pending activation and focus events arrive before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form.get());
        EXPECT_EQ(QApplication::focusWidget(), form.get()->*c.focused);
        // The same state is checked again as a screen reader sees it, through the accessibility
        // interfaces.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(form.get())->state().active);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(form.get()->*c.focused)->state().focused);
    }
    EXPECT_TRUE(errors.boxes.empty());
}

} // namespace
} // namespace kerbo::ui::test
