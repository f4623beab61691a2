// A text area takes the keys of the system's multi-line edit control and
// no others: every key of QScintilla's own key map that the edit control
// lacks changes neither text nor selection nor mode, and a key with Alt or
// Ctrl alone types nothing.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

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
