// Runs the window tests inside one application set up as the program's.
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The offscreen platform reports each window feature it lacks; those
// reports say nothing about the program.
QtMessageHandler standard = nullptr;

void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (standard != nullptr)
        standard(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings (a failed connect among them) on standard error, where
    // a Windows program without a console would send them to the debugger.
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    standard = qInstallMessageHandler(QuietAboutThePlatform);
    // Settings Qt keeps for itself (the file dialogs' folders) go to a folder
    // of this run, so that no run reads what an earlier one or the user left,
    // and none writes the user's files. Processes the tests start inherit it.
    // On Windows Qt's dialogs keep theirs in the registry, which no path
    // moves: there the tests rely on a Wine prefix of their own.
    const QTemporaryDir settings(QDir::tempPath() + QStringLiteral("/kerbo-ui-tests-XXXXXX"));
    if (!settings.isValid()) {
        std::fprintf(stderr, "no folder for the settings: %s\n", qPrintable(settings.errorString()));
        return 2;
    }
    const QString user = settings.filePath(QStringLiteral("user"));
    const QString system = settings.filePath(QStringLiteral("system"));
    QDir().mkpath(user);
    QDir().mkpath(system);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system));
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, user);
        QSettings::setPath(format, QSettings::SystemScope, system);
    }
    QApplication app(argc, argv);
    kerbo::ui::SetUpApplication(app);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
