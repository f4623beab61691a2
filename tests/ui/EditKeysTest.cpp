// A text area takes the keys of the system's multi-line edit control and
// no others: every key of QScintilla's own key map that the edit control
// lacks changes neither text nor selection nor mode, and a key with Alt or
// Ctrl alone types nothing.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <set>
#include <string>

namespace kerbo::ui::test {
namespace {

int Key(QKeyCombination combination)
{
    return combination.toCombined();
}

// The edit control's keys that change the text from the state below.
const std::set<int> kEditing = {
    Key(Qt::Key_Delete),
    Key(Qt::Key_Backspace),
    Key(Qt::SHIFT | Qt::Key_Backspace),
    Key(Qt::CTRL | Qt::Key_Backspace),
    Key(Qt::CTRL | Qt::Key_Delete),
    Key(Qt::CTRL | Qt::Key_X),
    Key(Qt::SHIFT | Qt::Key_Delete),
    Key(Qt::CTRL | Qt::Key_V),
    Key(Qt::SHIFT | Qt::Key_Insert),
    Key(Qt::Key_Return),
    Key(Qt::SHIFT | Qt::Key_Return),
    Key(Qt::CTRL | Qt::Key_Z),
    Key(Qt::ALT | Qt::Key_Backspace),
};

// The edit control's other keys: caret, selection, copy, the view.
const std::set<int> kMoving = {
    Key(Qt::Key_Left),
    Key(Qt::Key_Right),
    Key(Qt::Key_Up),
    Key(Qt::Key_Down),
    Key(Qt::Key_Home),
    Key(Qt::Key_End),
    Key(Qt::Key_PageUp),
    Key(Qt::Key_PageDown),
    Key(Qt::SHIFT | Qt::Key_Left),
    Key(Qt::SHIFT | Qt::Key_Right),
    Key(Qt::SHIFT | Qt::Key_Up),
    Key(Qt::SHIFT | Qt::Key_Down),
    Key(Qt::SHIFT | Qt::Key_Home),
    Key(Qt::SHIFT | Qt::Key_End),
    Key(Qt::SHIFT | Qt::Key_PageUp),
    Key(Qt::SHIFT | Qt::Key_PageDown),
    Key(Qt::CTRL | Qt::Key_Left),
    Key(Qt::CTRL | Qt::Key_Right),
    Key(Qt::CTRL | Qt::Key_Up),
    Key(Qt::CTRL | Qt::Key_Down),
    Key(Qt::CTRL | Qt::Key_Home),
    Key(Qt::CTRL | Qt::Key_End),
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Left),
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Home),
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_End),
    Key(Qt::CTRL | Qt::Key_C),
    Key(Qt::CTRL | Qt::Key_Insert),
    Key(Qt::CTRL | Qt::Key_A),
};

class EditKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(300, 200);
        area.show();
        area.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        list.SetOnChange([this] { ++edits; });
    }

    // Two words on each of three lines, part of the middle one selected,
    // one edit to undo, something to paste.
    void Prepare()
    {
        list.SetText("ab cd\r\nef gh\r\nij kl");
        area.SendScintilla(QsciScintillaBase::SCI_SETSEL, 8UL, 11L);
        QTest::keyClicks(&area, QStringLiteral("x"));
        area.SendScintilla(QsciScintillaBase::SCI_SETSEL, 8UL, 11L);
        QApplication::clipboard()->setText(QStringLiteral("48,5"));
        edits = 0;
    }

    struct State {
        QString text;
        long anchor;
        long caret;
        long overtype;
        long zoom;
        bool operator==(const State&) const = default;
    };
    State Now() const
    {
        return {area.text(),
                area.SendScintilla(QsciScintillaBase::SCI_GETANCHOR),
                area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                area.SendScintilla(QsciScintillaBase::SCI_GETOVERTYPE),
                area.SendScintilla(QsciScintillaBase::SCI_GETZOOM)};
    }

    void Press(int key)
    {
        const int modifiers = static_cast<int>(Qt::KeyboardModifierMask);
        QTest::keyClick(
            &area,
            static_cast<Qt::Key>(key & ~modifiers),
            Qt::KeyboardModifiers::fromInt(static_cast<Qt::KeyboardModifiers::Int>(key & modifiers)));
    }

    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
    int edits = 0;
};

