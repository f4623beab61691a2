// Open shows the wait cursor while it loads and converts, and only then.
#include "Bytes.h"
#include "Fixture.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

// The override cursor's shape now; Qt::ArrowCursor stands for none.
Qt::CursorShape Override()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

class WaitCursorTest : public MainFormTest {
protected:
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
