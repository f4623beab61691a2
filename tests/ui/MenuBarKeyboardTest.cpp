// While the menu bar holds the keyboard, its highlighted title shows it.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QImage>
#include <QMenu>

namespace kerbo::ui::test {
namespace {

class MenuBarKeyboardTest : public MainFormTest {
protected:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr)
            target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : static_cast<QWidget*>(form.get()), key, modifiers);
    }

    // How many pixels of the title "&Datei" are painted in the highlight colour.
    int HighlightedPixelsOfTheTitle() const
    {
        const QImage bar = form->MainMenu->grab().toImage();
        const QRect title = form->MainMenu->actionGeometry(form->FileMenu->menuAction());
        const QRgb highlight = form->MainMenu->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        int count = 0;
        for (int y = title.top(); y <= title.bottom(); ++y) {
            for (int x = title.left(); x <= title.right(); ++x)
                count += (bar.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(MenuBarKeyboardTest, AfterAltDAndEscTheTitleStaysHighlightedUntilTheBarLetsGo)
{
    const int unlit = HighlightedPixelsOfTheTitle();
    Press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(form->FileMenu->isVisible());
    const int open = HighlightedPixelsOfTheTitle();
    EXPECT_GT(open, unlit) << "the open menu's title";

    Press(Qt::Key_Escape);
    ASSERT_FALSE(form->FileMenu->isVisible());
    ASSERT_TRUE(form->MainMenu->hasFocus()) << "the bar keeps the keyboard";
    EXPECT_GT(HighlightedPixelsOfTheTitle(), unlit) << "the bar holds the keyboard: its title is lit";

    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->MainMenu->hasFocus());
    EXPECT_EQ(HighlightedPixelsOfTheTitle(), unlit) << "the bar has let go";
}

TEST_F(MenuBarKeyboardTest, F10GivesTheBarTheKeyboardAndTakesItBackAsAltDoes)
{
    const int unlit = HighlightedPixelsOfTheTitle();
    for (TextArea* area : {form->InBox, form->OutBox}) {
        SCOPED_TRACE(area->objectName().toStdString());
        area->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(area->hasFocus());

        Press(Qt::Key_F10);
        EXPECT_FALSE(form->FileMenu->isVisible()) << "the bar is lit, no menu dropped";
        EXPECT_TRUE(form->MainMenu->hasFocus()) << "the bar holds the keyboard";
        EXPECT_EQ(form->MainMenu->activeAction(), form->FileMenu->menuAction());
        EXPECT_GT(HighlightedPixelsOfTheTitle(), unlit) << "its title is lit";

        Press(Qt::Key_F10);
        EXPECT_FALSE(form->MainMenu->hasFocus()) << "the second F10 lets go";
        EXPECT_TRUE(area->hasFocus()) << "the keyboard is back where it was";
        EXPECT_EQ(HighlightedPixelsOfTheTitle(), unlit);

        // From the lit bar, Down opens the menu and Esc closes it again.
        Press(Qt::Key_F10);
        Press(Qt::Key_Down);
        EXPECT_TRUE(form->FileMenu->isVisible());
        Press(Qt::Key_Escape);
        EXPECT_FALSE(form->FileMenu->isVisible());
        Press(Qt::Key_Escape);
        EXPECT_TRUE(area->hasFocus());
    }
}

TEST_F(MenuBarKeyboardTest, ThePointerOverTheBarLightsNothing)
{
    const int unlit = HighlightedPixelsOfTheTitle();
    QTest::mouseMove(form->MainMenu, form->MainMenu->actionGeometry(form->FileMenu->menuAction()).center());
    EXPECT_EQ(HighlightedPixelsOfTheTitle(), unlit);
}

} // namespace
} // namespace kerbo::ui::test
