#include "ui/Application.h"

#include "ui/AppInfo.h"
#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/Main.h"
#include "ui/widgets/MenuStyle.h"
#include "ui/ShortcutNames.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

// Resources of a static library are only linked in when named.
static void InitResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace kerbo::ui {

namespace {

void InstallGermanTexts(QApplication& app)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Installed first, so it is asked last: Qt's translation wins where present.
    QCoreApplication::installTranslator(new ShortcutNames(&app));
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(german,
                      QStringLiteral("qtbase"),
                      QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
}

// Qt's file dialog keeps its folder, view and history in a settings file
// shared by every Qt program and reads them back at the next showing. The
// program reads and writes no file but the user's: settings go to a folder
// that cannot exist, so nothing is read and every write fails unseen.
void KeepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
    }
}

} // namespace

NoCommandLine::NoCommandLine(int argc, char** argv)
    : name_(argc > 0 && argv[0] != nullptr ? argv[0] : "kerbo-waypoint-konverter")
{
    values_[0] = name_.data();
}

void SetUpApplication(QApplication& app)
{
    InitResources();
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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kerbo-waypoint-konverter.png")));
    QApplication::setStyle(new MenuStyle);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(FormFont());
    InstallGermanTexts(app);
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
    form->show();
    const int code = app.exec();
    return code;
}

} // namespace kerbo::ui
