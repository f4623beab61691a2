#pragma once

#include <QProcess>
#include <QString>

namespace kerbo::ui::test {

// One line of `process`'s standard output, without its line break; empty
// once the process has said nothing for `milliseconds`, or has ended.
QString ReadLine(QProcess& process, int milliseconds);

// An X server of the test's own, gone with it.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty where the server did not start.
    const QString& Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

} // namespace kerbo::ui::test
