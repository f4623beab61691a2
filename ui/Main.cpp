/*
 * Builds the main window: two text areas in panels split by a bar inside a PaneStack, the Datei
 * menu from a table, the status line, both dialog components and file drops. Menu commands, drops
 * and OutBox changes all run inside Guarded, so a failure ends that handler and reaches the
 * ErrorDisplay. Execute shows a dialog through the runner and then hands activation back to the
 * window.
 */
#include "ui/Main.h"

#include "ui/AppInfo.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/FileDrops.h"
#include "ui/Fonts.h"
#include "ui/ModalEnd.h"
#include "ui/widgets/GroupBox.h"
#include "ui/widgets/MenuKey.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/PaneStack.h"
#include "ui/widgets/SplitterBar.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace kerbo::ui {

// The destructor clears this only while it still points at that window, so destroying an older
// window leaves a newer one's pointer in place.
TMainForm* MainForm = nullptr;

namespace {

constexpr int kLeft = 162;
constexpr int kTop = 113;
// Starting height of Panel1, the upper pane, set before SetParts arranges Panel1, Splitter1 and
// Panel2.
constexpr int kUpperPaneHeight = 225;

const char* const kInstruction =
    " Die lat und lon Felder aus der Tabelle Waypoints als Textdatei einlesen, dazu Tabelle öffnen, "
    "die Spalten komplett kopieren und in eine Textdatei einfügen. ";

} // namespace

