// Open shows the wait cursor while it loads and converts, and only then.
#include "Bytes.h"
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kerbo::ui::test {
namespace {

// The override cursor's shape now; Qt::ArrowCursor stands for none.
Qt::CursorShape Override()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

class DialogOverTheWindow;

class WaitCursorTest : public MainFormTest {
protected:
    // A window of its own whose Open shows `over` and chooses a short list.
    void ShowWindowUnder(DialogOverTheWindow& over);
    void Open(const QString& name)
    {
        dialogs.confirm = true;
        dialogs.chosen = folder.filePath(name);
        form->FileOpenItem->trigger();
    }
    QTemporaryDir folder;
};

TEST_F(WaitCursorTest, ConvertingRunsUnderTheWaitCursorAndItGoesAfterwards)
{
    testing::WriteBytes(QFile::encodeName(folder.filePath(QStringLiteral("liste.txt"))).toStdString(),
                        "Breite\tL\xE4nge\r\n48,1\t11,2\r\n");
    std::vector<Qt::CursorShape> whileConverting;
    QObject::connect(form->FileSaveAsItem, &QAction::changed, form.get(), [&] {
        if (form->FileSaveAsItem->isEnabled())
            whileConverting.push_back(Override());
    });
    Open(QStringLiteral("liste.txt"));
    EXPECT_EQ(whileConverting, std::vector<Qt::CursorShape>({Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Notes each paint of the watched widgets: the cursor then, and whether the
// text areas held their lists.
class Paints final : public QObject {
public:
    Paints(TMainForm& form, std::vector<QWidget*> watched) : form_(form)
    {
        for (QWidget* widget : watched)
            widget->installEventFilter(this);
    }
    struct Paint {
        QObject* widget;
        Qt::CursorShape cursor;
        bool filled;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back({watched, Override(), form_.InBox->length() > 0 && form_.OutBox->length() > 0});
        return false;
    }

private:
    TMainForm& form_;
};

TEST_F(WaitCursorTest, BothAreasArePaintedFilledBeforeTheWaitCursorGoes)
{
    testing::WriteBytes(QFile::encodeName(folder.filePath(QStringLiteral("liste.txt"))).toStdString(),
                        "Breite\tL\xE4nge\r\n48,1\t11,2\r\n");
    QCoreApplication::processEvents();
    Paints paints(*form, {form->InBox->viewport(), form->OutBox->viewport()});
    Open(QStringLiteral("liste.txt"));
    for (QWidget* area : {form->InBox->viewport(), form->OutBox->viewport()}) {
        const bool seen = std::any_of(paints.paints.begin(), paints.paints.end(), [area](const auto& paint) {
            return paint.widget == area && paint.filled && paint.cursor == Qt::WaitCursor;
        });
        EXPECT_TRUE(seen) << area->parent()->objectName().toStdString()
                          << " painted filled under the wait cursor";
    }
}

// Keeps a window of its own over the main window while "shown", as the
// file dialog is, and closes it before it returns.
class DialogOverTheWindow final : public FileDialogRunner {
public:
    bool Run(FileDialog& dialog, QWidget* owner) override
    {
        QWidget over(owner, Qt::Dialog);
        over.setGeometry(QRect(owner->mapToGlobal(QPoint(100, 100)), QSize(300, 200)));
        over.show();
        QCoreApplication::processEvents();
        over.hide();
        closed = true;
        if (onClose)
            onClose();
        dialog.fileName = chosen;
        return true;
    }
    bool ConfirmReplace(const QString&, QWidget*) override { return false; }
    QString chosen;
    bool closed = false;
    std::function<void()> onClose;
};

void WaitCursorTest::ShowWindowUnder(DialogOverTheWindow& over)
{
    testing::WriteBytes(QFile::encodeName(folder.filePath(QStringLiteral("liste.txt"))).toStdString(),
                        "Breite\tL\xE4nge\r\n48,1\t11,2\r\n");
    over.chosen = folder.filePath(QStringLiteral("liste.txt"));
    form = std::make_unique<TMainForm>(over, errors);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

TEST_F(WaitCursorTest, TheClosedDialogIsPaintedOverBeforeTheLoadStarts)
{
    DialogOverTheWindow over;
    ASSERT_NO_FATAL_FAILURE(ShowWindowUnder(over));
    QCoreApplication::processEvents();
    bool paintedBeforeTheLoad = false;
    bool loading = false;
    Paints paints(*form, {form.get(), form->centralWidget()});
    QObject::connect(form->InBox, &QsciScintillaBase::SCN_MODIFIED, form.get(), [&] {
        if (!loading)
            paintedBeforeTheLoad =
                std::any_of(paints.paints.begin(), paints.paints.end(), [](const auto& paint) {
                    return paint.cursor == Qt::WaitCursor;
                });
        loading = true;
    });
    form->FileOpenItem->trigger();
    ASSERT_TRUE(over.closed);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(paintedBeforeTheLoad) << "the window painted over the closed dialog";
    form.reset(); // before the dialogs it shows
}

// Notes every paint of a window and of each widget in it: which widget,
// which part of it.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget& window)
    {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    std::vector<std::pair<QWidget*, QRegion>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            paints.emplace_back(static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

TEST_F(WaitCursorTest, AfterTheDialogTheWholeWindowIsPaintedBeforeTheLoad)
{
    DialogOverTheWindow over;
    ASSERT_NO_FATAL_FAILURE(ShowWindowUnder(over));
    form->InBoxLines->SetText("alt\r\n");
    QCoreApplication::processEvents();
    PaintLog log(*form);
    std::size_t closedAt = 0;
    over.onClose = [&] { closedAt = log.paints.size(); };
    // The open empties InBox before it reads a byte of the list.
    std::vector<std::pair<QWidget*, QRegion>> beforeTheLoad;
    bool loading = false;
    QObject::connect(form->InBox, &QsciScintillaBase::SCN_MODIFIED, form.get(), [&] {
        if (!loading)
            beforeTheLoad.assign(log.paints.begin() + static_cast<std::ptrdiff_t>(closedAt),
                                 log.paints.end());
        loading = true;
    });
    form->FileOpenItem->trigger();
    ASSERT_TRUE(over.closed);
    ASSERT_TRUE(loading);
    // Every pixel of the window, by whichever widget shows it; the text of
    // both areas by the areas themselves.
    QRegion window;
    for (const auto& paint : beforeTheLoad)
        window += paint.second.translated(paint.first->mapTo(form.get(), QPoint()));
    EXPECT_EQ(QRegion(form->rect()) - window, QRegion()) << "the whole window painted before the load";
    for (QWidget* area : {form->InBox->viewport(), form->OutBox->viewport()}) {
        SCOPED_TRACE(area->parent()->objectName().toStdString());
        QRegion painted;
        for (const auto& paint : beforeTheLoad) {
            if (paint.first == area)
                painted += paint.second;
        }
        EXPECT_EQ(QRegion(area->rect()) - painted, QRegion()) << "the area's text painted before the load";
    }
    form.reset(); // before the dialogs it shows
}

// Notes the cursor at the moment a box would show.
class CursorAtTheBox final : public ErrorDisplay {
public:
    void Show(const QString&, const QString&) override { shapes.push_back(Override()); }
    std::vector<Qt::CursorShape> shapes;
};

TEST_F(WaitCursorTest, TheWaitCursorGoesBeforeAFailureIsShownAndOnCancel)
{
    CursorAtTheBox display;
    form = std::make_unique<TMainForm>(dialogs, display);
    form->show();
    Open(QStringLiteral("fehlt.txt"));
    EXPECT_EQ(display.shapes, std::vector<Qt::CursorShape>({Qt::ArrowCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    dialogs.confirm = false;
    form->FileOpenItem->trigger();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    form.reset(); // before the display it reports to
}

} // namespace
} // namespace kerbo::ui::test
