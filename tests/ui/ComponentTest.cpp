// The window as built: components, their places, the menu, the start state.
#include "Fixture.h"

#include "ui/AppInfo.h"
#include "ui/ShortcutNames.h"
#include "ui/widgets/GroupBox.h"
#include "ui/widgets/PaneStack.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSizeGrip>

#include <memory>
#include <string>

namespace kerbo::ui::test {
namespace {

TEST_F(MainFormTest, StartsWithEmptyStatusLineFocusInInBoxEmptyAreasAndSaveGrey)
{
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form->InBox);
    EXPECT_TRUE(form->InBox->text().isEmpty());
    EXPECT_TRUE(form->OutBox->text().isEmpty());
    EXPECT_FALSE(form->FileSaveAsItem->isEnabled());
    EXPECT_TRUE(form->FileOpenItem->isEnabled());
    EXPECT_TRUE(form->FileExitItem->isEnabled());
    // MainForm must refer to the very form the fixture built.
    EXPECT_EQ(MainForm, form.get());
}

TEST_F(MainFormTest, CaptionIsTheStartCaptionAndTheApplicationCarriesTitleAndVersion)
{
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Kerbo Waypointkonverter  \u00a9 Kerbo-Werkstatt"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Kerbo Waypoint Konverter"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(KERBO_VERSION));
    // The description and language are kept as dynamic properties of the application object, not
    // in Qt fields of their own.
    EXPECT_EQ(qApp->property("fileDescription").toString(),
              QStringLiteral("Kerbo Waipoint Konverter zu MN|4.2 Routendaten"));
    EXPECT_EQ(qApp->property("language").toString(), QStringLiteral("de-DE"));
    // Qt appends a display name to every title bar text; there must be none.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    EXPECT_FALSE(form->windowIcon().isNull());
    // actualSize never scales up, so this passes only if the icon holds a 32 by 32 image.
    EXPECT_EQ(QApplication::windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
}

// The geometry is relative to the parent widget. An empty parent name matches a parent with no
// object name, which for Panel1 is the client area checked below.
struct Placement {
    const char* name;
    const char* parent;
    QRect geometry;
};

TEST_F(MainFormTest, ComponentsSitWhereTheLayoutPutsThem)
{
    // The heights chain without gaps. Panel1 runs from 0 to 225, the splitter from 225 to 234, and
    // Panel2 from 234 for 167 rows, ending at 401 where the status line begins.
    const Placement placements[] = {
        {"Panel1", "", QRect(0, 0, 799, 225)},
        {"GroupBox1", "Panel1", QRect(1, 1, 797, 223)},
        {"InBox", "GroupBox1", QRect(2, 15, 793, 206)},
        {"Splitter1", "", QRect(0, 225, 799, 9)},
        {"Panel2", "", QRect(0, 234, 799, 167)},
        {"GroupBox2", "Panel2", QRect(1, 1, 797, 165)},
        {"OutBox", "GroupBox2", QRect(2, 15, 793, 148)},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        auto* widget = form->findChild<QWidget*>(QString::fromUtf8(p.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(p.parent));
        EXPECT_EQ(widget->geometry(), p.geometry);
    }
    // Panes and bar stack in the client area above the status line.
    EXPECT_EQ(form->Panel1->parentWidget(), form->Panes().Client());
    const QWidget* stack = form->centralWidget();
    EXPECT_EQ(stack, &form->Panes());
    // The status line's position is taken relative to the stack, so it compares with the panes'
    // coordinates.
    const QRect status(form->StatusLine->geometry().topLeft() - stack->geometry().topLeft(),
                       form->StatusLine->size());
    EXPECT_EQ(status, QRect(0, 401, 799, 23));
    EXPECT_EQ(stack->geometry().top(), form->MainMenu->geometry().bottom() + 1);
    // 424 is 401 rows of panes plus the status line's 23.
    EXPECT_EQ(form->height() - stack->geometry().top(), 424);
    EXPECT_EQ(form->width(), 799);
    // The fixed layout fits the client area at this window size, so no vertical bar appears.
    EXPECT_FALSE(form->Panes().verticalScrollBar()->isVisible());
}

TEST_F(MainFormTest, NonVisualComponentsExistUnderTheirNames)
{
    for (const char* name : {"MainMenu",
                             "FileMenu",
                             "FileOpenItem",
                             "FileSaveAsItem",
                             "N4",
                             "FileExitItem",
                             "OpenDialog",
                             "SaveDialog",
                             "StatusLine"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(form->findChild<QObject*>(QString::fromUtf8(name)), nullptr);
    }
    // N4 is the separator between Speichern and Beenden in the File menu.
    EXPECT_TRUE(form->N4->isSeparator());
    // The window is sizeable: a grip shows at the right end of the status line.
    const auto* grip = form->StatusLine->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    EXPECT_EQ(grip->geometry().right(), form->StatusLine->rect().right());
}

TEST_F(MainFormTest, GroupBoxesCarryTheirCaptions)
{
    EXPECT_EQ(
        form->GroupBox1->title(),
        QString::fromUtf8(" Die lat und lon Felder aus der Tabelle Waypoints als Textdatei einlesen, dazu "
                          "Tabelle öffnen, die Spalten komplett kopieren und in eine Textdatei einfügen. "));
    EXPECT_EQ(form->GroupBox2->title(), QStringLiteral("MN|4.2 Routendatei"));
}

// A screen reader that gives InBox the keyboard speaks the names and
// descriptions of the area and of every ancestor it enters: the instruction
// above the list is heard once, not as the group's name and again as the
// area's description.
TEST_F(MainFormTest, TheInstructionIsHeardOnceWhenInBoxGetsTheKeyboard)
{
    // Trimmed, because the title carries a space at each end.
    const QString instruction = form->GroupBox1->title().trimmed();
    int heard = 0;
    // Walks from InBox up through each accessible ancestor and counts the instruction in both the
    // name and the description of each.
    for (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(form->InBox); node != nullptr;
         node = node->parent()) {
        for (const auto kind : {QAccessible::Name, QAccessible::Description})
            heard += static_cast<int>(node->text(kind).count(instruction));
    }
    EXPECT_EQ(heard, 1);
    const QAccessibleInterface* area = QAccessible::queryAccessibleInterface(form->InBox);
    // The area's name is its own short label, so the one place the instruction is heard lies
    // elsewhere in the chain.
    EXPECT_EQ(area->text(QAccessible::Name), QStringLiteral("Wegpunktliste"));
}

struct MenuEntry {
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* hint;
    bool enabled;
};

TEST_F(MainFormTest, MenuEntriesShowCaptionsGermanShortcutsAndHints)
{
    EXPECT_EQ(form->FileMenu->title(), QStringLiteral("&Datei"));
    // The menu bar holds the File menu and nothing else.
    EXPECT_EQ(form->MainMenu->actions(), QList<QAction*>{form->FileMenu->menuAction()});
    const MenuEntry entries[] = {
        {"FileOpenItem", "Ö&ffnen...", "Strg+O", "Existierende Datei öffnen", true},
        {"FileSaveAsItem", "&Speichern", "Strg+S", "Aktuelle Datei Speichern", false},
        {"N4", "", "", "", true},
        {"FileExitItem", "&Beenden", "", "Diese Anwendung beenden", true},
    };
    const QList<QAction*> actions = form->FileMenu->actions();
    // Exactly four actions in the table's order, so entries[i] describes actions[i].
    ASSERT_EQ(actions.size(), 4);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const MenuEntry& e = entries[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(actions[i]->objectName(), QString::fromUtf8(e.name));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(e.caption));
        // NativeText goes through translation, which is where ShortcutNames turns Ctrl into Strg.
        EXPECT_EQ(actions[i]->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(e.shortcut));
        EXPECT_EQ(actions[i]->statusTip(), QString::fromUtf8(e.hint));
        EXPECT_EQ(actions[i]->isEnabled(), e.enabled);
    }
}

TEST(ShortcutNamesTest, NamesTheModifiersInGermanWithoutQtsTranslation)
{
    // It answers only the QShortcut context and only the modifiers it knows. An empty answer, as
    // for Meta or another context, leaves Qt's own text in place.
    ShortcutNames names;
    EXPECT_EQ(names.translate("QShortcut", "Ctrl"), QStringLiteral("Strg"));
    EXPECT_EQ(names.translate("QShortcut", "Shift"), QStringLiteral("Umschalt"));
    EXPECT_EQ(names.translate("QShortcut", "Meta"), QString());
    EXPECT_EQ(names.translate("QFileDialog", "Ctrl"), QString());
}

TEST_F(MainFormTest, OnlyTheTextAreasTakeTheFocusAndNoControlHasAHint)
{
    QList<QWidget*> tabStops;
    // Goes once round the focus chain, from the window back to itself, and keeps the widgets that
    // Tab can reach.
    for (QWidget* w = form->nextInFocusChain(); w != form.get(); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.get()) && w->isEnabled())
            tabStops.push_back(w);
    }
    EXPECT_EQ(tabStops, (QList<QWidget*>{form->InBox, form->OutBox}));
    // No widget, hidden ones included, carries a tool tip or a status tip. The menu hints sit on
    // actions, which are not widgets.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        SCOPED_TRACE(widget->objectName().toStdString() + " " + widget->metaObject()->className());
        EXPECT_TRUE(widget->toolTip().isEmpty());
        EXPECT_TRUE(widget->statusTip().isEmpty());
    }
}