TMainForm::TMainForm(FileDialogRunner& dialogs, ErrorDisplay& errors) : dialogs_(dialogs), errors_(errors)
{
    // Set before anything else, so that any code run during the rest of construction already finds
    // the window through MainForm.
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(kStartCaption));
    setWindowIcon(QApplication::windowIcon());

    BuildPanes();
    BuildMenu();

    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFixedHeight(kStatusLineHeight);
    StatusLine->setSizeGripEnabled(true);
    setStatusBar(StatusLine);

    OpenDialog = MakeOpenDialog(this);
    SaveDialog = MakeSaveDialog(this);

    // A file dropped on the window or on either text area opens through OpenDroppedFile inside
    // Guarded. The viewports are watched because each text area takes drops of its own.
    auto* drops =
        new FileDrops(*this, [this](const QString& name) { Guarded([&] { OpenDroppedFile(name); }); });
    drops->Watch(*InBox->viewport());
    drops->Watch(*OutBox->viewport());

    FormCreate(this);

    // The bar as the window's layout places it: Windows' style leaves a
    // line below it, which its size hint does not count.
    const int menuHeight = MainMenu->heightForWidth(kClientWidth);
    resize(kClientWidth, (menuHeight >= 0 ? menuHeight : MainMenu->sizeHint().height()) + kClientHeight);
    move(kLeft, kTop);
    // The first focusable control in tab order gets the focus when the window
    // is first activated.
    InBox->setFocus(Qt::OtherFocusReason);
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::BuildPanes()
{
    // The PaneStack is the central widget. The panels go into its Client() widget, while the
    // splitter bar is given the stack itself.
    panes_ = new PaneStack(this);
    panes_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(panes_);
    QWidget* client = panes_->Client();

    Panel1 = new Panel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    GroupBox1 = new GroupBox(QString::fromUtf8(kInstruction), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    InBox = new TextArea(QStringLiteral("InBox"), GroupBox1);
    InBox->SetTextFont(TextAreaFont());
    // The instruction is too long for the area's name. A screen reader
    // speaks it as the name of the group the area lies in, whenever the area
    // gets the keyboard: as the area's description too, it was heard twice.
    InBox->setAccessibleName(QStringLiteral("Wegpunktliste"));
    GroupBox1->SetContent(InBox);
    Panel1->SetContent(GroupBox1);

    Splitter1 = new SplitterBar(*panes_);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    Panel2 = new Panel(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    GroupBox2 = new GroupBox(QStringLiteral("MN|4.2 Routendatei"), Panel2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    OutBox = new TextArea(QStringLiteral("OutBox"), GroupBox2);
    OutBox->SetTextFont(TextAreaFont());
    OutBox->setAccessibleName(GroupBox2->title());
    GroupBox2->SetContent(OutBox);
    Panel2->SetContent(GroupBox2);

    // Both areas must exist before their line views wrap them. Only OutBox's view reports changes,
    // running OutBoxChange inside Guarded to enable or disable Speichern.
    InBoxLines = std::make_unique<TextAreaLineList>(*InBox);
    OutBoxLines = std::make_unique<TextAreaLineList>(*OutBox);
    OutBoxLines->SetOnChange([this] { Guarded([this] { OutBoxChange(OutBox); }); });

    Panel1->resize(kClientWidth, kUpperPaneHeight);
    panes_->SetParts(Panel1, Splitter1, Panel2);
    setTabOrder(InBox, OutBox);
}

void TMainForm::BuildMenu()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    FileMenu = MainMenu->addMenu(QStringLiteral("&Datei"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));

    // Each row fills the member pointer bound to item. A row with a null caption is a separator
    // and carries no shortcut, hint or command.
    struct Entry {
        QAction*& item;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* hint;
        void (TMainForm::*command)(QObject*);
    };
    const Entry entries[] = {
        {FileOpenItem,
         "FileOpenItem",
         "Ö&ffnen...",
         QKeySequence(Qt::CTRL | Qt::Key_O),
         "Existierende Datei öffnen",
         &TMainForm::FileOpen},
        {FileSaveAsItem,
         "FileSaveAsItem",
         "&Speichern",
         QKeySequence(Qt::CTRL | Qt::Key_S),
         "Aktuelle Datei Speichern",
         &TMainForm::FileSaveAs},
        {N4, "N4", nullptr, {}, nullptr, nullptr},
        {FileExitItem, "FileExitItem", "&Beenden", {}, "Diese Anwendung beenden", &TMainForm::FileExit},
    };
    for (const Entry& entry : entries) {
        if (entry.caption == nullptr) {
            entry.item = FileMenu->addSeparator();
        } else {
            entry.item = FileMenu->addAction(QString::fromUtf8(entry.caption));
            entry.item->setShortcut(entry.shortcut);
            entry.item->setStatusTip(QString::fromUtf8(entry.hint));
            Bind(entry.item, entry.command);
        }
        entry.item->setObjectName(QString::fromUtf8(entry.name));
    }
    // Starts disabled because OutBox is still empty; OutBoxChange enables it once OutBox holds a
    // line.
    FileSaveAsItem->setEnabled(false);
    new MenuKey(*MainMenu, *this);
}

void TMainForm::Bind(QAction* item, void (TMainForm::*command)(QObject*))
{
    // The action itself is passed as the sender, and the checked flag of the triggered signal is
    // dropped.
    connect(
        item, &QAction::triggered, this, [this, item, command] { Guarded([&] { (this->*command)(item); }); });
}

void TMainForm::FormCreate(QObject*)
{
    // The tracker is given hint_, the window and FileMenu, and each hint that hint_ then reports
    // goes to ShowHint.
    new HintTracker(hint_, *this, *FileMenu);
    hint_.SetOnHint([this] { ShowHint(QApplication::instance()); });
}

void TMainForm::ShowHint(QObject*)
{
    StatusLine->showMessage(hint_.Text());
}

bool TMainForm::Execute(FileDialog& dialog)
{
    const bool chosen = dialogs_.Run(dialog, this);
    // Runs whether the user confirmed or cancelled, since both end a modal dialog over the window.
    GiveBackActivation(*this);
    return chosen;
}

void TMainForm::Guarded(const std::function<void()>& handler)
{
    RunGuarded(errors_, handler);
}

} // namespace kerbo::ui
