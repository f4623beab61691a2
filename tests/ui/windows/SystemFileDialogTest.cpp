// The system's common file dialog opens where the program names a folder,
// and elsewhere where the system chooses: never in the working directory,
// which for a program started from the Start menu is its own folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

#include <windows.h>

namespace {

// Wine without a display makes no window, and Qt's own dialog stands in for
// the system's; windows.file_dialog runs these tests on a virtual display.
bool CanMakeWindows()
{
    const HWND window = ::CreateWindowExW(0,
                                          L"STATIC",
                                          L"",
                                          WS_OVERLAPPED,
                                          0,
                                          0,
                                          10,
                                          10,
                                          nullptr,
                                          nullptr,
                                          ::GetModuleHandleW(nullptr),
                                          nullptr);
    if (window == nullptr)
        return false;
    ::DestroyWindow(window);
    return true;
}

// The folder the probe's open dialog shows, run in `workingDirectory` and
// offered `file`.
std::string DialogFolder(const QString& workingDirectory, const QString& file)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The system's own windows: offscreen has no common dialog.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(workingDirectory);
    probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("dialog-ordner"), file});
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0);
    return probe.readAllStandardOutput().toStdString();
}

class SystemFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CanMakeWindows())
            GTEST_SKIP() << "no windows here (Wine without a display); windows.file_dialog runs it on one";
        ASSERT_TRUE(start_.isValid() && list_.isValid());
        QFile file(list_.filePath(QStringLiteral("liste.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const QTemporaryDir start_;
    const QTemporaryDir list_;
};

TEST_F(SystemFileDialogTest, OpensInTheFolderOfTheFileItOffers)
{
    EXPECT_EQ(DialogFolder(start_.path(), list_.filePath(QStringLiteral("liste.txt"))),
              QDir::toNativeSeparators(list_.path()).toStdString() + '\n');
}

TEST_F(SystemFileDialogTest, WithoutAFolderOfItsOwnIsNotHandedTheWorkingDirectory)
{
    const std::string folder = DialogFolder(start_.path(), QString());
    EXPECT_EQ(folder.rfind("Qt: ", 0), std::string::npos) << "Qt's own dialog: " << folder;
    EXPECT_NE(folder, QDir::toNativeSeparators(start_.path()).toStdString() + '\n');
}

} // namespace