TEST_F(MainFormTest, TabAndShiftTabMoveTheFocusBetweenTheTextAreas)
{
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, "OutBox"},
        {Qt::Key_Tab, Qt::NoModifier, "InBox"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "OutBox"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "InBox"},
    };
    for (const Step& step : steps) {
        // Each key goes to whichever widget has focus at that moment, so the steps build on one
        // another.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(step.focus));
    }
    // Tab moves the focus and types no tab character into either area.
    EXPECT_TRUE(form->InBox->text().isEmpty());
    EXPECT_TRUE(form->OutBox->text().isEmpty());
}

// Member pointers let one loop run the same checks on both areas and their line lists.
struct AreaCase {
    const char* name;
    TextArea* TMainForm::*area;
    std::unique_ptr<TextAreaLineList> TMainForm::*lines;
};

const AreaCase kAreas[] = {
    {"InBox", &TMainForm::InBox, &TMainForm::InBoxLines},
    {"OutBox", &TMainForm::OutBox, &TMainForm::OutBoxLines},
};

TEST_F(MainFormTest, TextAreasScrollInsteadOfWrapping)
{
    const std::string wide(400, 'x'); // far wider than either area
    for (const AreaCase& c : kAreas) {
        SCOPED_TRACE(c.name);
        TextArea& area = *(form.get()->*c.area);
        EXPECT_TRUE(area.horizontalScrollBar()->isVisible()) << "shown while empty";
        EXPECT_TRUE(area.verticalScrollBar()->isVisible()) << "shown while empty";
        (form.get()->*c.lines)->SetText(wide + "\r\n" + wide);
        // Lets the area lay out the new text before its rows are counted.
        QCoreApplication::processEvents();
        // A wrap count of 1 for each line means neither line is wrapped onto a second row.
        for (long line : {0L, 1L})
            EXPECT_EQ(area.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, line), 1) << "one row on screen";
        // Ctrl+Home goes to the first line, then End goes to its end, which must scroll the view
        // to the right.
        QTest::keyClick(&area, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&area, Qt::Key_End);
        EXPECT_GT(area.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0)
            << "scrolls to the end of the line";
        EXPECT_GT(area.horizontalScrollBar()->value(), 0);
    }
}

