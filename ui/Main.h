#pragma once

#include "ui/widgets/HintTracker.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace kerbo::ui {

class ErrorDisplay;
class FileDialog;
class FileDialogRunner;
class GroupBox;
class Panel;
class PaneStack;
class SplitterBar;
class TextArea;
class TextAreaLineList;

// The main window. Its components are public members named as in the
// window's layout; all of them are children of the window and live as long
// as it does. Handlers take the component that raised the event and do not
// use it.
class TMainForm final : public QMainWindow {
public:
    // `dialogs` shows the file dialogs and `errors` every failure of a
    // handler; both must outlive the window.
    TMainForm(FileDialogRunner& dialogs, ErrorDisplay& errors);
    ~TMainForm() override;

    // The window's creation event, run once the layout is built and before
    // the window is first shown: makes ShowHint the hint handler.
    void FormCreate(QObject* sender);
    // The hint handler: puts the application hint into the status line.
    void ShowHint(QObject* sender);

    // The commands of the "&Datei" menu.
    void FileOpen(QObject* sender);
    void FileSaveAs(QObject* sender);
    void FileExit(QObject* sender);
    // The change notification of OutBox: "&Speichern" can be chosen exactly
    // while OutBox holds a line.
    void OutBoxChange(QObject* sender);
    // A file dropped on the window opens as if confirmed in OpenDialog, and
    // the next Open offers it.
    void OpenDroppedFile(const QString& name);

    // Replaces the text of OutBox by the route lines of InBox.
    void Convert();

    // Shows one of the two dialog components through the dialog runner.
    bool Execute(FileDialog& dialog);
    // Runs a command or notification handler; a failure ends it and is shown.
    void Guarded(const std::function<void()>& handler);

    ApplicationHint& Hint() { return hint_; }
    // The panes, the splitter bar and the scrolling around them.
    PaneStack& Panes() { return *panes_; }

    Panel* Panel1 = nullptr;
    GroupBox* GroupBox1 = nullptr;
    TextArea* InBox = nullptr;
    SplitterBar* Splitter1 = nullptr;
    Panel* Panel2 = nullptr;
    GroupBox* GroupBox2 = nullptr;
    TextArea* OutBox = nullptr;
    QStatusBar* StatusLine = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* FileMenu = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* N4 = nullptr;
    QAction* FileExitItem = nullptr;
    FileDialog* OpenDialog = nullptr;
    FileDialog* SaveDialog = nullptr;

    // The line views of the two text areas.
    std::unique_ptr<TextAreaLineList> InBoxLines;
    std::unique_ptr<TextAreaLineList> OutBoxLines;

    // The path last confirmed in the open dialog, as the file system takes
    // it; empty until then.
    std::string SourceFileName;

    // The window's size inside its frame and menu bar.
    static constexpr int kClientWidth = 799;
    static constexpr int kClientHeight = 424;
    static constexpr int kStatusLineHeight = 23;

private:
    void BuildPanes();
    void BuildMenu();
    void Bind(QAction* item, void (TMainForm::*command)(QObject*));
    // Open from the name confirmed on: shown, loaded and converted.
    void OpenConfirmed(const QString& name);
    void ConvertGpx(std::string_view bytes);

    FileDialogRunner& dialogs_;
    ErrorDisplay& errors_;
    ApplicationHint hint_;
    PaneStack* panes_ = nullptr;
};

// The main window, set as soon as its creation begins.
extern TMainForm* MainForm;

} // namespace kerbo::ui
