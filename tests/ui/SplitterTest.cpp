// Dragging the bar between the panes, and resizing the window.
#include "Fixture.h"

#include "ui/widgets/GroupBox.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/PaneStack.h"
#include "ui/widgets/SplitterBar.h"
#include "ui/widgets/SplitterRule.h"

#include <QScrollBar>

namespace kerbo::ui::test {
namespace {

// `start` is the upper pane's height before the drag, `moved` the drag distance, `max` the upper
// limit, and `height` the expected result.
struct RuleCase {
    int start;
    int moved;
    int max;
    int height;
};

// With 225 as the start, a drag of -194 leaves 31, which is kept, while -195 leaves 30, which
// snaps to 0. A drag of 137 reaches exactly 362. In the last case 100 is clamped to 20, which is
// below 31, so it snaps shut.
TEST(SplitterHeightTest, KeepsTheLimitsAndSnapsShutAtTheMinimum)
{
    const RuleCase cases[] = {
        {225, 0, 362, 225},
        {225, -100, 362, 125},
        {225, -194, 362, 31},
        {225, -195, 362, 0},
        {225, -500, 362, 0},
        {225, 137, 362, 362},
        {225, 136, 362, 361},
        {225, 900, 362, 362},
        {0, 30, 362, 0},
        {0, 31, 362, 31},
        {0, -10, 362, 0},
        {100, 0, 20, 0}, // a window too low for both panes: the upper limit wins and snaps
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.moved << " " << c.max);
        EXPECT_EQ(SplitterHeight(c.start, c.moved, c.max), c.height);
    }
}

class SplitterTest : public MainFormTest {
protected:
    // This point lies inside the 9-pixel bar, and every move and release is measured from it.
    const QPoint grip{100, 4};

    void Press() { QTest::mousePress(form->Splitter1, Qt::LeftButton, {}, grip); }
    void MoveBy(int dy) { QTest::mouseMove(form->Splitter1, grip + QPoint(0, dy)); }
    void ReleaseAt(int dy) { QTest::mouseRelease(form->Splitter1, Qt::LeftButton, {}, grip + QPoint(0, dy)); }
    // Pressing, moving once and releasing at the same offset completes one drag.
    void Drag(int dy)
    {
        Press();
        MoveBy(dy);
        ReleaseAt(dy);
    }
    int Upper() const { return form->Panel1->height(); }
    int Lower() const { return form->Panel2->height(); }
};

TEST_F(SplitterTest, IsAFlatNinePixelBarWithTheVerticalSplitCursor)
{
    EXPECT_EQ(form->Splitter1->height(), 9);
    EXPECT_EQ(form->Splitter1->cursor().shape(), Qt::SplitVCursor);
    EXPECT_EQ(form->Splitter1->focusPolicy(), Qt::NoFocus);
}

TEST_F(SplitterTest, ReleasingGivesTheUpperPaneItsNewHeightAndTheLowerOneTheRest)
{
    const struct {
        int moved;
        int upper;
    } cases[] = {{-100, 125}, {50, 175}, {-144, 31}, {0, 31}, {-1, 0}, {30, 0}, {31, 31}, {1000, 362}};
    // Each drag starts where the one before left the bar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        Drag(c.moved);
        EXPECT_EQ(Upper(), c.upper);
        EXPECT_EQ(form->Splitter1->geometry().top(), c.upper);
        EXPECT_EQ(form->Panel2->geometry().top(), c.upper + 9);
        // The pane area is 401 pixels high: upper pane, 9-pixel bar, then the lower pane.
        EXPECT_EQ(Lower(), 401 - 9 - c.upper);
    }
    // The lowest place of the bar leaves the lower pane 30 pixels.
    EXPECT_EQ(Lower(), 30);
}

