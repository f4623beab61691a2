/*
 * Shows failures in a modal critical message box, and turns exceptions from handlers into such
 * boxes. RunGuarded and ShowStartupFailure both build the message with WithFinalDot and hand it to
 * an ErrorDisplay, whose message-box version hands activation back to the window that was active
 * before.
 */
#include "ui/ErrorDisplay.h"

#include "ui/ModalEnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kerbo::ui {

void MessageBoxDisplay::Show(const QString& caption, const QString& message)
{
    // Held as a QPointer: if the window is destroyed while the box's loop runs, it becomes null
    // and activation is not handed back.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (owner)
        GiveBackActivation(*owner);
}

std::string WithFinalDot(std::string message)
{
    // Example: "Datei fehlt" ends in 't' (0x74 above 0x2E) and gains a dot; "fertig!" ends in '!'
    // (0x21) and keeps none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

QString BoxCaption()
{
    return QCoreApplication::applicationName().left(255);
}

void RunGuarded(ErrorDisplay& display, const std::function<void()>& handler)
{
    std::string message;
    try {
        handler();
        return;
    } catch (...) {
        message = WithFinalDot(Describe(std::current_exception()).message);
    }
    // Shown outside the catch block, so the exception is released before the
    // box runs its own event loop.
    display.Show(BoxCaption(), QString::fromStdString(message));
}

void ShowStartupFailure(ErrorDisplay& display, const Failure& failure)
{
    display.Show(QStringLiteral("Anwendungsfehler"),
                 QString::fromStdString(failure.kind + ": " + WithFinalDot(failure.message)));
}

} // namespace kerbo::ui
