/*
 * Two helpers for after a modal dialog closes: one makes the owner Qt's active window again, the
 * other repaints every visible child right away.
 */
#include "ui/ModalEnd.h"

#include <QApplication>
#include <QWidget>

namespace kerbo::ui {

void GiveBackActivation(QWidget& owner)
{
    if (owner.isActiveWindow())
        return;
    owner.activateWindow();
    QApplication::setActiveWindow(&owner);
}

void PaintWhole(QWidget& window)
{
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisible())
            widget->update();
    }
    window.repaint();
}

} // namespace kerbo::ui
