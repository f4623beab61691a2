#include "ui/FileDialogs.h"

#include "ui/ErrorDisplay.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <QFileDialog>
#include <QFileSystemModel>

#include <algorithm>

namespace kerbo::ui {

FileDialog::FileDialog(Mode openOrSave, const QString& name, const QString& caption,
                       const QStringList& patterns, QObject* parent)
    : QObject(parent),
      mode(openOrSave),
      title(caption),
      filters(patterns),
      overwritePrompt(openOrSave == Mode::Save)
{
    setObjectName(name);
}

FileDialog* MakeOpenDialog(QObject* parent)
{
    return new FileDialog(FileDialog::Mode::Open,
                          QStringLiteral("OpenDialog"),
                          QString::fromUtf8("MN4 Routendatei öffnen"),
                          {QStringLiteral("Textdatei(*.txt)"), QStringLiteral("Alle Dateien(*.*)")},
                          parent);
}

FileDialog* MakeSaveDialog(QObject* parent)
{
    return new FileDialog(FileDialog::Mode::Save,
                          QStringLiteral("SaveDialog"),
                          QStringLiteral("MN|4.2 Routendatei speichern !"),
                          {QStringLiteral("MN4.2 Routendatei(*.rte)"), QStringLiteral("Textdatei(*.txt)")},
                          parent);
}

namespace {

// Qt reads "*.*" as a name with a dot in it. Applied after Qt has set the
// selected filter's patterns, which it does before it reports the choice.
void ShowEveryFileFor(QFileDialog& dialog, const QString& filter)
{
    if (!filter.endsWith(QStringLiteral("(*.*)")))
        return;
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        files->setNameFilters({QStringLiteral("*")});
}

} // namespace

void ConfigureFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    dialog.setWindowTitle(settings.title);
    dialog.setAcceptMode(settings.mode == FileDialog::Mode::Open ? QFileDialog::AcceptOpen
                                                                 : QFileDialog::AcceptSave);
    // Neither dialog insists that the file or its folder exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(settings.filters);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        ShowEveryFileFor(dialog, filter);
    });
    dialog.selectNameFilter(settings.filters.value(settings.filterIndex));
    ShowEveryFileFor(dialog, dialog.selectedNameFilter());
    dialog.setDefaultSuffix(settings.defaultExtension);
    if (!settings.folder.isEmpty())
        dialog.setDirectory(settings.folder);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
}

bool ModalFileDialogRunner::Run(FileDialog& settings, QWidget* owner)
{
    QFileDialog dialog(owner);
    ConfigureFileDialog(dialog, settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.size() != 1)
        return false;
    settings.fileName = chosen.front();
    settings.filterIndex =
        static_cast<int>(std::max<qsizetype>(0, settings.filters.indexOf(dialog.selectedNameFilter())));
    return true;
}

bool ModalFileDialogRunner::ConfirmReplace(const QString& path, QWidget* owner)
{
    QMessageBox question(QMessageBox::Question,
                         BoxCaption(),
                         QStringLiteral("Die Datei %1 existiert bereits. Soll sie ersetzt werden?").arg(path),
                         QMessageBox::Yes | QMessageBox::No,
                         owner);
    question.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    question.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

} // namespace kerbo::ui
