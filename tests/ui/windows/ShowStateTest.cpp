// The show state a launcher hands over (a shortcut set to "Maximiert",
// start /max) is the state the window first opens in.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

#include <windows.h>

namespace {

// With `handedOver` false, STARTF_USESHOWWINDOW stays unset and `show` is not used. `state` is the
// word the probe prints.
struct ShowCase {
    const char* what;
    bool handedOver; // STARTF_USESHOWWINDOW
    WORD show;
    const char* state;
};

TEST(ShowStateTest, TheWindowOpensInTheStateTheLauncherAsksFor)
{
    // SW_HIDE and SW_SHOWNOACTIVATE are expected to open normal, and each minimising value is
    // expected to open minimised.
    const ShowCase cases[] = {
        {"nichts übergeben", false, 0, "normal"},
        {"SW_SHOWNORMAL", true, SW_SHOWNORMAL, "normal"},
        {"SW_SHOWDEFAULT", true, SW_SHOWDEFAULT, "normal"},
        {"SW_SHOWMAXIMIZED", true, SW_SHOWMAXIMIZED, "maximiert"},
        {"SW_SHOWMINNOACTIVE", true, SW_SHOWMINNOACTIVE, "minimiert"},
        {"SW_SHOWMINIMIZED", true, SW_SHOWMINIMIZED, "minimiert"},
        {"SW_MINIMIZE", true, SW_MINIMIZE, "minimiert"},
        {"SW_HIDE", true, SW_HIDE, "normal"},
        {"SW_SHOWNOACTIVATE", true, SW_SHOWNOACTIVATE, "normal"},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The system's own windows: offscreen knows no show state.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        probe.setProcessEnvironment(environment);
        // `c` is captured by reference; this holds because the probe is started and has finished
        // within the same iteration.
        probe.setCreateProcessArgumentsModifier([&c](QProcess::CreateProcessArguments* arguments) {
            if (c.handedOver) {
                arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
                arguments->startupInfo->wShowWindow = c.show;
            }
        });
        probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("zustand")});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0);
        // For the "zustand" argument, the probe's whole output is expected to be the state word
        // followed by a line break.
        EXPECT_EQ(probe.readAllStandardOutput().toStdString(), std::string(c.state) + '\n');
    }
}

} // namespace
