#include "ui/Application.h"

#include "ui/AppInfo.h"
#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/Main.h"
#include "ui/widgets/MenuStyle.h"
#include "ui/ShortcutNames.h"
#include "ui/System.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace kerbo::ui {

namespace {

void InstallGermanTexts(QApplication& app)
{
    // Qt's formats, never the C library's: its locale stays as the user set
    // it, with the character set in which Qt writes the window titles for X.
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Installed first, so it is asked last: Qt's translation wins where present.
    QCoreApplication::installTranslator(new ShortcutNames(&app));
    // Qt's own texts (dialogs, menus) and QScintilla's (the text areas'
    // context menu), where they are found.
    const QString folder = TranslationsFolder();
    for (const char* catalogue : {"qtbase", "qscintilla"}) {
        auto* texts = new QTranslator(&app);
        if (texts->load(german, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(texts);
        else
            delete texts;
    }
}

// Every size of the program's icon, each rendered from the one artwork; the
// artwork itself too where Qt can draw SVG.
QIcon IconSet()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size), QSize(size, size));
    if (QImageReader::supportedImageFormats().contains("svg"))
        icon.addFile(QStringLiteral(":/icons/kerbo-waypoint-konverter.svg"));
    return icon;
}

} // namespace

void SettingsAt(const QString& nowhere)
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
    }
}

NoCommandLine::NoCommandLine(int argc, char** argv)
    : name_(argc > 0 && argv[0] != nullptr ? argv[0] : "kerbo-waypoint-konverter")
{
    values_[0] = name_.data();
}

void SetUpApplication(QApplication& app)
{
    KeepNoSettings();
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kVersion));
    QCoreApplication::setOrganizationName(QString::fromUtf8(kMaker));
    app.setProperty("fileDescription", QString::fromUtf8(kFileDescription));
    app.setProperty("language", QString::fromUtf8(kLanguage));
    // Ties the running program to its desktop entry, which names it in the
    // task list. The display name stays unset: Qt would append it to the
    // title bar text.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopId));
    QApplication::setWindowIcon(IconSet());
    // The colours are the system's (its button face, window and window
    // text): no palette of the program's own.
    QApplication::setStyle(new MenuStyle(StyleName()));
    QApplication::setFont(FormFont());
    InstallGermanTexts(app);
}

int StartApplication(int argc, char** argv, const std::function<int(QApplication&)>& run)
{
    NoCommandLine arguments(argc, argv);
    QApplication app(arguments.Count(), arguments.Values());
    SetUpApplication(app);
    return run(app);
}

int RunApplication(QApplication& app, const MainFormFactory& createForm, ErrorDisplay& errors)
{
    std::unique_ptr<TMainForm> form;
    Failure failure;
    try {
        form = createForm();
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    if (!form) {
        ShowStartupFailure(errors, failure);
        return 1;
    }
    ShowFirst(*form);
    const int code = app.exec();
    return code;
}

} // namespace kerbo::ui
