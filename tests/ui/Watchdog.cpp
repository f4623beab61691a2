#include "Watchdog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <string>

namespace kerbo::ui::test {

namespace {

std::string Describe(const QWidget& widget)
{
    std::string name = widget.metaObject()->className();
    // Appended piece by piece: GCC 12 at -O3 takes " " + std::string for an
    // overlapping copy (-Wrestrict).
    if (!widget.objectName().isEmpty() && widget.objectName() != QLatin1String(name.c_str())) {
        name += ' ';
        name += widget.objectName().toStdString();
    }
    if (!widget.windowTitle().isEmpty()) {
        name += " \"";
        name += widget.windowTitle().toStdString();
        name += '"';
    }
    return name;
}

QWidget* OpenOne()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activePopupWidget();
}

// Rejecting ends a dialog's own event loop; hiding covers one that ignores it.
void Close(QWidget& widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    else
        widget.close();
    if (widget.isVisible())
        widget.hide();
}

} // namespace

ModalWatchdog::ModalWatchdog()
{
    timer_.setInterval(std::chrono::milliseconds(50));
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

void ModalWatchdog::Look()
{
    QWidget* open = OpenOne();
    if (open != seen_) {
        seen_ = open;
        since_.start();
        return;
    }
    if (open == nullptr || since_.elapsed() < limit_.count())
        return;
    ADD_FAILURE() << Describe(*open) << " stayed open for " << limit_.count() << " ms and was closed";
    Close(*open);
    seen_ = nullptr;
}

void ModalWatchdog::CloseLeftovers()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << Describe(*modal) << " was left open by the test";
        Close(*modal);
    }
    // An open menu is no fault of its own: a failing check may end a test
    // before the step that closes it.
    while (QWidget* popup = QApplication::activePopupWidget())
        Close(*popup);
}

} // namespace kerbo::ui::test
