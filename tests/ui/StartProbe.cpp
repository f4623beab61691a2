// The program's start-up with a window factory named by the first argument;
// boxes go to standard output as "caption|message" instead of the screen.
// Further arguments are there to be ignored, as the program ignores them.
#include "conversion/Error.h"
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"
#include "ui/widgets/TextArea.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QPalette>
#include <QStatusBar>
#include <QProxyStyle>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

class PrintingDisplay final : public kerbo::ui::ErrorDisplay {
public:
    void Show(const QString& caption, const QString& message) override
    {
        std::printf("%s|%s\n", caption.toUtf8().constData(), message.toUtf8().constData());
        std::fflush(stdout);
    }
};

class NoDialogs final : public kerbo::ui::FileDialogRunner {
public:
    bool Run(kerbo::ui::FileDialog&, QWidget*) override { return false; }
    bool ConfirmReplace(const QString&, QWidget*) override { return false; }
};

// What Qt's own options would change: direction, style, caption, place and size.
void PrintWindow(const QWidget& window)
{
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    std::printf("%s|%s|%s|%d,%d,%d,%d\n",
                QApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr",
                (style != nullptr ? style->baseStyle() : QApplication::style())->name().toUtf8().constData(),
                window.windowTitle().toUtf8().constData(),
                window.x(),
                window.y(),
                window.width(),
                window.height());
    std::fflush(stdout);
}

// Shows the real open dialog, prints the view it chose, and cancels it.
void ShowOpenDialog(kerbo::ui::TMainForm& window)
{
    QTimer::singleShot(0, &window, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        std::printf("%s\n", dialog->viewMode() == QFileDialog::Detail ? "Detail" : "List");
        std::fflush(stdout);
        dialog->reject();
    });
    kerbo::ui::ModalFileDialogRunner runner;
    runner.Run(*window.OpenDialog, &window);
}

// The row of `file` as the dialog's views show it, through its proxy model
// where it has one.
QModelIndex Shown(const QFileDialog& dialog, const QModelIndex& file)
{
    const QAbstractProxyModel* proxy = dialog.proxyModel();
    return proxy != nullptr ? proxy->mapFromSource(file) : file;
}

// Shows the real open dialog in `folder` and prints, once the dialog has
// read the folder, the size and date columns of its one file "liste.txt"
// as the dialog shows them.
void PrintFileColumns(kerbo::ui::TMainForm& window, const QString& folder)
{
    QTimer::singleShot(0, &window, [folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        auto* model = dialog->findChild<QFileSystemModel*>();
        QDeadlineTimer deadline(20000);
        QModelIndex file;
        while (model != nullptr && !deadline.hasExpired()) {
            file = Shown(*dialog, model->index(folder + QStringLiteral("/liste.txt")));
            if (file.isValid() && !file.siblingAtColumn(1).data().toString().isEmpty())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (file.isValid()) {
            std::printf("%s|%s\n",
                        file.siblingAtColumn(1).data().toString().toUtf8().constData(),
                        file.siblingAtColumn(3).data().toString().toUtf8().constData());
            std::fflush(stdout);
        }
        dialog->reject();
    });
    window.OpenDialog->fileName = folder + QStringLiteral("/liste.txt");
    kerbo::ui::ModalFileDialogRunner runner;
    runner.Run(*window.OpenDialog, &window);
}

// Shows the system's open dialog, offering `file` where it is given, and
// prints the folder the dialog shows ("-" where it shows none after two
// seconds), after "Qt: " where Qt's own dialog stands in for it; then
// closes it.
void PrintDialogFolder(kerbo::ui::TMainForm& window, const QString& file)
{
    auto* poll = new QTimer(&window);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &window, [poll, waited] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        const QString folder = dialog->directoryUrl().toLocalFile();
        if (folder.isEmpty() && !waited.hasExpired(2000))
            return;
        poll->stop();
        if (dialog->findChild<QFileSystemModel*>() != nullptr)
            std::printf("Qt: ");
        std::printf("%s\n", folder.isEmpty() ? "-" : QDir::toNativeSeparators(folder).toUtf8().constData());
        std::fflush(stdout);
        dialog->reject();
    });
    poll->start(50);
    window.OpenDialog->fileName = file;
    kerbo::ui::ModalFileDialogRunner runner;
    runner.Run(*window.OpenDialog, &window);
}

