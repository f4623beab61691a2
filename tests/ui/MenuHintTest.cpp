// The status line while the user moves through the menu.
#include "Fixture.h"

#include "ui/widgets/GroupBox.h"
#include "ui/widgets/HintTracker.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/SplitterBar.h"
#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusTipEvent>

namespace kerbo::ui::test {
namespace {

// Keys go where the keyboard would send them: the open menu, else the
// focused control (the menu bar while its title is lit), else the window.
void Press(TMainForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Checks the status line while the menu is walked by keyboard and by mouse, while entries are
    // chosen by Enter, by access key and by shortcut, and while status tips arrive from other
    // controls. The table-driven tests run each step through Press or a mouse move and compare
    // Status() after it. Press picks the receiver in order: open popup, then focused widget, then
    // the window, so a key pressed while the menu is open reaches the menu. ApplicationHintTest
    // checks ApplicationHint on its own, without a window.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : static_cast<QWidget*>(&form), key, modifiers);
}

// One key press, the status text expected after it, and whether the file menu must then be open.
struct KeyStep {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* status;
    bool menuOpen;
};

TEST_F(MainFormTest, KeyboardThroughTheMenuShowsTheHighlightedEntrysHint)
{
    // The steps depend on their order: each starts from the highlight the previous step left. The
    // entries run Öffnen, the grey Speichern, a separator and Beenden, so Down and Up wrap around
    // the ends and skip the separator.
    const KeyStep steps[] = {
        {"Alt+D opens the menu on its first entry",
         Qt::Key_D,
         Qt::AltModifier,
         "Existierende Datei öffnen",
         true},
        {"down to the grey entry", Qt::Key_Down, Qt::NoModifier, "Aktuelle Datei Speichern", true},
        {"down past the separator", Qt::Key_Down, Qt::NoModifier, "Diese Anwendung beenden", true},
        {"down wraps to the top", Qt::Key_Down, Qt::NoModifier, "Existierende Datei öffnen", true},
        {"up wraps to the bottom", Qt::Key_Up, Qt::NoModifier, "Diese Anwendung beenden", true},
        {"up past the separator", Qt::Key_Up, Qt::NoModifier, "Aktuelle Datei Speichern", true},
        {"Esc closes the menu, the title stays lit", Qt::Key_Escape, Qt::NoModifier, "", false},
        {"down opens it again", Qt::Key_Down, Qt::NoModifier, "Existierende Datei öffnen", true},
        {"Esc closes it", Qt::Key_Escape, Qt::NoModifier, "", false},
        {"Esc leaves the menu bar", Qt::Key_Escape, Qt::NoModifier, "", false},
    };
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.what);
        Press(*form, step.key, step.modifiers);
        EXPECT_EQ(Status(), QString::fromUtf8(step.status));
        EXPECT_EQ(form->FileMenu->isVisible(), step.menuOpen);
    }
}

TEST_F(MainFormTest, MouseThroughTheMenuShowsHintsAndNothingOnTheSeparatorOrTheTitle)
{
    // A click on the title opens the menu with no entry highlighted, so the status line starts
    // empty.
    QTest::mouseClick(form->MainMenu,
                      Qt::LeftButton,
                      {},
                      form->MainMenu->actionGeometry(form->FileMenu->menuAction()).center());
    ASSERT_TRUE(form->FileMenu->isVisible());
    EXPECT_EQ(Status(), QString());

    struct MouseStep {
        const char* what;
        QWidget* widget;
        QPoint at;
        const char* status;
    };
    QMenu* menu = form->FileMenu;
    const QPoint title = form->MainMenu->actionGeometry(menu->menuAction()).center();
    // The last step but one maps the bar's title into the menu's coordinates, so the move still
    // goes to the menu widget while the pointer lands on the title.
    const MouseStep steps[] = {
        {"Öffnen", menu, menu->actionGeometry(form->FileOpenItem).center(), "Existierende Datei öffnen"},
        {"grey Speichern",
         menu,
         menu->actionGeometry(form->FileSaveAsItem).center(),
         "Aktuelle Datei Speichern"},
        {"separator", menu, menu->actionGeometry(form->N4).center(), ""},
        {"Beenden", menu, menu->actionGeometry(form->FileExitItem).center(), "Diese Anwendung beenden"},
        {"back to the title", menu, menu->mapFromGlobal(form->MainMenu->mapToGlobal(title)), ""},
        {"Öffnen again",
         menu,
         menu->actionGeometry(form->FileOpenItem).center(),
         "Existierende Datei öffnen"},
    };
    for (const MouseStep& step : steps) {
        SCOPED_TRACE(step.what);
        QTest::mouseMove(step.widget, step.at);
        EXPECT_EQ(Status(), QString::fromUtf8(step.status));
        EXPECT_TRUE(menu->isVisible());
    }
    Press(*form, Qt::Key_Escape);
    EXPECT_EQ(Status(), QString());
}

