// Files dropped on the real window open as if confirmed in the open dialog;
// text dropped into a text area goes in as the user's edit.
#include "Bytes.h"
#include "Fixture.h"
#include "RouteText.h"
#include "WindowDrag.h"

#include "ui/AppInfo.h"
#include "ui/widgets/GroupBox.h"
#include "ui/widgets/SplitterBar.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

// Drives the real main window with drags built by FilesDrag, TextDrag and AddressDrag, and checks
// what a drop leaves behind: the two panes' texts, the caption, the source name, the name the open
// dialog offers, the Save entry, the focus and the cursor. FileDropTest adds a temporary folder to
// the MainFormTest fixture. Each test writes its list files there, builds the mime data from their
// paths and hands it to a WindowDrag. The WindowDrag is asked for its answer over a widget and
// then for its answer to the drop. kList is the tab-separated list written to disk, and kRoutes is
// the OutBox text that its two rows are expected to give.
const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n52,5162746\t13,3777041\r\n";
// The values passed are kList's values cut to five decimals with a point, not rounded: 48,1234567
// gives 48.12345, not 48.12346. Each RouteRow gets the list's second column first.
const std::string kRoutes =
    testing::RouteRow("11.76543", "48.12345") + testing::RouteRow("13.37770", "52.51627");

// What a file manager's drag carries: the files' addresses, and in many a
// text of them too.
std::unique_ptr<QMimeData> FilesDrag(const QStringList& paths, bool withText = false)
{
    // Each path becomes a file URL. The optional text repeats the same paths one per line, so a
    // drag that carries both formats must still be taken as a file drop.
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.push_back(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    if (withText)
        data->setText(paths.join(u'\n'));
    return data;
}

// Carries plain text only and no URL, so the window has no file to open, and only a text area may
// take the drag as an edit.
std::unique_ptr<QMimeData> TextDrag(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// A web address is not a local file URL, so this drag has a URL but no file path to open.
std::unique_ptr<QMimeData> AddressDrag(const QString& address)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl(address)});
    return data;
}

// Adds a folder for each test's files. QTemporaryDir deletes the folder with its contents when the
// fixture is destroyed.
class FileDropTest : public MainFormTest {
protected:
    QString InFolder(const QString& name) const { return folder.filePath(name); }
    void Write(const QString& name, const std::string& bytes)
    {
        testing::WriteBytes(InFolder(name).toStdU16String(), bytes);
    }
    // Pane texts are read through the line lists, so they come back as std::string in the byte
    // form that kList and kRoutes use.
    std::string InText() const { return form->InBoxLines->GetText(); }
    std::string OutText() const { return form->OutBoxLines->GetText(); }
    bool SaveEnabled() const { return form->FileSaveAsItem->isEnabled(); }
    // The caption after an open is the start caption, a space and the bare file name, without its
    // folder.
    QString Caption(const QString& name) const { return QString::fromUtf8(kStartCaption) + u' ' + name; }
    // SourceFileName holds UTF-8 with native separators, so the path built by QTemporaryDir is
    // converted before it is compared.
    std::string Named(const QString& name) const
    {
        return QDir::toNativeSeparators(InFolder(name)).toUtf8().toStdString();
    }

    // The places of the window a file can be dropped on.
    std::vector<std::pair<const char*, QWidget*>> Places() const
    {
        // Each entry is the widget that receives the drag events: the panes' viewports and
        // OutBox's scroll bar rather than the TextArea itself, plus three widgets away from the
        // panes.
        return {{"InBox", form->InBox->viewport()},
                {"OutBox", form->OutBox->viewport()},
                {"the scroll bar of OutBox", form->OutBox->verticalScrollBar()},
                {"the menu bar", form->MainMenu},
                {"the status line", form->StatusLine},
                {"the caption of GroupBox2", form->GroupBox2}};
    }

    QTemporaryDir folder;
};

