#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kerbo::ui::test {

// One drag over a top-level window, told to it as Qt's platform plugins
// tell it: an enter when the drag comes into the window, a move at every
// step (accepted from the start with the action the last step accepted),
// then the drop or a leave. Qt's window routes each to the widget below the
// point, as it does a real drag.
class WindowDrag {
public:
    struct Answer {
        bool accepted;
        Qt::DropAction action;
    };

    WindowDrag(QWidget& window, QMimeData& data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
        : window_(window.windowHandle()),
          data_(data),
          offered_(offered)
    {
    }
    ~WindowDrag()
    {
        if (inside_ && window_) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window_, &leave);
        }
    }
    WindowDrag(const WindowDrag&) = delete;
    WindowDrag& operator=(const WindowDrag&) = delete;

    // Moves the drag to the centre of `widget`, a widget of the window.
    Answer Over(const QWidget& widget) { return Over(PointOf(widget)); }

    Answer Over(QPoint point)
    {
        if (!inside_) {
            inside_ = true;
            last_ = Qt::IgnoreAction;
            QDragEnterEvent enter(point, offered_, &data_, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window_, &enter);
        }
        QDragMoveEvent move(point, offered_, &data_, Qt::LeftButton, Qt::NoModifier);
        if (last_ != Qt::IgnoreAction && (offered_ & last_)) {
            move.setDropAction(last_);
            move.accept();
        }
        QCoreApplication::sendEvent(window_, &move);
        last_ = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        return {move.isAccepted(), last_};
    }

    // Drops where the drag is and lets the window take it up.
    Answer Drop(QPoint point)
    {
        inside_ = false;
        QDropEvent drop(point, offered_, &data_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &drop);
        const Answer answer{drop.isAccepted(), drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
        QCoreApplication::sendPostedEvents();
        return answer;
    }

    // Over `widget`, then dropped there: a whole drag and drop.
    Answer DropOn(const QWidget& widget)
    {
        Over(widget);
        return Drop(PointOf(widget));
    }

    QPoint PointOf(const QWidget& widget) const
    {
        const QWidget* top = widget.window();
        return widget.mapTo(top, widget.rect().center());
    }

private:
    QPointer<QWindow> window_;
    QMimeData& data_;
    Qt::DropActions offered_;
    bool inside_ = false;
    Qt::DropAction last_ = Qt::IgnoreAction;
};

} // namespace kerbo::ui::test
