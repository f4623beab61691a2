// The program on a system whose only locale is C.UTF-8, as a fresh Debian
// has it: the titles of its windows as every X client reads them (task
// lists, xdotool, remote desktops), and the dialogs' German sizes and dates.
#include "VirtualDisplay.h"

#include "ui/AppInfo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

using kerbo::ui::test::ReadLine;
using kerbo::ui::test::VirtualDisplay;

// The text of each name property of `window` as xprop prints it, decoded
// for a UTF-8 terminal: "WM_NAME(STRING) = "..."" becomes WM_NAME -> ...
std::map<std::string, std::string> NameProperties(const QString& display, const QString& window)
{
    // xprop gets an environment of only DISPLAY and LANG=C.UTF-8, so it decodes the property text
    // for a UTF-8 terminal whatever locale the test runner has.
    QProcess xprop;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_NAME")});
    std::map<std::string, std::string> names;
    // If xprop does not end within 30 s, the map comes back empty, and the caller then reports
    // each property as "(fehlt)".
    if (!xprop.waitForFinished(30000))
        return names;
    for (const QByteArray& line : xprop.readAllStandardOutput().split('\n')) {
        // For `WM_NAME(STRING) = "Abc"` the '(' is at 7 and ` = "` starts at 15. The key is then
        // left(7) = WM_NAME, and the text is mid(19) with the closing quote chopped, "Abc". Lines
        // without that shape, such as a "not found" answer, are skipped.
        const qsizetype type = line.indexOf('(');
        const qsizetype text = line.indexOf(" = \"");
        if (type > 0 && text > type && line.endsWith('"'))
            names[line.left(type).toStdString()] = line.mid(text + 4).chopped(1).toStdString();
    }
    return names;
}

// The start-up probe's environment: LANG=C.UTF-8, no other locale variable,
// and a locale folder that holds C.UTF-8 alone.
class OnlyCUtf8LocaleTest : public testing::Test {
protected:
    // A link to the system's C.utf8 in a folder of the fixture's own, named by LOCPATH, leaves
    // C.UTF-8 as the only locale the probe's C library can load. Removing every LC_ variable and
    // LANGUAGE leaves LANG as the only thing that picks one.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/locale/C.utf8"),
                                locales.filePath(QStringLiteral("C.utf8"))));
        environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QStringLiteral("LC_")) || name == QStringLiteral("LANGUAGE"))
                environment.remove(name);
        }
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LOCPATH"), locales.path());
    }

    // The folder exists before SetUp runs and is deleted with the fixture, taking the link with
    // it.
    const QTemporaryDir locales;
    QProcessEnvironment environment;
};

TEST_F(OnlyCUtf8LocaleTest, TheTitlesReadTheSameToEveryXClient)
{
    const VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    // xcb and not offscreen, because the titles have to reach a real X server for xprop to read
    // them.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("fenster-anhalten")});
    ASSERT_TRUE(probe.waitForStarted(30000));

    const std::map<std::string, std::string> expected = {
        {"MainForm", kerbo::ui::kStartCaption},
        {"OpenDialog", "MN4 Routendatei öffnen"},
        {"SaveDialog", "MN|4.2 Routendatei speichern !"},
    };
    std::map<std::string, std::string> seen;
    // Each line is "<window> <id>"; the test answers it with "weiter" so the probe goes on. An
    // empty line (60 s of silence, or the probe's end) stops the loop.
    for (QString line = ReadLine(probe, 60000); !line.isEmpty(); line = ReadLine(probe, 60000)) {
        const std::string what = line.section(u' ', 0, 0).toStdString();
        const auto title = expected.find(what);
        // A window the test does not know about fails at once; this also guarantees that `seen`
        // only ever holds expected keys.
        ASSERT_NE(title, expected.end()) << line.toStdString();
        std::map<std::string, std::string> names = NameProperties(display.Name(), line.section(u' ', 1));
        for (const char* property : {"WM_NAME", "_NET_WM_NAME"}) {
            const auto found = names.find(property);
            // A missing property is compared as "(fehlt)", so the failure shows which property was
            // absent instead of an empty text.
            EXPECT_EQ(found != names.end() ? found->second : "(fehlt)", title->second)
                << what << ' ' << property;
        }
        seen[what] = names["WM_NAME"];
        probe.write("weiter\n");
    }
    probe.closeWriteChannel();
    // Finished already, or within the minute.
    probe.waitForFinished(60000);
    // The exit status and code only mean something once the process has ended, so the state is
    // checked first.
    ASSERT_EQ(probe.state(), QProcess::NotRunning);
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    // Keys are only ever overwritten, so a repeated window does not raise the count, but a window
    // that never came leaves it short.
    EXPECT_EQ(seen.size(), expected.size()) << "each window was asked about once";
}

TEST_F(OnlyCUtf8LocaleTest, TheDialogsSizesAndDatesStayGerman)
{
    const QTemporaryDir folder;
    {
        QFile file(folder.filePath(QStringLiteral("liste.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1536, 'x'));
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("datei-spalten"), folder.path()});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // 1536 bytes is 1536 / 1024 = 1.5 KiB, written with a German decimal comma even though the
    // probe's only locale is C.UTF-8.
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "1,50 KiB|05.03.26 14:07\n");
}

} // namespace
