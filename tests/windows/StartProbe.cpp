// Starts as the window program does on Windows and prints, for the checks
// beside it, what the system gave it. The first argument names the question:
//   schriften  the platform plugin, screen pixels per design pixel, and the
//              fonts the window and the text areas draw with
//   texte      one of Qt's and one of QScintilla's texts, as shown
//   fenster    the main window, shown and closed again from its message loop
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/Main.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

namespace {

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void PrintFont(const char* what, const QFont& font)
{
    Print(QString::fromLatin1(what) + QStringLiteral(": ") + QFontInfo(font).family());
}

int Answer(const std::string& question, QApplication& app)
{
    if (question == "schriften") {
        Print(QStringLiteral("Plattform: ") + QGuiApplication::platformName());
        Print(QStringLiteral("Skalierung: ") +
              QString::number(QGuiApplication::primaryScreen()->devicePixelRatio()));
        PrintFont("Fenster", QApplication::font());
        PrintFont("Textfelder", kerbo::ui::TextAreaFont());
        return 0;
    }
    if (question == "texte") {
        Print(QCoreApplication::translate("QPlatformTheme", "Cancel"));
        Print(QCoreApplication::translate("QsciScintilla", "&Undo"));
        return 0;
    }
    if (question == "fenster") {
        kerbo::ui::ModalFileDialogRunner dialogs;
        kerbo::ui::MessageBoxDisplay errors;
        kerbo::ui::TMainForm* shown = nullptr;
        // Leaves the way the user would, once the loop runs.
        QTimer::singleShot(0, &app, [&shown] {
            Print(shown->windowTitle());
            shown->close();
        });
        return kerbo::ui::RunApplication(
            app,
            [&] {
                auto form = std::make_unique<kerbo::ui::TMainForm>(dialogs, errors);
                shown = form.get();
                return form;
            },
            errors);
    }
    Print(QStringLiteral("unbekannte Frage"));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string question = argc > 1 ? argv[1] : "";
    return kerbo::ui::StartApplication(argc, argv, [&](QApplication& app) { return Answer(question, app); });
}
