#include "ui/System.h"

#include <QLibraryInfo>

namespace kerbo::ui {

// The system's own, where Debian's packages put them.
QString TranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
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