TEST_F(SplitterTest, DuringTheDragOnlyTheLineMoves)
{
    Press();
    MoveBy(-100);
    EXPECT_TRUE(form->Splitter1->Dragging());
    EXPECT_EQ(Upper(), 225);
    EXPECT_TRUE(form->Splitter1->DragLine().isVisible());
    // The line is 225 - 100 = 125 from the top. Panes keep their heights until release.
    EXPECT_EQ(form->Splitter1->DragLine().geometry(), QRect(0, 125, 799, 9));
    // Offsets are measured from `grip`, not from the last move: -300 would give -75, which is
    // clamped to 0. Later, 500 gives 725, which is clamped to 362.
    MoveBy(-300);
    EXPECT_EQ(form->Splitter1->DragLine().geometry().top(), 0);
    MoveBy(500);
    EXPECT_EQ(form->Splitter1->DragLine().geometry().top(), 362);
    ReleaseAt(500);
    EXPECT_FALSE(form->Splitter1->DragLine().isVisible());
    EXPECT_EQ(Upper(), 362);
}

TEST_F(SplitterTest, EscCancelsTheDrag)
{
    Press();
    MoveBy(-100);
    QTest::keyClick(form->Splitter1, Qt::Key_Escape);
    EXPECT_FALSE(form->Splitter1->Dragging());
    EXPECT_FALSE(form->Splitter1->DragLine().isVisible());
    MoveBy(-150);
    ReleaseAt(-150);
    EXPECT_EQ(Upper(), 225);
    // The following move and release do nothing: 401 - 9 - 225 = 167.
    EXPECT_EQ(Lower(), 167);
}

TEST_F(SplitterTest, OtherButtonsDoNotDrag)
{
    // Neither button starts a drag, and releasing 100 pixels higher leaves the panes alone.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(form->Splitter1, button, {}, grip);
        EXPECT_FALSE(form->Splitter1->Dragging());
        QTest::mouseRelease(form->Splitter1, button, {}, grip + QPoint(0, -100));
        EXPECT_EQ(Upper(), 225);
    }
}

TEST_F(SplitterTest, ResizingChangesOnlyTheLowerPaneAndScrollsWhenTooLow)
{
    const struct {
        int client;
        int lower;
        bool scrolls;
    } cases[] = {
        {600, 600 - 23 - 234, false},
        {424, 167, false},
        {300, 300 - 23 - 234, false},
        {257, 0, false}, // exactly the upper pane, the bar and the status line
        {256, 0, true},
        {150, 0, true},
        {424, 167, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        ResizeClient(c.client);
        EXPECT_EQ(form->centralWidget()->height() + form->StatusLine->height(), c.client);
        EXPECT_EQ(Upper(), 225);
        EXPECT_EQ(Lower(), c.lower);
        EXPECT_EQ(form->StatusLine->height(), 23);
        EXPECT_EQ(form->Panes().verticalScrollBar()->isVisible(), c.scrolls);
        // When the scroll bar shows, the panes narrow to the viewport's width.
        EXPECT_EQ(form->Panel1->width(), form->Panes().viewport()->width());
    }
}

TEST_F(SplitterTest, TheUpperLimitFollowsTheWindowHeight)
{
    ResizeClient(500);
    Drag(1000);
    // 62 is the 23-pixel status line, the 9-pixel bar and the 30 pixels the lower pane keeps. At
    // the default client height of 424 this gives the 362 limit.
    EXPECT_EQ(Upper(), 500 - 62);
    EXPECT_EQ(Lower(), 30);
}

TEST_F(SplitterTest, AfterCollapsingTheBarLiesAtTheTopAndDraggingDownReopens)
{
    // 225 - 220 = 5 is below the 31 minimum, so the upper pane shuts.
    Drag(-220);
    EXPECT_EQ(Upper(), 0);
    EXPECT_EQ(form->Splitter1->geometry().top(), 0);
    // The drag starts from the bar at the top, so 60 reopens the pane to exactly 60.
    Drag(60);
    EXPECT_EQ(Upper(), 60);
}

} // namespace
} // namespace kerbo::ui::test
