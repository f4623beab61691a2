#include "ui/System.h"

#include "ui/FileDialogs.h"

#include <QLibraryInfo>
#include <QWidget>

namespace kerbo::ui {

// The system's own, where Debian's packages put them.
QString TranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// No show state comes with a program here: the window opens normal.
void ShowFirst(QWidget& window)
{
    window.show();
}

// Qt's own: the desktop's dialogs differ from desktop to desktop, keep
// histories of their own, and give no German sizes and dates.
void ConfigureSystemFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    ConfigureFileDialog(dialog, settings);
}

// Qt's own, the same on every desktop; its colours are the desktop's.
QString StyleName()
{
    return QStringLiteral("Fusion");
}

// A folder that cannot exist, inside a file that is no folder: nothing is
// read and every write fails unseen.
void KeepNoSettings()
{
    SettingsAt(QStringLiteral("/dev/null"));
}

} // namespace kerbo::ui
