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

} // namespace kerbo::ui