TEST_F(EditKeysTest, OfQScintillasKeysOnlyTheEditControlsOnesDoAnything)
{
    QsciScintilla plain;
    std::set<int> keys;
    for (QsciCommand* command : plain.standardCommands()->commands()) {
        for (int key : {command->key(), command->alternateKey()}) {
            if (key != 0)
                keys.insert(key);
        }
    }
    ASSERT_GT(keys.size(), 70U) << "QScintilla's default map";
    for (const int key : keys) {
        const std::string name = QKeySequence(key).toString().toStdString();
        SCOPED_TRACE(name);
        Prepare();
        const State before = Now();
        Press(key);
        const State after = Now();
        EXPECT_EQ(after.overtype, 0) << "never overwrite mode";
        EXPECT_EQ(after.zoom, 0) << "never zoomed";
        if (kEditing.count(key) != 0) {
            EXPECT_NE(after.text, before.text) << "edits";
            EXPECT_EQ(edits, 1);
        } else if (kMoving.count(key) != 0) {
            EXPECT_EQ(after.text, before.text);
            EXPECT_EQ(edits, 0);
        } else {
            EXPECT_EQ(after, before) << "does nothing";
            EXPECT_EQ(edits, 0);
        }
    }
}

TEST_F(EditKeysTest, CtrlWithTheWheelScrollsAndNeverZooms)
{
    list.SetText("a\r\nb");
    QWheelEvent wheel(QPointF(10, 10),
                      area.mapToGlobal(QPointF(10, 10)),
                      QPoint(),
                      QPoint(0, 120),
                      Qt::NoButton,
                      Qt::ControlModifier,
                      Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_EQ(area.SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0);
}

// How the caret got to its place before a key: by the keys themselves, or
// put there by the program, the mouse or a screen reader.
enum class Placed { ByKeys, ByProgram, ByMouse, ByScreenReader };

struct KeyRow {
    const char* name;
    const char* text;
    long anchor; // the selection as the keys leave it, or the caret's place
    long caret;  // before the row's own placement
    Placed placed;
    long place; // where the placement puts the caret
    int key;
    const char* after;
    long caretAfter; // or, for a page, the column on the line the page reaches
    bool page = false;
};

// Lines of ten digits: line n starts at 12 * n. Four hundred are more than a page.
const char* const kDigits = "0123456789\r\n0123456789\r\n0123456789\r\n0123456789";
const std::string kPages = [] {
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += "0123456789\r\n";
    return text;
}();

const KeyRow kKeyRows[] = {
    {"Ctrl+Delete removes the selection",
     "abcd efgh ijkl",
     3,
     5,
     Placed::ByKeys,
     0,
     Key(Qt::CTRL | Qt::Key_Delete),
     "abcefgh ijkl",
     3},
    {"Ctrl+Backspace removes the selection",
     "abcd efgh ijkl",
     3,
     5,
     Placed::ByKeys,
     0,
     Key(Qt::CTRL | Qt::Key_Backspace),
     "abcefgh ijkl",
     3},
    {"Ctrl+Backspace removes the selection only",
     "abcd efgh ijkl",
     1,
     4,
     Placed::ByKeys,
     0,
     Key(Qt::CTRL | Qt::Key_Backspace),
     "a efgh ijkl",
     1},
    {"Ctrl+Delete removes a selection made backwards",
     "abcd efgh ijkl",
     5,
     3,
     Placed::ByKeys,
     0,
     Key(Qt::CTRL | Qt::Key_Delete),
     "abcefgh ijkl",
     3},
    {"Ctrl+Delete without a selection removes the word",
     "abcd efgh ijkl",
     5,
     5,
     Placed::ByKeys,
     0,
     Key(Qt::CTRL | Qt::Key_Delete),
     "abcd ijkl",
     5},
    // The keys leave their column 7 on the last line behind; the caret is
    // then put at column 2 of the third.
    {"Up after the program put the caret",
     kDigits,
     43,
     43,
     Placed::ByProgram,
     26,
     Key(Qt::Key_Up),
     kDigits,
     14},
    {"Down after the program put the caret",
     kDigits,
     43,
     43,
     Placed::ByProgram,
     26,
     Key(Qt::Key_Down),
     kDigits,
     38},
    {"Page Up after the program put the caret",
     kPages.c_str(),
     3607,
     3607,
     Placed::ByProgram,
     3590,
     Key(Qt::Key_PageUp),
     kPages.c_str(),
     2,
     true},
    {"Page Down after the program put the caret",
     kPages.c_str(),
     7,
     7,
     Placed::ByProgram,
     14,
     Key(Qt::Key_PageDown),
     kPages.c_str(),
     2,
     true},
    {"Shift+Up after the program put the caret",
     kDigits,
     43,
     43,
     Placed::ByProgram,
     26,
     Key(Qt::SHIFT | Qt::Key_Up),
     kDigits,
     14},
    {"Up after a screen reader put the caret",
     kDigits,
     43,
     43,
     Placed::ByScreenReader,
     26,
     Key(Qt::Key_Up),
     kDigits,
     14},
    {"Down after a screen reader put the caret",
     kDigits,
     7,
     7,
     Placed::ByScreenReader,
     14,
     Key(Qt::Key_Down),
     kDigits,
     26},
    {"Page Down after a screen reader put the caret",
     kPages.c_str(),
     7,
     7,
     Placed::ByScreenReader,
     14,
     Key(Qt::Key_PageDown),
     kPages.c_str(),
     2,
     true},
    {"Up after a click", kDigits, 43, 43, Placed::ByMouse, 26, Key(Qt::Key_Up), kDigits, 14},
    {"Down after a click", kDigits, 7, 7, Placed::ByMouse, 14, Key(Qt::Key_Down), kDigits, 26},
    {"Up and Down keep their own column", kDigits, 43, 43, Placed::ByKeys, 0, Key(Qt::Key_Up), kDigits, 31},
};

TEST_F(EditKeysTest, KeysActOnTheSelectionAndTheCaretsOwnColumn)
{
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&area)->textInterface();
    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        list.SetText(row.text);
        // The keys go to the anchor first, then extend or move to the caret.
        area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(row.anchor));
        Press(Key(Qt::Key_Right));
        Press(Key(Qt::Key_Left));
        const Qt::KeyboardModifiers extend = row.caret != row.anchor ? Qt::ShiftModifier : Qt::NoModifier;
        for (long at = row.anchor; at < row.caret; ++at)
            QTest::keyClick(&area, Qt::Key_Right, extend);
        for (long at = row.anchor; at > row.caret; --at)
            QTest::keyClick(&area, Qt::Key_Left, extend);
        ASSERT_EQ(area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), row.caret);
        switch (row.placed) {
        case Placed::ByKeys:
            break;
        case Placed::ByProgram:
            area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(row.place));
            break;
        case Placed::ByScreenReader:
            reader->setCursorPosition(static_cast<int>(row.place));
            break;
        case Placed::ByMouse: {
            const QRect character = reader->characterRect(static_cast<int>(row.place));
            QTest::mouseClick(
                area.viewport(),
                Qt::LeftButton,
                Qt::NoModifier,
                area.viewport()->mapFromGlobal(character.topLeft() + QPoint(1, character.height() / 2)));
            break;
        }
        }
        // A click puts the caret at the edge of the character nearest to it,
        // which the fonts of the system decide: the key goes on from there.
        const long placed = area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        if (row.placed == Placed::ByMouse) {
            ASSERT_EQ(placed / 12, row.place / 12) << "the click's line";
        }
        const long shift = row.placed == Placed::ByMouse ? placed - row.place : 0;
        edits = 0;
        const QString before = area.text();
        Press(row.key);
        EXPECT_EQ(area.text(), QString::fromUtf8(row.after));
        const long caret = area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) - shift;
        if (row.page) {
            EXPECT_NE(caret / 12, row.place / 12) << "another line";
            EXPECT_EQ(caret % 12, row.caretAfter) << "its column";
        } else {
            EXPECT_EQ(caret, row.caretAfter);
        }
        EXPECT_EQ(edits, area.text() == before ? 0 : 1);
    }
}