TEST_F(MainFormTest, ChoosingAnEntryEmptiesTheStatusLineBeforeItsCommandRuns)
{
    // The value starts non-empty, so if the command never ran, the final comparison fails.
    QString statusDuringCommand = QStringLiteral("not run");
    QObject::connect(
        form->FileOpenItem, &QAction::triggered, form.get(), [&] { statusDuringCommand = Status(); });
    Press(*form, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(Status(), QString::fromUtf8("Existierende Datei öffnen"));
    Press(*form, Qt::Key_Return);
    EXPECT_EQ(statusDuringCommand, QString());
    EXPECT_EQ(Status(), QString());
    EXPECT_FALSE(form->FileMenu->isVisible());
}

TEST_F(MainFormTest, AccessKeysChooseTheirEntry)
{
    struct Case {
        Qt::Key key;
        QAction* item;
        int runs;
    };
    // F, S and B are pressed after Alt+D. The grey entry leaves the menu open, so the menu is
    // closed first, and the last Escape leaves the bar. Beenden comes last because it closes the
    // window.
    const Case cases[] = {
        {Qt::Key_F, form->FileOpenItem, 1},
        {Qt::Key_S, form->FileSaveAsItem, 0}, // grey: runs nothing
        {Qt::Key_B, form->FileExitItem, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        QSignalSpy runs(c.item, &QAction::triggered);
        Press(*form, Qt::Key_D, Qt::AltModifier);
        Press(*form, c.key);
        EXPECT_EQ(runs.count(), c.runs);
        if (form->FileMenu->isVisible())
            Press(*form, Qt::Key_Escape);
        Press(*form, Qt::Key_Escape);
        EXPECT_EQ(Status(), QString());
    }
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, ShortcutsRunEnabledEntriesAndLeaveTheStatusLineEmpty)
{
    struct Case {
        Qt::Key key;
        QAction* item;
        int runs;
    };
    // Ctrl+O and Ctrl+S go to InBox. Save is grey, so its shortcut runs nothing.
    const Case cases[] = {
        {Qt::Key_O, form->FileOpenItem, 1},
        {Qt::Key_S, form->FileSaveAsItem, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        QSignalSpy runs(c.item, &QAction::triggered);
        QTest::keyClick(form->InBox, c.key, Qt::ControlModifier);
        EXPECT_EQ(runs.count(), c.runs);
        EXPECT_EQ(Status(), QString());
        EXPECT_FALSE(form->FileMenu->isVisible());
    }
}

TEST(ApplicationHintTest, TheHandlerRunsOnlyWhenTheHintChanges)
{
    ApplicationHint hint;
    int calls = 0;
    hint.SetOnHint([&] { ++calls; });
    const struct {
        const char* text;
        int calls;
    } steps[] = {{"", 0}, {"a", 1}, {"a", 1}, {"b", 2}, {"", 3}};
    for (const auto& step : steps) {
        hint.Set(QString::fromUtf8(step.text));
        EXPECT_EQ(calls, step.calls) << step.text;
        EXPECT_EQ(hint.Text(), QString::fromUtf8(step.text));
    }
}

TEST_F(MainFormTest, AStatusTipFromAnyControlShowsInTheStatusLineAsTheApplicationHint)
{
    // Qt sends the status tip of what the pointer rests on to that control,
    // and on up to the window.
    for (const char* text : {"Existierende Datei öffnen", "Existierende Datei öffnen", "Zweiter Text", ""}) {
        SCOPED_TRACE(text);
        QStatusTipEvent tip(QString::fromUtf8(text));
        QApplication::sendEvent(form->InBox, &tip);
        EXPECT_EQ(form->Hint().Text(), QString::fromUtf8(text));
        EXPECT_EQ(Status(), QString::fromUtf8(text));
    }
}

TEST_F(MainFormTest, RestingTheMouseOnAControlShowsNoStatusText)
{
    // Moving the pointer over the panes, a group box, the splitter and the status line itself must
    // leave the status line empty.
    for (QWidget* control :
         QList<QWidget*>{form->InBox, form->OutBox, form->GroupBox1, form->Splitter1, form->StatusLine}) {
        SCOPED_TRACE(control->objectName().toStdString());
        QTest::mouseMove(control, control->rect().center());
        EXPECT_EQ(Status(), QString());
    }
}

} // namespace
} // namespace kerbo::ui::test
