#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace kerbo::ui {

// A file dialog component of the main window: the settings of one system
// file dialog and what it keeps between showings. It shows nothing itself;
// a FileDialogRunner does.
class FileDialog final : public QObject {
public:
    enum class Mode { Open, Save };

    FileDialog(Mode openOrSave, const QString& name, const QString& caption, const QStringList& patterns,
               QObject* parent);

    const Mode mode;
    const QString title;
    // Descriptions with their patterns in parentheses, in the order shown.
    const QStringList filters;
    // Appended as ".rte" to a name typed without an extension.
    const QString defaultExtension = QStringLiteral("rte");
    // Ask before returning the name of a file that exists.
    const bool overwritePrompt;

    // Before a showing, the name offered in the name field; after one that
    // returned true, the full path of the one file chosen.
    QString fileName;
    // The folder shown first when fileName names none; empty: the dialog's
    // own choice (Windows': the folder last used with the program).
    QString folder;
    // The filter selected at the next showing: the first, then the one
    // selected when the user last confirmed.
    int filterIndex = 0;
};

// `OpenDialog`: "MN4 Routendatei öffnen", text files, then all files.
FileDialog* MakeOpenDialog(QObject* parent);
// `SaveDialog`: "MN|4.2 Routendatei speichern !", route files, then text files.
FileDialog* MakeSaveDialog(QObject* parent);

// Sets up Qt's own file dialog as `settings` say, offering its file name in
// its folder, with sizes and dates in German. Never the desktop's dialog:
// that one keeps a history of its own and speaks the desktop's language. A
// filter "(*.*)" shows every file, a name without a dot included, as "*.*"
// does where its text comes from.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialog& settings);

// Sets up the system's common file dialog, which Qt shows through its
// platform plugin where there is one (on Windows), as `settings` say: the
// same title, filters, default extension and question before replacing a
// file; its language, formats and remembered folders are the system's.
void ConfigureNativeFileDialog(QFileDialog& dialog, const FileDialog& settings);

// The one way the program shows a file dialog, replaced in tests.
class FileDialogRunner {
public:
    virtual ~FileDialogRunner() = default;

    // Shows `dialog` modally over `owner`. True exactly when the user
    // confirmed one file name, which is then in dialog.fileName; cancelling,
    // closing and failing all give false and leave the dialog as it was.
    virtual bool Run(FileDialog& dialog, QWidget* owner) = 0;

    // Asks over `owner` whether the existing file at `path`, which the user
    // did not name in the dialog, may be replaced. True for "Ja".
    virtual bool ConfirmReplace(const QString& path, QWidget* owner) = 0;
};

// The system's file dialog (ConfigureSystemFileDialog), opened in the
// component's folder or where the dialog chooses.
class ModalFileDialogRunner final : public FileDialogRunner {
public:
    bool Run(FileDialog& dialog, QWidget* owner) override;
    bool ConfirmReplace(const QString& path, QWidget* owner) override;
};

} // namespace kerbo::ui
