#include "ui/System.h"

#include <QCoreApplication>
#include <QSettings>

namespace kerbo::ui {

// They travel with the program, in translations/ beside the executable, as
// the package installs them and the build copies them.
QString TranslationsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

// The native style that Qt draws with Windows' own theme parts, shipped
// beside the program in styles/.
QString StyleName()
{
    return QStringLiteral("windowsvista");
}

// Below the program's own file, which is no folder: nothing is read and
// every write fails unseen. The native format is the registry, whose place
// no path moves: settings that Qt keeps there take the INI format, which
// has one.
void KeepNoSettings()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    SettingsAt(QCoreApplication::applicationFilePath());
}

} // namespace kerbo::ui