TEST_F(FileDropTest, AFileDroppedAnywhereOpensAsIfConfirmedInTheDialog)
{
    // Records the override cursor at each moment the Save entry becomes enabled, which happens
    // while the conversion is running, so the recorded shape shows whether the wait cursor was up
    // then.
    std::vector<Qt::CursorShape> whileConverting;
    QObject::connect(form->FileSaveAsItem, &QAction::changed, form.get(), [&] {
        // A missing override cursor is recorded as ArrowCursor, so a conversion without the wait
        // cursor fails the later comparison with a single WaitCursor.
        const QCursor* cursor = QApplication::overrideCursor();
        if (form->FileSaveAsItem->isEnabled())
            whileConverting.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    });
    // row numbers the files, so every place and variant opens a new name, and the caption and
    // dialog-name checks cannot pass on the previous drop's values.
    int row = 0;
    for (const auto& [place, widget] : Places()) {
        for (const bool withText : {false, true}) {
            SCOPED_TRACE(std::string(place) + (withText ? ", with text" : ""));
            const QString name = QStringLiteral("liste-%1.txt").arg(++row);
            Write(name, kList);
            // Focus is put back on InBox before each drop, so OutBox having focus afterwards can
            // only come from this drop.
            form->InBox->setFocus();
            whileConverting.clear();
            const auto data = FilesDrag({InFolder(name)}, withText);
            WindowDrag drag(*form, *data);

            // The drag first moves over the widget, as a real drag does, and must already show the
            // copy action there before it is dropped at that widget's point.
            const WindowDrag::Answer over = drag.Over(*widget);
            EXPECT_TRUE(over.accepted);
            EXPECT_EQ(over.action, Qt::CopyAction) << "the copy cursor";
            const WindowDrag::Answer dropped = drag.Drop(drag.PointOf(*widget));
            EXPECT_TRUE(dropped.accepted);
            EXPECT_EQ(dropped.action, Qt::CopyAction);

            EXPECT_EQ(InText(), kList);
            EXPECT_EQ(OutText(), kRoutes);
            EXPECT_EQ(form->windowTitle(), Caption(name));
            EXPECT_EQ(form->SourceFileName, Named(name));
            EXPECT_EQ(form->OpenDialog->fileName, InFolder(name)) << "the name the next Open offers";
            EXPECT_TRUE(SaveEnabled());
            EXPECT_EQ(QApplication::focusWidget(), form->OutBox);
            // Save was enabled exactly once, under the wait cursor, and no override cursor is left
            // afterwards.
            EXPECT_EQ(whileConverting, std::vector<Qt::CursorShape>({Qt::WaitCursor}));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
    // Across all twelve drops (six places, with and without text) no error box and no dialog
    // appeared.
    EXPECT_TRUE(errors.boxes.empty());
    EXPECT_TRUE(dialogs.shown.empty()) << "a drop shows no dialog";
}

TEST_F(FileDropTest, TheNextOpenOffersTheDroppedFileAndSaveProposesItsName)
{
    Write("tour.txt", kList);
    const auto data = FilesDrag({InFolder("tour.txt")});
    // The list is opened by dropping it, so the following Open and Save As start from the dropped
    // file.
    WindowDrag(*form, *data).DropOn(*form->OutBox->viewport());

    // The Open dialog is cancelled, so the test sees only the name it offers and a Save state that
    // stays unchanged.
    dialogs.confirm = false;
    form->FileOpenItem->trigger();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered.back(), InFolder("tour.txt"));
    EXPECT_TRUE(SaveEnabled()) << "a cancelled Open keeps the dropped list's routes";

    form->FileSaveAsItem->trigger();
    EXPECT_EQ(dialogs.offered.back(), QStringLiteral("tour"));
}

TEST_F(FileDropTest, AFileThatCannotBeReadGivesTheErrorBoxAndTheStateOfAFailedOpen)
{
    Write("da.txt", kList);
    const auto first = FilesDrag({InFolder("da.txt")});
    // A first successful drop fills OutBox with kRoutes, so the failing drop that follows shows
    // which parts of that state it keeps.
    WindowDrag(*form, *first).DropOn(*form->InBox->viewport());
    // Focus moves to InBox, so the test can see that a failed open leaves the focus there instead
    // of moving it to OutBox as a successful drop does.
    form->InBox->setFocus();

    // fehlt.txt is never written, so this drop names a file that does not exist.
    const auto missing = FilesDrag({InFolder("fehlt.txt")});
    WindowDrag(*form, *missing).DropOn(*form->MainMenu);

    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].message,
              "Datei " + QString::fromStdString(Named("fehlt.txt")) + " kann nicht geöffnet werden.");
    EXPECT_EQ(errors.boxes[0].caption, QStringLiteral("Kerbo Waypoint Konverter"));
    EXPECT_EQ(form->windowTitle(), Caption("fehlt.txt"));
    EXPECT_EQ(form->SourceFileName, Named("fehlt.txt"));
    EXPECT_EQ(form->OpenDialog->fileName, InFolder("fehlt.txt"));
    EXPECT_EQ(InText(), "");
    EXPECT_EQ(OutText(), kRoutes) << "the routes of the earlier list stay";
    EXPECT_FALSE(SaveEnabled()) << "grey although OutBox holds lines";
    EXPECT_EQ(QApplication::focusWidget(), form->InBox);
}