TEST_F(MainFormTest, TypingAndEnterInEitherAreaMakeWindowsLines)
{
    for (const AreaCase& c : kAreas) {
        SCOPED_TRACE(c.name);
        TextArea* area = form.get()->*c.area;
        QTest::keyClicks(area, "a");
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, "b");
        // Return inserts CR LF, whatever the platform.
        EXPECT_EQ((form.get()->*c.lines)->GetText(), "a\r\nb");
    }
}

TEST_F(MainFormTest, TextAreasShowTheirOwnFontOverTheWindowsFont)
{
    for (const AreaCase& c : kAreas) {
        SCOPED_TRACE(c.name);
        const TextArea& area = *(form.get()->*c.area);
        // The areas use 13 pixels, against 11 for the window below.
        EXPECT_EQ(area.font().pixelSize(), 13);
#ifdef Q_OS_WIN
        // Windows has Arial; what stands in for it in a test's font folder
        // tells nothing. The release check looks at the real font.
        EXPECT_EQ(area.font().families(), QStringList{QStringLiteral("Arial")});
#else
        // QFontInfo gives the family actually matched, not the one that was requested.
        EXPECT_EQ(QFontInfo(area.font()).family(), QStringLiteral("Liberation Sans"));
#endif
    }
    EXPECT_EQ(form->font().pixelSize(), 11);
}

} // namespace
} // namespace kerbo::ui::test
