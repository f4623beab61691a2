/*
 * Starts a private Xvfb server for each VirtualDisplay and takes the display number it chose from
 * its standard output. ReadLine serves both that and the tests' probes, waiting for one whole line
 * within a deadline. The destructor terminates the server and waits up to ten seconds for it to
 * end.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>

namespace kerbo::ui::test {

QString ReadLine(QProcess& process, int milliseconds)
{
    // A single deadline covers every wait, so several partial reads together still end within
    // `milliseconds`.
    const QDeadlineTimer deadline(milliseconds);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return {};
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Xvfb names the display it found free on the descriptor it is given.
VirtualDisplay::VirtualDisplay()
{
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"),
                   QStringLiteral("1"),
                   QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"),
                   QStringLiteral("-screen"),
                   QStringLiteral("0"),
                   QStringLiteral("1024x768x24")});
    const QString number = ReadLine(server_, 30000);
    if (!number.isEmpty())
        name_ = u':' + number;
}

VirtualDisplay::~VirtualDisplay()
{
    server_.terminate();
    server_.waitForFinished(10000);
}

} // namespace kerbo::ui::test
