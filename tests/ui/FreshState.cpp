#include "FreshState.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QSettings>
#include <QTest>
#include <QWidget>

namespace kerbo::ui::test {

void ForgetFileDialogs()
{
    // Every file dialog writes its group when it goes, so without the group
    // no dialog has changed anything since the last time.
    const QString file = QStringLiteral("QtProject");
    if (!QSettings(QSettings::UserScope, file).childGroups().contains(QStringLiteral("FileDialog")))
        return;
    {
        // The remembered folder is changed only through a dialog.
        QFileDialog forget;
        forget.setDirectory(QString());
    }
    QSettings(QSettings::UserScope, file).remove(QStringLiteral("FileDialog"));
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
