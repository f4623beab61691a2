// Starts as the window program does on Windows and prints, for the checks
// beside it, what the system gave it. The first argument names the question:
//   schriften  the platform plugin, screen pixels per design pixel, the
//              fonts the window and the text areas draw with, the font the
//              system made for the window's text as it reads it back, and
//              the widths of the menu's title and of the instruction above
//              the upper area against the room the layout gives them
//   texte      one of Qt's and one of QScintilla's texts, as shown
//   fenster    the main window, shown and closed again from its message loop
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/Main.h"

#include "ui/widgets/GroupBox.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qfontengine_p.h>

#include <cstdio>
#include <memory>
#include <string>
#include <windows.h>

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

// The font the system made for Qt's request: the handle of the engine that
// draws `font`'s Latin text.
HFONT SystemFont(const QFont& font)
{
    QFontEngine* engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Latin);
    if (engine != nullptr && engine->type() == QFontEngine::Multi) {
        auto* const families = static_cast<QFontEngineMulti*>(engine);
        families->ensureEngineAt(0);
        engine = families->engine(0);
    }
    return engine != nullptr ? static_cast<HFONT>(engine->handle()) : nullptr;
}

// The system's own account of the font: its face, the height it was asked
// for, its cell and character heights, and whether it scales.
void PrintSystemFont(HFONT font)
{
    LOGFONTW asked{};
    if (font == nullptr ||
        ::GetObjectW(font, static_cast<int>(sizeof asked), &asked) != static_cast<int>(sizeof asked)) {
        Print(QStringLiteral("Systemschrift: keine"));
        return;
    }
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(screen, LF_FACESIZE, face);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    Print(QStringLiteral("Systemschrift: %1").arg(QString::fromWCharArray(face)));
    Print(QStringLiteral("lfHeight: %1").arg(asked.lfHeight));
    Print(QStringLiteral("tmHeight: %1").arg(metrics.tmHeight));
    Print(QStringLiteral("Zeichenhöhe: %1").arg(metrics.tmHeight - metrics.tmInternalLeading));
    Print(QStringLiteral("TrueType: %1").arg((metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0 ? 1 : 0));
}

// The width of `text` as the system measures it in `font`, in the font's
// pixels (design pixels: Qt scales the drawing above 96 dpi).
int SystemWidth(HFONT font, const QString& text)
{
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, font);
    SIZE extent{};
    const std::wstring wide = text.toStdWString();
    ::GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    return static_cast<int>(extent.cx);
}

// The font the layout asks for, as a program of the system would ask for it:
// characters 11 pixels high, the bitmap face where a design pixel is a
// screen pixel, else its TrueType twin.
HFONT LayoutFont()
{
    const bool designPixels = QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0;
    return ::CreateFontW(-11,
                         0,
                         0,
                         0,
                         FW_NORMAL,
                         FALSE,
                         FALSE,
                         FALSE,
                         DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE,
                         designPixels ? L"MS Sans Serif" : L"Microsoft Sans Serif");
}

// "NAME: in Qt's font as the system measures it, in the layout's font, as Qt
// measures it[, the room]", all in design pixels.
void PrintWidth(const char* what, const QFont& font, const QString& text, int room = -1)
{
    const HFONT layout = LayoutFont();
    QString line = QStringLiteral("%1: %2 %3 %4")
                       .arg(QString::fromLatin1(what))
                       .arg(SystemWidth(SystemFont(font), text))
                       .arg(SystemWidth(layout, text))
                       .arg(QFontMetrics(font).horizontalAdvance(text));
    ::DeleteObject(layout);
    if (room >= 0)
        line += QStringLiteral(" %1").arg(room);
    Print(line);
}

int Answer(const std::string& question, QApplication& app)
{
    if (question == "schriften") {
        Print(QStringLiteral("Plattform: ") + QGuiApplication::platformName());
        Print(QStringLiteral("Skalierung: ") +
              QString::number(QGuiApplication::primaryScreen()->devicePixelRatio()));
        PrintFont("Fenster", QApplication::font());
        PrintFont("Textfelder", kerbo::ui::TextAreaFont());
        // The window as laid out, never on the screen: the fonts its parts
        // draw with, and the room they have.
        kerbo::ui::ModalFileDialogRunner dialogs;
        kerbo::ui::MessageBoxDisplay errors;
        kerbo::ui::TMainForm form(dialogs, errors);
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        const kerbo::ui::GroupBox& box = *form.GroupBox1;
        PrintSystemFont(SystemFont(box.font()));
        PrintFont("Menüleiste", form.MainMenu->font());
        // The instruction has the box's width after the caption's left edge.
        const QString title = form.FileMenu->title().remove(QLatin1Char('&'));
        PrintWidth("Breite Datei", form.MainMenu->font(), title);
        PrintWidth(
            "Breite Anweisung", box.font(), box.title(), box.width() - kerbo::ui::GroupBox::kCaptionLeft);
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
