/*
 * A raised one-pixel panel that sets its single content to the frame's contents rectangle when
 * given and on every resize.
 */
#include "ui/widgets/Panel.h"

namespace kerbo::ui {

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Panel::SetContent(QWidget* content)
{
    content_ = content;
    // A null content is accepted and leaves nothing to place.
    if (content_ != nullptr)
        content_->setGeometry(contentsRect());
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (content_ != nullptr)
        content_->setGeometry(contentsRect());
}

} // namespace kerbo::ui
