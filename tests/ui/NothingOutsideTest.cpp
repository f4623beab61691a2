// The program reads no command line and keeps no settings: Qt's own options
// change nothing, and its file dialog leaves no file behind and reads none.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace {

// Runs the start-up probe in `mode` with `home` as the home and config
// folders and gives what it printed.
std::string RunProbe(const QStringList& arguments, const QString& home)
{
    // The platform is set to offscreen so the probe starts a full application with no display.
    // Only this variable is set for every run; the rest of the environment is inherited.
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An empty `home` leaves the real folders in place. A given `home` sends `HOME` and the three
    // XDG folders into it, so any settings or cache Qt writes land where the test can list them.
    if (!home.isEmpty()) {
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    }
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KERBO_START_PROBE), arguments);
    // A timeout fails the expectation, but whatever standard output the probe produced is still
    // read and returned.
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0);
    // Only standard output is returned, so nothing the probe writes to standard error takes part
    // in any comparison.
    return probe.readAllStandardOutput().toStdString();
}

// Lists every entry below `folder` as a full path, including hidden entries and the contents of
// subfolders, so a single stray `.config` file anywhere counts.
QStringList Everything(const QString& folder)
{
    QStringList found;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

TEST(NothingOutsideTest, QtsOwnOptionsChangeNothing)
{
    // This is the baseline run with no Qt options. The assertion keeps two empty outputs from
    // passing as equal.
    const std::string plain = RunProbe({QStringLiteral("fenster")}, {});
    ASSERT_NE(plain, "");
    // Both the two-word and the `=` forms of `-style` are tried, since each is a separate way of
    // spelling the option.
    const QStringList options[] = {
        {QStringLiteral("-reverse")},
        {QStringLiteral("-style"), QStringLiteral("windows")},
        {QStringLiteral("-style=windows")},
        {QStringLiteral("-qwindowgeometry"), QStringLiteral("300x200+5+5")},
        {QStringLiteral("-qwindowtitle"), QStringLiteral("Anders")},
    };
    for (const QStringList& option : options) {
        SCOPED_TRACE(option.join(u' ').toStdString());
        // The whole printed line is compared, so direction, style, caption, position and size must
        // all match the baseline.
        EXPECT_EQ(RunProbe(QStringList{QStringLiteral("fenster")} + option, {}), plain);
    }
}

TEST(NothingOutsideTest, TheFileDialogWritesNoSettings)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The probe prints the view mode the open dialog chose, then cancels it.
    EXPECT_EQ(RunProbe({QStringLiteral("datei-dialog")}, home.path()), "Detail\n");
    // The home folder must stay completely empty, not even a `.config` folder may appear.
    EXPECT_EQ(Everything(home.path()), QStringList());
}

TEST(NothingOutsideTest, TheFileDialogReadsNoSettings)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
    const QString settings = home.filePath(QStringLiteral(".config/QtProject.conf"));
    // These seeded settings ask for the list view. If the dialog read them, the probe would print
    // "List" instead of "Detail".
    const QByteArray left = "[FileDialog]\nviewMode=List\nqtVersion=6.4.2\n";
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(left);
    }
    EXPECT_EQ(RunProbe({QStringLiteral("datei-dialog")}, home.path()), "Detail\n")
        << "the list view of another program's settings";
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must be unchanged byte for byte: nothing rewritten, merged or dropped.
    EXPECT_EQ(file.readAll(), left);
    // Only the folder made at the start and the seeded file may exist; `settings.left(...)` is
    // that `.config` folder.
    EXPECT_EQ(Everything(home.path()), QStringList({settings.left(settings.lastIndexOf(u'/')), settings}));
}

#ifdef Q_OS_WIN
// Qt's own settings where Windows keeps them unless told otherwise: the
// registry (HKEY_CURRENT_USER\Software\QtProject), which no path moves.
TEST(NothingOutsideTest, TheFileDialogLeavesTheRegistryAlone)
{
    {
        // The braces destroy this QSettings before the probe starts, so the seeded value is
        // written out by then.
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
        // Clearing first means `allKeys` at the end can only hold the seeded key or whatever the
        // probe added.
        registry.clear();
        registry.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("List"));
    }
    EXPECT_EQ(RunProbe({QStringLiteral("datei-dialog")}, {}), "Detail\n")
        << "the list view of another program's settings";
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
    // Exactly the one seeded key must remain: the probe neither added to the group nor removed
    // from it.
    EXPECT_EQ(registry.allKeys(), QStringList{QStringLiteral("FileDialog/viewMode")});
    // Empties the group again so the test leaves nothing behind in the registry.
    registry.clear();
}
#endif

} // namespace
