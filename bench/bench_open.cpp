// Opening a large list in the real main window (offscreen): the time from
// choosing "Öffnen..." until both areas are filled and painted, and the peak
// memory of the process. One list size per process, so that each peak is
// its own:
//
//   bench_open            runs 100,000 and 1,000,000 lines, prints a table
//   bench_open LINES      opens one generated list of LINES lines
//   bench_open LINES --hold
//                         then keeps the window open, answering whoever
//                         asks it, until its standard input ends
//
// QT_QPA_PLATFORM, when set, chooses the platform (bench/a11y-open.sh
// opens the window on a virtual display, for assistive technology).

#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using kerbo::ui::FileDialog;

class ChosenFile final : public kerbo::ui::FileDialogRunner {
public:
    explicit ChosenFile(QString path) : path_(std::move(path)) {}
    bool Run(FileDialog& dialog, QWidget*) override
    {
        dialog.fileName = path_;
        return true;
    }
    bool ConfirmReplace(const QString&, QWidget*) override { return true; }

private:
    QString path_;
};

class PrintedErrors final : public kerbo::ui::ErrorDisplay {
public:
    void Show(const QString&, const QString& message) override
    {
        std::fprintf(stderr, "Fehler: %s\n", message.toUtf8().constData());
    }
};

void WriteList(const std::string& path, long lines)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digits(0, 9999999);
    std::string text = "Breite\tL\xE4nge\r\n";
    for (long i = 0; i < lines; ++i)
        text += std::to_string(47 + i % 8) + "," + std::to_string(digits(random)) + "\t" +
                std::to_string(6 + i % 9) + "," + std::to_string(digits(random)) + "\r\n";
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

// Runs the window until standard input ends.
void HoldUntilInputEnds()
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
}

int OpenOne(long lines, bool hold)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("liste.txt"));
    WriteList(QFile::encodeName(path).toStdString(), lines);

    ChosenFile dialogs(path);
    PrintedErrors errors;
    kerbo::ui::TMainForm form(dialogs, errors);
    form.show();
    QCoreApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    form.FileOpenItem->trigger();
    form.repaint();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    std::printf(
        "%ld %.3f %ld %d\n", lines, seconds.count(), PeakKiB(), static_cast<int>(form.OutBoxLines->Count()));
    std::fflush(stdout);
    if (hold)
        HoldUntilInputEnds();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 2 || argc == 3)
        return OpenOne(std::stol(argv[1]), argc == 3 && std::string(argv[2]) == "--hold");

    std::printf("%10s %10s %12s %10s\n", "Zeilen", "Zeit [s]", "Spitze [MiB]", "Routen");
    for (const char* lines : {"100000", "1000000"}) {
        QProcess one;
        one.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(lines)});
        one.waitForFinished(-1);
        long count = 0, peak = 0, routes = 0;
        double seconds = 0;
        std::sscanf(
            one.readAllStandardOutput().constData(), "%ld %lf %ld %ld", &count, &seconds, &peak, &routes);
        std::printf("%10ld %10.3f %12ld %10ld\n", count, seconds, peak / 1024, routes);
    }
    return 0;
}
