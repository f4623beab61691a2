// Opening a large list in the real main window (offscreen): the time from
// choosing "Öffnen..." until both areas are filled and painted, and the peak
// memory of the process; beside it the same for the widget alone: two bare
// QScintilla editors given the waypoint text and the route text, ready as
// UTF-8, at once and painted. The ratio of the two is how much the window
// adds to what its widget costs anyway (goal: at most 1.5); against the
// lean widget (--lean below), the least its areas can cost, it is what the
// window itself adds. One list size and one kind per process, so that each
// peak is its own:
//
//   bench_open [ROUNDS]         100,000 and 1,000,000 lines, window, widget
//                               and lean widget in turn ROUNDS times (3):
//                               the median and range of each and of the
//                               window's ratio to each in each round
//   bench_open LINES            opens one generated list of LINES lines
//   bench_open LINES --bare     the two bare editors for the same list
//   bench_open LINES --lean     the same with the settings by which the
//                               window's areas spare QScintilla's own work
//                               without changing what they show: no copy
//                               of each inserted text for QScintilla's
//                               change signal and accessibility, no style
//                               byte beside each byte, no annotations
//   bench_open LINES --hold     opens the list, then keeps the window open,
//                               answering whoever asks it, until its
//                               standard input ends
//   bench_open POINTS --gpx     opens a generated GPX of POINTS route points
//                               (about 87 bytes each)
//   bench_open POINTS --like-gpx
//                               opens a list of the same byte size
//
// After the lists, each round also opens a GPX of 100,000 and 1,000,000
// route points, a list of the same byte size, and times kerbo-rte's own
// conversion of that GPX into a file beside it (goal: the GPX in at most the
// list's time plus 1.2 times kerbo-rte's, at a peak at most a few MiB above
// the list's).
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
#include "ui/widgets/UnstyledDocument.h"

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

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A route as planning tools write it: every point with its height and a
// symbol, about 87 bytes a point.
std::string MakeGpx(long points)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> digits(1000000, 9999999);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gpx version=\"1.1\" creator=\"bench_open\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                       "  <rte>\n    <name>H\xC3\xB6henweg</name>\n";
    for (long i = 0; i < points; ++i)
        text += "    <rtept lat=\"" + std::to_string(47 + i % 8) + "." + std::to_string(digits(random)) +
                "\" lon=\"" + std::to_string(6 + i % 9) + "." + std::to_string(digits(random)) + "\"><ele>" +
                std::to_string(500 + i % 1500) + ".5</ele><sym>Flag</sym></rtept>\n";
    text += "  </rte>\n</gpx>\n";
    return text;
}

// MakeList's lines, as many as fill `bytes` up to its last line break.
std::string MakeListOfSize(std::size_t bytes)
{
    constexpr long kSample = 1000;
    const std::size_t perLine = MakeList(kSample).size() / kSample;
    std::string text = MakeList(static_cast<long>(bytes / perLine) + kSample);
    text.resize(text.rfind("\r\n", bytes) + 2);
    return text;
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

// What a child process opens: LINES lines of a list, or a GPX of POINTS
// route points, or a list of that GPX's size.
enum class Opened { List, Gpx, LikeGpx };

int OpenOne(long amount, Opened opened, bool hold)
{
    QTemporaryDir folder;
    const QString path =
        folder.filePath(opened == Opened::Gpx ? QStringLiteral("tour.gpx") : QStringLiteral("liste.txt"));
    {
        std::string text = opened == Opened::List ? MakeList(amount) : MakeGpx(amount);
        if (opened == Opened::LikeGpx)
            text = MakeListOfSize(text.size());
        WriteText(QFile::encodeName(path).toStdString(), text);
    }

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
        "%ld %.3f %ld %d\n", amount, seconds.count(), PeakKiB(), static_cast<int>(form.OutBoxLines->Count()));
    std::fflush(stdout);
    if (hold)
        HoldUntilInputEnds();
    return 0;
}

// The widget alone: what the window shows, made beforehand, handed to two
// bare editors at once; `lean`, with the settings of the window's areas that
// spare work.
int ShowBare(long lines, bool lean)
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
        if (lean) {
            kerbo::ui::UseUnstyledDocument(*box);
            box->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                               static_cast<unsigned long>(QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                                          QsciScintillaBase::SC_MOD_BEFOREDELETE));
            box->setAnnotationDisplay(QsciScintilla::AnnotationHidden);
        }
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

