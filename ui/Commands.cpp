// The commands of the "&Datei" menu, a dropped file and the change
// notification of OutBox.
#include "ui/Main.h"

#include "conversion/Convert.h"
#include "conversion/InputKind.h"
#include "files/FileNames.h"
#include "files/TextFile.h"
#include "gpx/GpxRouteText.h"
#include "gpx/GpxText.h"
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

// A file kerbo-rte reads as GPX, told as it tells it: by its first bytes,
// where they tell it (a list's first line does), so a large list is not
// looked at twice.
bool IsGpx(std::string_view bytes)
{
    constexpr std::size_t kBlock = 4096;
    InputKindSniffer kind;
    for (std::size_t at = 0; at < bytes.size() && !kind.Decided(); at += kBlock)
        kind.Feed(bytes.substr(at, kBlock));
    return kind.End() == InputKind::Gpx;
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
    OpenConfirmed(OpenDialog->fileName);
}

void TMainForm::OpenDroppedFile(const QString& name)
{
    OpenDialog->fileName = name;
    // Grey until the list is converted, as Open leaves it when a load fails.
    FileSaveAsItem->setEnabled(false);
    // The drag came from another program's window, which is still active.
    activateWindow();
    OpenConfirmed(name);
}

void TMainForm::OpenConfirmed(const QString& name)
{
    const WaitCursor waiting;
    // The closed dialog (or the drag) leaves the screen before the load
    // keeps the window from painting: the window is painted over it now.
    PaintWhole(*this);
    SourceFileName = PathOf(name);
    // Built from the start-up caption each time, so only the latest name shows.
    setWindowTitle(QString::fromUtf8(kStartCaption) + u' ' + NameOf(FileNamePart(SourceFileName)));
    InBoxLines->Clear();
    std::string bytes = ReadTextFile(SourceFileName);
    if (IsGpx(bytes)) {
        ConvertGpx(bytes);
    } else {
        InBoxLines->TakeText(std::move(bytes));
        OutBox->setFocus(Qt::OtherFocusReason);
        Convert();
    }
    // The wait lasts until the user sees both lists.
    InBox->repaint();
    OutBox->repaint();
}

// A GPX is shown as its encoding says. Its route lines come whole or not at
// all: a fault leaves OutBox empty and "&Speichern" grey, and the error box
// names the first faults.
void TMainForm::ConvertGpx(std::string_view bytes)
{
    {
        std::string decoded;
        InBoxLines->ShowUtf8(gpx::GpxTextForShowing(bytes, decoded));
    }
    OutBox->setFocus(Qt::OtherFocusReason);
    OutBoxLines->Clear();
    OutBoxLines->AddLines(gpx::GpxRouteText(bytes, "Datei " + SourceFileName));
    FileSaveAsItem->setEnabled(OutBoxLines->Count() > 0);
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
