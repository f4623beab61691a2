// Opening a large list in the real main window (offscreen): the time from
// choosing "Öffnen..." until both areas are filled and painted, and the peak
// memory of the process; beside it the same for the widget alone: two bare
// QScintilla editors given the waypoint text and the route text, ready as
// UTF-8, at once and painted. The ratio of the two is how much the window
// adds to what its widget costs anyway (goal: at most 1.5). One list size
// and one kind per process, so that each peak is its own:
//
//   bench_open [ROUNDS]         100,000 and 1,000,000 lines, window and
//                               widget in turn ROUNDS times (3): the median
//                               and range of each and of their ratio in each
//                               round
//   bench_open LINES            opens one generated list of LINES lines
//   bench_open LINES --bare     the two bare editors for the same list
//   bench_open LINES --hold     opens the list, then keeps the window open,
//                               answering whoever asks it, until its
//                               standard input ends
//
// QT_QPA_PLATFORM, when set, chooses the platform (bench/a11y-open.sh
// opens the window on a virtual display, for assistive technology).

#include "conversion/Cp1252.h"
#include "conversion/RouteStream.h"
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
#include <QVBoxLayout>
#include <QWidget>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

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

std::string MakeList(long lines)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digits(0, 9999999);
    std::string text = "Breite\tL\xE4nge\r\n";
    for (long i = 0; i < lines; ++i)
        text += std::to_string(47 + i % 8) + "," + std::to_string(digits(random)) + "\t" +
                std::to_string(6 + i % 9) + "," + std::to_string(digits(random)) + "\r\n";
    return text;
}

void WriteList(const std::string& path, long lines)
{
    const std::string text = MakeList(lines);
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

// The widget alone: what the window shows, made beforehand, handed to two
// bare editors at once.
int ShowBare(long lines)
{
    const std::string waypoints = MakeList(lines);
    kerbo::RouteStream stream;
    stream.Feed(waypoints);
    stream.End();
    const std::string in = kerbo::Cp1252ToUtf8(waypoints);
    const std::string out = kerbo::Cp1252ToUtf8(stream.Routes());

    QWidget window;
    auto* const layout = new QVBoxLayout(&window);
    auto* const inBox = new QsciScintilla(&window);
    auto* const outBox = new QsciScintilla(&window);
    for (QsciScintilla* box : {inBox, outBox}) {
        box->setUtf8(true);
        layout->addWidget(box);
    }
    window.resize(800, 600);
    window.show();
    QCoreApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    inBox->SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t{0}, in.c_str());
    outBox->SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t{0}, out.c_str());
    window.repaint();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    std::printf("%ld %.3f %ld %d\n",
                lines,
                seconds.count(),
                PeakKiB(),
                static_cast<int>(outBox->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) - 1);
    return 0;
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    long routes = 0;
};

Run RunOne(const char* lines, bool bare)
{
    QStringList arguments{QString::fromLatin1(lines)};
    if (bare)
        arguments << QStringLiteral("--bare");
    QProcess one;
    one.start(QCoreApplication::applicationFilePath(), arguments);
    one.waitForFinished(-1);
    long count = 0;
    Run run;
    std::sscanf(one.readAllStandardOutput().constData(),
                "%ld %lf %ld %ld",
                &count,
                &run.seconds,
                &run.peakKiB,
                &run.routes);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::string(argv[2]) == "--bare")
        return ShowBare(std::stol(argv[1]));
    if (argc == 3 && std::string(argv[2]) == "--hold")
        return OpenOne(std::stol(argv[1]), true);
    if (argc == 2 && std::string(argv[1]).size() > 2)
        return OpenOne(std::stol(argv[1]), false);
    const int rounds = argc == 2 ? std::max(1, std::atoi(argv[1])) : 3;

    std::printf("%10s %18s %18s %18s %13s %13s %10s\n",
                "Zeilen",
                "Fenster [s]",
                "Widget [s]",
                "Verhältnis",
                "Fenster [MiB]",
                "Widget [MiB]",
                "Routen");
    for (const char* lines : {"100000", "1000000"}) {
        std::vector<double> window, bare, ratios;
        long windowPeak = 0, barePeak = 0, routes = 0;
        for (int round = 0; round < rounds; ++round) {
            const Run w = RunOne(lines, false);
            const Run b = RunOne(lines, true);
            window.push_back(w.seconds);
            bare.push_back(b.seconds);
            ratios.push_back(w.seconds / b.seconds);
            windowPeak = std::max(windowPeak, w.peakKiB);
            barePeak = std::max(barePeak, b.peakKiB);
            routes = w.routes;
        }
        const auto range = [](const std::vector<double>& v) {
            char text[40];
            std::snprintf(text,
                          sizeof text,
                          "%.3f (%.2f-%.2f)",
                          Median(v),
                          *std::min_element(v.begin(), v.end()),
                          *std::max_element(v.begin(), v.end()));
            return std::string(text);
        };
        std::printf("%10s %18s %18s %18s %13ld %13ld %10ld\n",
                    lines,
                    range(window).c_str(),
                    range(bare).c_str(),
                    range(ratios).c_str(),
                    windowPeak / 1024,
                    barePeak / 1024,
                    routes);
    }
    return 0;
}