TEST_F(FileDropTest, OfSeveralFilesTheFirstThatIsNoFolderOpens)
{
    Write("eins.txt", kList);
    Write("zwei.txt", "h\r\n1,0\t2,0\r\n");
    QDir(folder.path()).mkdir(QStringLiteral("ordner"));
    // The folder comes first and must be skipped. eins.txt opens, and zwei.txt, which has
    // different content, is ignored; the kRoutes check shows this.
    const auto data = FilesDrag({InFolder("ordner"), InFolder("eins.txt"), InFolder("zwei.txt")});
    WindowDrag(*form, *data).DropOn(*form->StatusLine);
    EXPECT_EQ(form->windowTitle(), Caption("eins.txt"));
    EXPECT_EQ(OutText(), kRoutes);
    EXPECT_TRUE(errors.boxes.empty());
}

TEST_F(FileDropTest, DragsWithoutAFileToOpenAreRefused)
{
    QDir(folder.path()).mkdir(QStringLiteral("ordner"));
    Write("liste.txt", kList);
    // Each row pairs a drag with the actions its source allows. textAreasTakeIt marks a drag that
    // the panes may accept as an edit, so that row is not checked over the panes.
    const struct {
        const char* name;
        std::unique_ptr<QMimeData> data;
        Qt::DropActions offered;
        bool textAreasTakeIt;
    } table[] = {
        {"a folder", FilesDrag({InFolder("ordner")}, true), Qt::CopyAction | Qt::MoveAction, false},
        {"an address on the web",
         AddressDrag(QStringLiteral("https://example.org/tour.txt")),
         Qt::CopyAction,
         false},
        // Accepted as a move, the file manager would delete the file.
        {"a file offered only to be moved", FilesDrag({InFolder("liste.txt")}), Qt::MoveAction, false},
        {"text", TextDrag(QStringLiteral("48,1\t11,2")), Qt::CopyAction | Qt::MoveAction, true},
    };
    const QString startCaption = form->windowTitle();
    for (const auto& row : table) {
        for (QWidget* place : {static_cast<QWidget*>(form->MainMenu),
                               static_cast<QWidget*>(form->StatusLine),
                               form->InBox->viewport(),
                               form->OutBox->viewport()}) {
            // A viewport's parent is its TextArea, so only the two pane viewports are skipped, and
            // only for the text row; the menu bar and the status line must still refuse text.
            if (row.textAreasTakeIt && place->parentWidget() != nullptr &&
                qobject_cast<TextArea*>(place->parentWidget()) != nullptr)
                continue;
            SCOPED_TRACE(std::string(row.name) + " over " +
                         place->parentWidget()->objectName().toStdString() + "/" +
                         place->objectName().toStdString());
            // The third argument is the set of actions the source allows. With MoveAction alone
            // there is no copy for the window to accept.
            WindowDrag drag(*form, *row.data, row.offered);
            EXPECT_FALSE(drag.Over(*place).accepted) << "no copy cursor";
            EXPECT_FALSE(drag.Drop(drag.PointOf(*place)).accepted);
        }
    }
    // After every refused drag nothing has changed: caption, names and texts are as at the start,
    // and the file that was offered for moving still exists.
    EXPECT_EQ(form->windowTitle(), startCaption);
    EXPECT_TRUE(form->SourceFileName.empty());
    EXPECT_TRUE(form->OpenDialog->fileName.isEmpty());
    EXPECT_EQ(InText(), "");
    EXPECT_EQ(OutText(), "");
    EXPECT_TRUE(QFile::exists(InFolder("liste.txt")));
    EXPECT_TRUE(errors.boxes.empty());
}

