// The exit codes of the program, seen from outside its process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// One run of the probe program: mode is its only argument, code the expected exit code, output its
// whole standard output, one "caption|class: message" line per box it shows.
struct ExitCase {
    const char* mode;
    int code;
    const char* output;
};

TEST(ExitCodeTest, ClosingEndsWithZeroAndAFailedStartWithOneAndItsBox)
{
    const ExitCase cases[] = {
        {"close", 0, ""},
        {"beenden", 0, ""},
        {"fail-error", 1, "Anwendungsfehler|EInvalidOperation: Text überschreitet Memo-Kapazität.\n"},
        {"fail-memory", 1, "Anwendungsfehler|EOutOfMemory: Zu wenig Arbeitsspeicher.\n"},
        {"fail-other", 1, "Anwendungsfehler|Exception: kaputt.\n"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.mode);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the probe build its windows without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(KERBO_START_PROBE), {QString::fromUtf8(c.mode)});
        // A probe still running after sixty seconds fails this case and stops the test.
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), c.code);
        EXPECT_EQ(probe.readAllStandardOutput().toStdString(), c.output);
    }
}

} // namespace