struct Typed {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the platform sends with the key
    const char* typed; // what goes into the text
};

const Typed kTyped[] = {
    {"Alt+B", Qt::Key_B, Qt::AltModifier, "b", ""},
    {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", ""},
    {"Alt+F", Qt::Key_F, Qt::AltModifier, "f", ""},
    {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", ""},
    {"Alt+Shift+B", Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "B", ""},
    {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "\x04", ""},
    {"Ctrl+D with its letter", Qt::Key_D, Qt::ControlModifier, "d", ""},
    {"AltGr+Q on Windows", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
    {"AltGr+E on Windows",
     Qt::Key_unknown,
     Qt::ControlModifier | Qt::AltModifier,
     "\xE2\x82\xAC",
     "\xE2\x82\xAC"},
    {"Ctrl+Alt+Q on X11", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "\x11", ""},
    {"Ctrl+Alt+Shift+Q on X11",
     Qt::Key_Q,
     Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
     "\x11",
     ""},
    {"AltGr+Q on X11", Qt::Key_At, Qt::NoModifier, "@", "@"},
    {"AltGr+Q with the group switch", Qt::Key_At, Qt::GroupSwitchModifier, "@", "@"},
    {"a composed ä", Qt::Key_Adiaeresis, Qt::NoModifier, "\xC3\xA4", "\xC3\xA4"},
    {"a keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", "5"},
};

TEST_F(MainFormTest, AltWithALetterTypesNothingAndAltGrStillTypes)
{
    for (const Typed& typed : kTyped) {
        SCOPED_TRACE(typed.name);
        form->OutBoxLines->Clear();
        form->FileSaveAsItem->setEnabled(false);
        form->OutBox->setFocus();
        const QString text = QString::fromUtf8(typed.text);
        QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, text);
        QApplication::sendEvent(form->OutBox, &press);
        QKeyEvent release(QEvent::KeyRelease, typed.key, typed.modifiers, text);
        QApplication::sendEvent(form->OutBox, &release);
        EXPECT_EQ(form->OutBox->text(), QString::fromUtf8(typed.typed));
        EXPECT_EQ(form->FileSaveAsItem->isEnabled(), *typed.typed != '\0') << "\"&Speichern\"";
    }
}

// Keyboards without a Menu key open the context menu with Shift+F10: at the
// caret, in German, the selection kept for its "Kopieren".
TEST_F(MainFormTest, ShiftF10OpensTheContextMenuAtTheCaret)
{
    TextArea* area = form->InBox;
    form->InBoxLines->SetText("48,5\t11,2\r\n48,6\t11,3");
    area->setFocus();
    area->SendScintilla(QsciScintillaBase::SCI_SETSEL, 2UL, 8L);
    const QWidget& widget = *area;
    const QPoint caret =
        area->viewport()->mapToGlobal(widget.inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    QTest::keyClick(area, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a context menu";
    EXPECT_EQ(menu->pos(), caret);
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            texts << action->text().remove(u'&');
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopieren"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(area->SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 2);
    EXPECT_EQ(area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 8);
    menu->close();
    EXPECT_EQ(area->text(), QStringLiteral("48,5\t11,2\r\n48,6\t11,3"));
}

// Wine reports the AltGr key of a German keyboard as a key Qt has no name
// for, pressed before the character and released after it, and Qt's Windows
// plugin offers the window's shortcuts the empty key for it, which every
// shortcut begins with. Both keys go through the shortcuts, as the
// keyboard's do; a key without a name that carries a NUL is offered to them
// as the empty key on every platform.
TEST_F(MainFormTest, AKeyWithoutANameLeavesTheCharacterTypedWithItToTheArea)
{
    for (TextArea* area : {form->InBox, form->OutBox}) {
        SCOPED_TRACE(area->objectName().toStdString());
        area->setFocus();
        const QString at = QStringLiteral("@");
        QTest::sendKeyEvent(QTest::Press, area, Qt::Key(0), QString(QChar(0)), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Press, area, Qt::Key_At, at, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, area, Qt::Key_At, at, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, area, Qt::Key(0), QString(QChar(0)), Qt::NoModifier);
        EXPECT_EQ(area->text(), at);
    }
}

TEST_F(MainFormTest, AltDInATextAreaOpensTheMenuAndTypesNothing)
{
    form->OutBox->setFocus();
    QTest::keyClick(form->OutBox, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(form->FileMenu->isVisible());
    QTest::keyClick(form->FileMenu, Qt::Key_Escape);
    QTest::keyClick(form->MainMenu, Qt::Key_Escape);
    EXPECT_TRUE(form->OutBox->text().isEmpty());
}

} // namespace
} // namespace kerbo::ui::test