TEST_F(FileDropTest, TextDroppedIntoATextAreaIsInsertedAsAnEdit)
{
    const struct {
        const char* name;
        TextArea* area;
        // A reference to the line list that holds the row's pane text.
        TextAreaLineList& lines;
    } table[] = {{"OutBox", form->OutBox, *form->OutBoxLines}, {"InBox", form->InBox, *form->InBoxLines}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto text = TextDrag(QString::fromUtf8("48,1\t11,2 \u00b0\u0141"));
        const WindowDrag::Answer dropped = WindowDrag(*form, *text).DropOn(*row.area->viewport());
        EXPECT_TRUE(dropped.accepted);
        // The last dropped character comes back as '?'.
        EXPECT_EQ(row.lines.GetText(), "48,1\t11,2 \xB0?") << "as Save writes it";
    }
    EXPECT_TRUE(SaveEnabled()) << "an edit of OutBox like any other";
    // Undo takes back only OutBox's dropped text. That empties OutBox and greys Save again, and
    // since the drop was an edit, no source name was ever set.
    form->OutBox->undo();
    EXPECT_EQ(OutText(), "");
    EXPECT_FALSE(SaveEnabled());
    EXPECT_TRUE(form->SourceFileName.empty());
}

TEST_F(FileDropTest, AfterADropTheWindowIsActiveAndOutBoxHasTheKeyboard)
{
    Write("liste.txt", kList);
    // Another top-level window is made active first, so the check that follows shows that the drop
    // itself activates the form.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    const auto data = FilesDrag({InFolder("liste.txt")});
    WindowDrag(*form, *data).DropOn(*form->InBox->viewport());

    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->OutBox);
    EXPECT_EQ(OutText(), kRoutes);
}

TEST_F(FileDropTest, AFileDragKeepsTheCopyCursorFromThePaneToTheMenuBar)
{
    Write("liste.txt", kList);
    const auto data = FilesDrag({InFolder("liste.txt")}, true);
    WindowDrag drag(*form, *data);
    // The path crosses both panes, the menu bar and the splitter. Each must keep the copy action,
    // and because the drag also carries text, the panes must not treat it as a text drop.
    for (QWidget* widget : {static_cast<QWidget*>(form->OutBox->viewport()),
                            static_cast<QWidget*>(form->MainMenu),
                            static_cast<QWidget*>(form->InBox->viewport()),
                            static_cast<QWidget*>(form->Splitter1)}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        const WindowDrag::Answer over = drag.Over(*widget);
        EXPECT_TRUE(over.accepted);
        EXPECT_EQ(over.action, Qt::CopyAction);
    }
    EXPECT_EQ(InText(), "") << "nothing is inserted while dragging";
}

} // namespace
} // namespace kerbo::ui::test
