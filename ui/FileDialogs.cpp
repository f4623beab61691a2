#include "ui/FileDialogs.h"

#include "ui/ErrorDisplay.h"
#include "ui/System.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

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

// Qt's file model writes sizes and dates in the system's formats: on Linux
// those the environment names, on Windows the user's regional settings,
// which no environment changes. The dialogs show them German either way.
class GermanFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case kSize:
            // A folder has no size, as in Qt's own column.
            return files->isDir(file) ? QString() : german_.formattedDataSize(files->size(file));
        case kModified:
            return german_.toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // The columns of QFileSystemModel.
    static constexpr int kSize = 1;
    static constexpr int kModified = 3;
    const QLocale german_{QLocale::German, QLocale::Germany};
};

// Qt sizes the size, type and date columns for "128.88 GB" and
// "10/29/81 02:02PM"; German sizes, types and dates are wider ("826 Bytes",
// "Textdatei"). Whenever the shown files change, each column widens to what
// it shows, as far as it needs; the user can still narrow it.
void WideEnoughColumns(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr || details->model() == nullptr)
        return;
    auto* widen = new QTimer(details);
    widen->setSingleShot(true);
    widen->setInterval(0);
    QObject::connect(widen, &QTimer::timeout, details, [details] {
        QAbstractItemView& view = *details;
        for (int column = 1; column < details->header()->count(); ++column) {
            const int needed =
                std::max(view.sizeHintForColumn(column), details->header()->sectionSizeHint(column));
            if (details->header()->sectionSize(column) < needed)
                details->header()->resizeSection(column, needed);
        }
    });
    const auto later = [widen] { widen->start(); };
    QObject::connect(details->model(), &QAbstractItemModel::rowsInserted, widen, later);
    QObject::connect(details->model(), &QAbstractItemModel::dataChanged, widen, later);
    QObject::connect(details->model(), &QAbstractItemModel::layoutChanged, widen, later);
    QObject::connect(details->model(), &QAbstractItemModel::modelReset, widen, later);
}

} // namespace

namespace {

// What every file dialog takes from its component, whoever draws it.
void ApplySettings(QFileDialog& dialog, const FileDialog& settings)
{
    dialog.setWindowTitle(settings.title);
    dialog.setAcceptMode(settings.mode == FileDialog::Mode::Open ? QFileDialog::AcceptOpen
                                                                 : QFileDialog::AcceptSave);
    // Neither dialog insists that the file or its folder exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setNameFilters(settings.filters);
    dialog.selectNameFilter(settings.filters.value(settings.filterIndex));
    dialog.setDefaultSuffix(settings.defaultExtension);
    if (!settings.folder.isEmpty())
        dialog.setDirectory(settings.folder);
}

} // namespace

void ConfigureFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    // Set first: the options decide which dialog the others reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new GermanFileColumns(&dialog));
    WideEnoughColumns(dialog);
    ApplySettings(dialog, settings);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        ShowEveryFileFor(dialog, filter);
    });
    ShowEveryFileFor(dialog, dialog.selectedNameFilter());
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
}

void ConfigureNativeFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    ApplySettings(dialog, settings);
    // The system's dialog takes the name alone into its name field; a name
    // with a folder opens in that folder.
    const QFileInfo named(settings.fileName);
    const bool namedFolder = !settings.folder.isEmpty() || named.isAbsolute();
    if (settings.folder.isEmpty() && named.isAbsolute())
        dialog.setDirectory(named.absolutePath());
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
    // Where no folder is named, Qt would hand the dialog the working
    // directory, for a program started from the Start menu its own folder,
    // and the system's dialog always opens in a folder it is handed. Without
    // one it opens where the user last opened or saved a file with this
    // program. Dropped after the name is taken: Qt places a name without a
    // folder in this one.
    if (!namedFolder)
        dialog.setDirectory(QString());
}

bool ModalFileDialogRunner::Run(FileDialog& settings, QWidget* owner)
{
    QFileDialog dialog(owner);
    ConfigureSystemFileDialog(dialog, settings);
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
