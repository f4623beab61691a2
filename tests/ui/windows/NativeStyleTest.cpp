// The window in Windows' own style, as the release ships it (styles/): its
// layout is the same as in Qt's, and its menu bar lights titles as Windows
// does.
#include "../Fixture.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>

namespace kerbo::ui::test {
namespace {

class NativeStyleTest : public MainFormTest {
protected:
    QImage Title() const
    {
        const QRect title = form->MainMenu->actionGeometry(form->FileMenu->menuAction());
        return form->MainMenu->grab(title).toImage();
    }
};

TEST_F(NativeStyleTest, TheWindowIsDrawnInWindowsOwnStyle)
{
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("windowsvista"));
}

// Windows draws the title of an open menu pushed, and the title of a bar
// that holds the keyboard after Esc hot, as under the pointer: not as if
// its menu were still open.
TEST_F(NativeStyleTest, TheTitleOfABarHoldingTheKeyboardIsNotDrawnOpen)
{
    const QImage idle = Title();
    QTest::keyClick(form->InBox, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(form->FileMenu->isVisible());
    const QImage open = Title();
    QTest::keyClick(form->FileMenu, Qt::Key_Escape);
    ASSERT_FALSE(form->FileMenu->isVisible());
    ASSERT_TRUE(form->MainMenu->hasFocus());
    const QImage held = Title();
    EXPECT_NE(held, idle);
    EXPECT_NE(held, open);
    QTest::keyClick(form->MainMenu, Qt::Key_Escape);
}

} // namespace
} // namespace kerbo::ui::test
