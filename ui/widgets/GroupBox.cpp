/*
 * Draws a group box by hand and places its one content widget by hand. SetContent and every resize
 * set the child's geometry inside the frame. paintEvent draws the etched frame, then paints the
 * caption over the frame's top edge.
 */
#include "ui/widgets/GroupBox.h"

#include <QPainter>

#include <algorithm>

namespace kerbo::ui {

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GroupBox::SetContent(QWidget* content)
{
    content_ = content;
    PlaceContent();
}

void GroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    PlaceContent();
}

void GroupBox::PlaceContent()
{
    if (content_ == nullptr)
        return;
    // With kCaptionHeight 13 the content starts at y 15; in a box 200 by 100 it gets 196 by 83.
    const int top = kCaptionHeight + 2;
    content_->setGeometry(2, top, std::max(0, width() - 4), std::max(0, height() - top - 2));
}

void GroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame's top line runs through the caption's middle, at y 6.
    const int frameTop = kCaptionHeight / 2;
    const int w = width();
    const int h = height() - frameTop;
    // Etched: a light line offset by one pixel under a dark one.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, frameTop + 1, w - 2, h - 2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(0, frameTop, w - 2, h - 2);

    const QString caption = title();
    if (caption.isEmpty())
        return;
    // The caption's background is filled only up to the box's right edge, so a long caption never
    // paints past it.
    const int captionWidth =
        std::min(fontMetrics().horizontalAdvance(caption), std::max(0, w - kCaptionLeft));
    const QRect captionRect(kCaptionLeft, 0, captionWidth, kCaptionHeight);
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    // The text keeps its full width but is clipped to the filled rectangle, so a long caption is
    // cut off rather than squeezed or elided.
    painter.setClipRect(captionRect);
    painter.drawText(QRect(kCaptionLeft, 0, fontMetrics().horizontalAdvance(caption), kCaptionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     caption);
}

} // namespace kerbo::ui
