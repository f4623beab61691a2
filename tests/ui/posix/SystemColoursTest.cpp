// The window in the desktop's colours: a dark scheme of KDE's, read by Qt's
// own KDE theme on an X display of the test's own.
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

namespace {

using kerbo::ui::test::VirtualDisplay;

// The probe takes its colours from kdeglobals only if Qt chooses its KDE theme. That choice
// follows from XDG_CURRENT_DESKTOP=KDE and KDE_SESSION_VERSION=5, with QT_QPA_PLATFORMTHEME
// removed so it cannot override them. The colours are written in hex: Window's 35,38,41 becomes
// #232629 and Button's 49,54,59 becomes #31363b. StatusLine is expected in Window's colour and
// InBox in View's #1b1e20.
TEST(SystemColoursTest, TheWindowTakesTheDesktopsDarkScheme)
{
    const VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QTemporaryDir config;
    {
        QFile globals(config.filePath(QStringLiteral("kdeglobals")));
        ASSERT_TRUE(globals.open(QIODevice::WriteOnly));
        globals.write("[Colors:Window]\n"
                      "BackgroundNormal=35,38,41\n"
                      "ForegroundNormal=239,240,241\n"
                      "[Colors:Button]\n"
                      "BackgroundNormal=49,54,59\n"
                      "ForegroundNormal=239,240,241\n"
                      "[Colors:View]\n"
                      "BackgroundNormal=27,30,32\n"
                      "ForegroundNormal=252,252,252\n"
                      "[Colors:Selection]\n"
                      "BackgroundNormal=61,174,233\n"
                      "ForegroundNormal=252,252,252\n");
    }
    // The runner's environment is kept for everything else, such as the search path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    // kdeglobals is looked up in XDG_CONFIG_HOME, here the temporary folder written above.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("farben")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
              "Window #232629\n"
              "Button #31363b\n"
              "WindowText #eff0f1\n"
              "Base #1b1e20\n"
              "Text #fcfcfc\n"
              "Highlight #3daee9\n"
              "StatusLine #232629\n"
              "InBox #1b1e20\n");
}

} // namespace
