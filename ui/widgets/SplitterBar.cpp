/*
 * A drag runs press, moves, release. The press records the start in drag_, grabs the keyboard and
 * shows the pattern line. Each move recomputes the proposed height and moves the line; release
 * hands it to the PaneStack, and Esc drops it unapplied.
 */
#include "ui/widgets/SplitterBar.h"

#include "ui/widgets/PaneStack.h"
#include "ui/widgets/SplitterRule.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kerbo::ui {

namespace {

// The drag line: the bar's size in a checkered pattern over what lies beneath.
class PatternLine final : public QWidget {
public:
    explicit PatternLine(QWidget* parent) : QWidget(parent)
    {
        // The line lies under the cursor while dragging; letting mouse events through keeps them
        // reaching the bar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("SplitterDragLine"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};

} // namespace

SplitterBar::SplitterBar(PaneStack& stack)
    : QWidget(stack.Client()),
      stack_(stack),
      line_(new PatternLine(stack.Client()))
{
    setCursor(Qt::SplitVCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

int SplitterBar::ProposedHeight() const
{
    return drag_ ? drag_->proposed : stack_.UpperHeight();
}

void SplitterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    // A press of another button, or any press while a drag runs, changes nothing.
    if (event->button() != Qt::LeftButton || drag_)
        return;
    const int globalY = event->globalPosition().toPoint().y();
    drag_ = Drag{globalY, stack_.UpperHeight(), stack_.UpperHeight()};
    // Esc must reach the bar, which never holds the focus.
    grabKeyboard();
    line_->setGeometry(0, drag_->proposed, stack_.Client()->width(), PaneStack::kBarHeight);
    line_->raise();
    line_->show();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_)
        Follow(event->globalPosition().toPoint().y());
}

void SplitterBar::Follow(int globalY)
{
    // Start 200, pointer up 185: 15 is raised to 30, which snaps to 0. With a viewport 400 high
    // the limit is 361, so a drag of 300 down gives 361.
    drag_->proposed = SplitterHeight(drag_->startHeight,
                                     globalY - drag_->startGlobalY,
                                     stack_.MaxUpperHeight(),
                                     PaneStack::kMinPaneHeight);
    line_->move(0, drag_->proposed);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_ || event->button() != Qt::LeftButton)
        return;
    // The release position counts too, even if no move event came for it.
    Follow(event->globalPosition().toPoint().y());
    const int height = drag_->proposed;
    // The drag ends before the stack changes: the line is hidden and the keyboard released first.
    EndDrag();
    stack_.SetUpperHeight(height);
}

void SplitterBar::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels only during a drag; the upper pane keeps its height and every other key goes on
    // as usual.
    if (drag_ && event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplitterBar::EndDrag()
{
    drag_.reset();
    line_->hide();
    releaseKeyboard();
}

} // namespace kerbo::ui
