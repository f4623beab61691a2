// While the menu bar holds the keyboard, its lit title shows it.
#include "Fixture.h"

#include "ui/widgets/MenuStyle.h"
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

    // The title "&Datei" as the bar shows it. Each style lights it in its own
    // way (Fusion in the highlight colour, Windows' style hot or pushed): lit
    // is anything but its idle look.
    QImage Title() const
    {
        const QRect title = form->MainMenu->actionGeometry(form->FileMenu->menuAction());
        return form->MainMenu->grab(title).toImage();
    }
};

TEST_F(MenuBarKeyboardTest, AfterAltDAndEscTheTitleStaysHighlightedUntilTheBarLetsGo)
{
    const QImage idle = Title();
    Press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(form->FileMenu->isVisible());
    EXPECT_NE(Title(), idle) << "the open menu's title";

    Press(Qt::Key_Escape);
    ASSERT_FALSE(form->FileMenu->isVisible());
    ASSERT_TRUE(form->MainMenu->hasFocus()) << "the bar keeps the keyboard";
    EXPECT_NE(Title(), idle) << "the bar holds the keyboard: its title is lit";

    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->MainMenu->hasFocus());
    EXPECT_EQ(Title(), idle) << "the bar has let go";
}

TEST_F(MenuBarKeyboardTest, F10GivesTheBarTheKeyboardAndTakesItBackAsAltDoes)
{
    const QImage idle = Title();
    for (TextArea* area : {form->InBox, form->OutBox}) {
        SCOPED_TRACE(area->objectName().toStdString());
        area->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(area->hasFocus());

        Press(Qt::Key_F10);
        EXPECT_FALSE(form->FileMenu->isVisible()) << "the bar is lit, no menu dropped";
        EXPECT_TRUE(form->MainMenu->hasFocus()) << "the bar holds the keyboard";
        EXPECT_EQ(form->MainMenu->activeAction(), form->FileMenu->menuAction());
        EXPECT_NE(Title(), idle) << "its title is lit";

        Press(Qt::Key_F10);
        EXPECT_FALSE(form->MainMenu->hasFocus()) << "the second F10 lets go";
        EXPECT_TRUE(area->hasFocus()) << "the keyboard is back where it was";
        EXPECT_EQ(Title(), idle);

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

// Fusion lights no title under the pointer, and the program's style keeps
// it so: only the keyboard lights it. (Windows' own style lights a title
// under the pointer, as Windows does.)
TEST_F(MenuBarKeyboardTest, OverFusionThePointerOverTheBarLightsNothing)
{
    MenuStyle fusion(QStringLiteral("Fusion"));
    form->MainMenu->setStyle(&fusion);
    const QImage idle = Title();
    QTest::mouseMove(form->MainMenu, form->MainMenu->actionGeometry(form->FileMenu->menuAction()).center());
    EXPECT_EQ(Title(), idle);
    form->MainMenu->setStyle(nullptr);
}

} // namespace
} // namespace kerbo::ui::test
