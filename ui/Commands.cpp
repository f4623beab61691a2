// The commands of the "&Datei" menu and the change notification of OutBox.
#include "ui/Main.h"

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "files/FileNames.h"
#include "files/TextFile.h"
#include "ui/AppInfo.h"
#include "ui/FileDialogs.h"
#include "ui/widgets/TextAreaLineList.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo::ui {

namespace {

// Paths cross between the dialogs and the file system in the file system's
// own encoding, byte for byte.
std::string PathOf(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

QString NameOf(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The wait cursor over the whole application while a list is loaded and
// converted, gone on every path before a failure is shown.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Closes a descriptor on every path.
class OpenedFile {
public:
    explicit OpenedFile(int fd) : fd_(fd) {}
    ~OpenedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// A FIFO without a writer holds a plain open until somebody writes, and a
// FIFO or device read to its end waits for more: the window would freeze.
// Such a file is opened without waiting and read without waiting, so Open
// loads what is there or fails. Regular files and folders take the usual
// road, with its lock and its checks.
void LoadWithoutWaiting(LineList& list, const std::string& path)
{
    const OpenedFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        LoadTextFile(list, path);
        return;
    }
    LoadTextFile(list, file.Get(), path);
}

} // namespace

void TMainForm::FileOpen(QObject*)
{
    FileSaveAsItem->setEnabled(false);
    if (!Execute(*OpenDialog)) {
        FileSaveAsItem->setEnabled(OutBoxLines->Count() > 0);
        return;
    }
    const WaitCursor waiting;
    SourceFileName = PathOf(OpenDialog->fileName);
    // Built from the start-up caption each time, so only the latest name shows.
    setWindowTitle(QString::fromUtf8(kStartCaption) + u' ' + NameOf(FileNamePart(SourceFileName)));
    InBoxLines->Clear();
    LoadWithoutWaiting(*InBoxLines, SourceFileName);
    OutBox->setFocus(Qt::OtherFocusReason);
    Convert();
}

void TMainForm::FileSaveAs(QObject*)
{
    SaveDialog->fileName = NameOf(ProposedRouteName(SourceFileName));
    // The proposed name carries no folder; the dialog opens where the list is.
    SaveDialog->folder =
        SourceFileName.empty() ? QString() : QFileInfo(NameOf(SourceFileName)).absolutePath();
    if (!Execute(*SaveDialog))
        return;
    const std::string confirmed = PathOf(SaveDialog->fileName);
    const std::string target = RouteFileName(confirmed);
    SaveDialog->fileName = NameOf(target);
    // The dialog asked about the name the user confirmed; a different file
    // that the ".rte" name hits is asked about here. A folder of that name is
    // nothing to replace: saving fails on it at once.
    const QFileInfo existing(SaveDialog->fileName);
    if (target != confirmed && existing.exists() && !existing.isDir() &&
        !dialogs_.ConfirmReplace(SaveDialog->fileName, this))
        return;
    SaveTextFile(*OutBoxLines, target);
}

void TMainForm::FileExit(QObject*)
{
    // Exactly as the title bar's close button: no question, nothing written.
    close();
}

void TMainForm::OutBoxChange(QObject*)
{
    FileSaveAsItem->setEnabled(OutBoxLines->Count() > 0);
}

// The lines of InBox are read from one copy of its text, which holds them
// exactly as InBox does: a text area hands out one line at a time only at
// the cost of a conversion from its own encoding for each.
void TMainForm::Convert()
{
    BufferLineList waypoints;
    waypoints.TakeText(InBoxLines->GetText());
    FileSaveAsItem->setEnabled(kerbo::Convert(waypoints, *OutBoxLines));
}

} // namespace kerbo::ui