// `kind`: empty for the window, else --bare or --lean.
Run RunOne(const char* lines, const char* kind)
{
    QStringList arguments{QString::fromLatin1(lines)};
    if (*kind != '\0')
        arguments << QString::fromLatin1(kind);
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

// kerbo-rte's own time for a GPX of `points` route points, into a file
// beside it, as a whole process.
double KerboRteSeconds(long points)
{
    QTemporaryDir folder;
    const QString gpx = folder.filePath(QStringLiteral("tour.gpx"));
    WriteText(QFile::encodeName(gpx).toStdString(), MakeGpx(points));
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    run.start(QStringLiteral(KERBO_RTE), {QStringLiteral("-f"), gpx});
    run.waitForFinished(-1);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (run.exitCode() != 0)
        std::fprintf(stderr, "kerbo-rte: %s\n", run.readAllStandardError().constData());
    return seconds.count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && (std::string(argv[2]) == "--bare" || std::string(argv[2]) == "--lean"))
        return ShowBare(std::stol(argv[1]), std::string(argv[2]) == "--lean");
    if (argc == 3 && std::string(argv[2]) == "--hold")
        return OpenOne(std::stol(argv[1]), Opened::List, true);
    if (argc == 3 && std::string(argv[2]) == "--gpx")
        return OpenOne(std::stol(argv[1]), Opened::Gpx, false);
    if (argc == 3 && std::string(argv[2]) == "--like-gpx")
        return OpenOne(std::stol(argv[1]), Opened::LikeGpx, false);
    if (argc == 2 && std::string(argv[1]).size() > 2)
        return OpenOne(std::stol(argv[1]), Opened::List, false);
    const int rounds = argc == 2 ? std::max(1, std::atoi(argv[1])) : 3;

    // Each kind in each round, the window first; a ratio is the window's
    // time over the other's in the same round.
    std::printf("%10s %-8s %18s %18s %13s %10s\n",
                "Zeilen",
                "Art",
                "Zeit [s]",
                "Fenster / Art",
                "Spitze [MiB]",
                "Routen");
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
    struct Kind {
        const char* name;
        const char* argument;
        std::vector<double> seconds{};
        std::vector<double> ratios{};
        long peakKiB = 0;
        long routes = 0;
    };
    for (const char* lines : {"100000", "1000000"}) {
        std::vector<Kind> kinds{
            {"Fenster", "", {}, {}}, {"Widget", "--bare", {}, {}}, {"schlank", "--lean", {}, {}}};
        for (int round = 0; round < rounds; ++round) {
            for (Kind& kind : kinds) {
                const Run run = RunOne(lines, kind.argument);
                kind.seconds.push_back(run.seconds);
                kind.ratios.push_back(kinds.front().seconds.back() / run.seconds);
                kind.peakKiB = std::max(kind.peakKiB, run.peakKiB);
                kind.routes = run.routes;
            }
        }
        for (const Kind& kind : kinds) {
            std::printf("%10s %-8s %18s %18s %13ld %10ld\n",
                        lines,
                        kind.name,
                        range(kind.seconds).c_str(),
                        &kind == &kinds.front() ? "" : range(kind.ratios).c_str(),
                        kind.peakKiB / 1024,
                        kind.routes);
        }
    }

    // A GPX beside a list of its size and kerbo-rte's time for it, in turns.
    std::printf("\n%10s %-10s %18s %13s %10s\n", "Punkte", "Art", "Zeit [s]", "Spitze [MiB]", "Routen");
    for (const char* points : {"100000", "1000000"}) {
        std::vector<Kind> kinds{{"GPX", "--gpx", {}, {}}, {"Liste", "--like-gpx", {}, {}}};
        std::vector<double> rte;
        for (int round = 0; round < rounds; ++round) {
            for (Kind& kind : kinds) {
                const Run run = RunOne(points, kind.argument);
                kind.seconds.push_back(run.seconds);
                kind.peakKiB = std::max(kind.peakKiB, run.peakKiB);
                kind.routes = run.routes;
            }
            rte.push_back(KerboRteSeconds(std::stol(points)));
        }
        for (const Kind& kind : kinds)
            std::printf("%10s %-10s %18s %13ld %10ld\n",
                        points,
                        kind.name,
                        range(kind.seconds).c_str(),
                        kind.peakKiB / 1024,
                        kind.routes);
        std::printf("%10s %-10s %18s\n", points, "kerbo-rte", range(rte).c_str());
        const double allowed = Median(kinds[1].seconds) + 1.2 * Median(rte);
        std::printf("%10s %-10s %18.3f %13ld   (GPX %s)\n",
                    points,
                    "Ziel",
                    allowed,
                    kinds[1].peakKiB / 1024,
                    Median(kinds[0].seconds) <= allowed ? "erreicht" : "verfehlt");
    }
    return 0;
}
