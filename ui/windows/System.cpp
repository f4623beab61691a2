#include "ui/System.h"

#include "ui/FileDialogs.h"

#include <QCoreApplication>
#include <QSettings>
#include <QWidget>

#include <windows.h>

namespace kerbo::ui {

// They travel with the program, in translations/ beside the executable, as
// the package installs them and the build copies them.
QString TranslationsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

// The launcher's request (a shortcut set to "Maximiert", start /max) is in
// the start-up information. It is not left to Windows to put in place of
// the state of the first ShowWindow: it becomes the window's state in Qt
// before the first show.
void ShowFirst(QWidget& window)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const WORD request = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    if (request == SW_SHOWMAXIMIZED)
        window.setWindowState(Qt::WindowMaximized);
    // Shortcuts and Explorer ask for a minimised start without activation;
    // other launchers (PowerShell's -WindowStyle Minimized, Wine's start
    // /min) with it or with SW_MINIMIZE. Each wants the program minimised,
    // and Qt shows a window that starts minimised without activating it.
    else if (request == SW_SHOWMINNOACTIVE || request == SW_SHOWMINIMIZED || request == SW_MINIMIZE)
        window.setWindowState(Qt::WindowMinimized);
    window.show();
}

// Windows' common file dialog, as every program of the system shows it.
void ConfigureSystemFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    ConfigureNativeFileDialog(dialog, settings);
}

// Windows' own, shipped in styles/ beside the program.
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
