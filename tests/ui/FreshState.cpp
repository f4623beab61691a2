#include "FreshState.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QTest>
#include <QWidget>

namespace kerbo::ui::test {

void ForgetFileDialogs()
{
    // Qt remembers the folder the last dialog showed, for the next one that
    // is given none; it can be changed only through a dialog.
    QFileDialog forget;
    forget.setDirectory(QString());
}

void ReleaseInput(QWidget& window)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (QTestPrivate::qtestMouseButtons.testFlag(button))
            QTest::mouseRelease(&window, button);
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();
}

void RestPointer()
{
    QCursor::setPos(kRestingPoint);
    QCoreApplication::processEvents();
}

} // namespace kerbo::ui::test
