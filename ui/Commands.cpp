// The commands of the "&Datei" menu and the change notification of OutBox.
#include "ui/Main.h"

#include "conversion/Convert.h"
#include "files/FileNames.h"
#include "files/TextFile.h"
#include "ui/AppInfo.h"
#include "ui/FileDialogs.h"
#include "ui/ModalEnd.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace kerbo::ui {

namespace {

// The file functions take paths as UTF-8 on every system: Linux names are
// UTF-8 bytes, and on Windows they become the UTF-16 of the wide calls.
// QFile::encodeName would give Windows' ANSI code page, in which most names
// beyond it come out as "?". Qt's dialogs hand out "/" on every system; the
// program's paths, and so its messages, use the system's own separators.
std::string PathOf(const QString& name)
{
    return QDir::toNativeSeparators(name).toUtf8().toStdString();
}

QString NameOf(const std::string& path)
{
    return QString::fromStdString(path);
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

} // namespace

void TMainForm::FileOpen(QObject*)
{
    FileSaveAsItem->setEnabled(false);
    if (!Execute(*OpenDialog)) {
        FileSaveAsItem->setEnabled(OutBoxLines->Count() > 0);
        return;
    }
    const WaitCursor waiting;
    // The closed dialog leaves the screen before the load keeps the window
    // from painting: the window is painted over it now.
    PaintWhole(*this);
    SourceFileName = PathOf(OpenDialog->fileName);
    // Built from the start-up caption each time, so only the latest name shows.
    setWindowTitle(QString::fromUtf8(kStartCaption) + u' ' + NameOf(FileNamePart(SourceFileName)));
    InBoxLines->Clear();
    LoadTextFile(*InBoxLines, SourceFileName);
    OutBox->setFocus(Qt::OtherFocusReason);
    Convert();
    // The wait lasts until the user sees both lists.
    InBox->repaint();
    OutBox->repaint();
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
    // that the ".rte" name hits is asked about here, a dangling link too
    // (saving creates the file it names). A folder of that name is nothing
    // to replace: saving fails on it at once.
    const QFileInfo existing(SaveDialog->fileName);
    if (target != confirmed && (existing.exists() || existing.isSymLink()) && !existing.isDir() &&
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

// Convert reads the whole text of InBox at once, lent in pieces where the
// area holds it as it is: a text area hands out one line at a time only at
// the cost of a conversion from its own encoding for each.
void TMainForm::Convert()
{
    FileSaveAsItem->setEnabled(kerbo::Convert(*InBoxLines, *OutBoxLines));
}

} // namespace kerbo::ui