// Prints "<what> <window id>" for `window` and waits for a line on standard
// input: meanwhile the test reads what the window system knows of it.
void PauseOver(const QString& what, QWidget& window)
{
    // Sends what is queued for the window system, the window's title with it.
    QCoreApplication::processEvents();
    std::printf("%s %llu\n", what.toUtf8().constData(), static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr)
        std::printf("keine Antwort\n");
}

// The main window, then each of the real dialogs while it is shown.
void PauseOverEachWindow(kerbo::ui::TMainForm& window)
{
    PauseOver(window.objectName(), window);
    for (kerbo::ui::FileDialog* settings : {window.OpenDialog, window.SaveDialog}) {
        QTimer::singleShot(0, &window, [settings] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            PauseOver(settings->objectName(), *dialog);
            dialog->reject();
        });
        kerbo::ui::ModalFileDialogRunner runner;
        runner.Run(*settings, &window);
    }
}

// The window's colours: its palette's roles, then what the status line and
// the empty InBox are painted in, one "name #rrggbb" a line.
void PrintColours(kerbo::ui::TMainForm& window)
{
    const QPalette& palette = window.palette();
    const std::pair<const char*, QPalette::ColorRole> roles[] = {
        {"Window", QPalette::Window},
        {"Button", QPalette::Button},
        {"WindowText", QPalette::WindowText},
        {"Base", QPalette::Base},
        {"Text", QPalette::Text},
        {"Highlight", QPalette::Highlight},
    };
    for (const auto& [name, role] : roles)
        std::printf("%s %s\n", name, palette.color(QPalette::Active, role).name().toUtf8().constData());
    const QImage shown = window.grab().toImage();
    for (const QWidget* part : {static_cast<const QWidget*>(window.StatusLine),
                                static_cast<const QWidget*>(window.InBox->viewport())}) {
        const QPoint middle = part->mapTo(&window, part->rect().center());
        std::printf("%s %s\n",
                    part == window.StatusLine ? "StatusLine" : "InBox",
                    QColor(shown.pixel(middle)).name().toUtf8().constData());
    }
    std::fflush(stdout);
}

// The state the window was first shown in: "maximiert", "minimiert" or
// "normal", as the platform reports it.
void PrintShowState(const kerbo::ui::TMainForm& window)
{
    const Qt::WindowStates states =
        window.windowHandle() != nullptr ? window.windowHandle()->windowStates() : window.windowState();
    const char* state = (states & Qt::WindowMinimized)   ? "minimiert"
                        : (states & Qt::WindowMaximized) ? "maximiert"
                                                         : "normal";
    std::printf("%s\n", state);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // What the tests compare is bytes: no line break turned into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::string mode = argc > 1 ? argv[1] : "";
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    return kerbo::ui::StartApplication(argc, argv, [&](QApplication& app) {
        NoDialogs dialogs;
        PrintingDisplay errors;
        return kerbo::ui::RunApplication(
            app,
            [&]() -> std::unique_ptr<kerbo::ui::TMainForm> {
                if (mode == "fail-error")
                    throw kerbo::EInvalidOperation(kerbo::kTextTooLargeMessage);
                if (mode == "fail-memory")
                    throw std::bad_alloc();
                if (mode == "fail-other")
                    throw std::runtime_error("kaputt");
                auto form = std::make_unique<kerbo::ui::TMainForm>(dialogs, errors);
                kerbo::ui::TMainForm* window = form.get();
                // Once the loop runs, leave the way the user would.
                QTimer::singleShot(0, window, [window, mode, folder] {
                    if (mode == "fenster")
                        PrintWindow(*window);
                    if (mode == "datei-dialog")
                        ShowOpenDialog(*window);
                    if (mode == "datei-spalten")
                        PrintFileColumns(*window, folder);
                    if (mode == "dialog-ordner")
                        PrintDialogFolder(*window, folder);
                    if (mode == "fenster-anhalten")
                        PauseOverEachWindow(*window);
                    if (mode == "farben")
                        PrintColours(*window);
                    if (mode == "zustand")
                        PrintShowState(*window);
                    if (mode == "beenden")
                        window->FileExitItem->trigger();
                    else
                        window->close();
                    // Where the windows platform plugin has no display, it
                    // never sees the last window closed.
                    if (mode == "zustand" || mode == "farben" || mode == "dialog-ordner")
                        QCoreApplication::exit(0);
                });
                return form;
            },
            errors);
    });
}
