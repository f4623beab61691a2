// The file dialogs as a German desktop has them: the save dialog opens where
// the list came from, and "Alle Dateien(*.*)" shows every file.
#include "Bytes.h"
#include "Fixture.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <string>

namespace kerbo::ui::test {
namespace {

class FileDialogHabitsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        for (const char* name : {"liste.txt", "ohnepunkt", "mit.punkt"})
            testing::WriteBytes(QFile::encodeName(folder.filePath(QString::fromUtf8(name))).toStdString(),
                                "Breite\tL\xE4nge\r\n48,1\t11,2\r\n");
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ordner")));
    }

    // The names the dialog lists in `dialog`'s folder, once it has read it.
    static QStringList Listed(QFileDialog& dialog, int expected)
    {
        auto* files = dialog.findChild<QFileSystemModel*>();
        if (files == nullptr)
            return {QStringLiteral("kein Modell")};
        const QModelIndex root = files->index(dialog.directory().absolutePath());
        // Whether it got there or not, the names tell.
        (void)QTest::qWaitFor([&] { return files->rowCount(root) == expected; }, 5000);
        QStringList names;
        for (int row = 0; row < files->rowCount(root); ++row)
            names << files->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }

    QTemporaryDir folder;
};

TEST_F(FileDialogHabitsTest, AlleDateienShowsEveryFileWithOrWithoutADot)
{
    form->OpenDialog->fileName = folder.filePath(QStringLiteral("liste.txt"));
    form->OpenDialog->filterIndex = 1;
    QFileDialog dialog;
    ConfigureFileDialog(dialog, *form->OpenDialog);
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("Alle Dateien(*.*)"));
    EXPECT_EQ(Listed(dialog, 4), QStringList({"liste.txt", "mit.punkt", "ohnepunkt", "ordner"}));

    // Chosen by the user, from the list of filters: back to text files, then
    // to every file again.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("Textdatei(*.txt)"));
    EXPECT_EQ(Listed(dialog, 2), QStringList({"liste.txt", "ordner"}));
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(Listed(dialog, 4), QStringList({"liste.txt", "mit.punkt", "ohnepunkt", "ordner"}));
}

TEST_F(FileDialogHabitsTest, TheSaveDialogOpensInTheFolderOfTheOpenedList)
{
    dialogs.confirm = true;
    dialogs.chosen = folder.filePath(QStringLiteral("liste.txt"));
    form->FileOpenItem->trigger();
    ASSERT_TRUE(form->FileSaveAsItem->isEnabled());

    dialogs.confirm = false;
    form->FileSaveAsItem->trigger();
    EXPECT_EQ(dialogs.offered.back(), QStringLiteral("liste")) << "the name still carries no folder";
    EXPECT_EQ(form->SaveDialog->folder, QDir(folder.path()).absolutePath());

    QFileDialog dialog;
    ConfigureFileDialog(dialog, *form->SaveDialog);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("liste"));
}

TEST_F(MainFormTest, BeforeAnyOpenTheSaveDialogOpensWhereQtChooses)
{
    dialogs.confirm = false;
    QTest::keyClicks(form->OutBox, "x");
    form->FileSaveAsItem->trigger();
    EXPECT_EQ(form->SaveDialog->folder, QString());
}

} // namespace
} // namespace kerbo::ui::test
