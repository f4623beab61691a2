// Ctrl and Alt together are AltGr on Windows: a key pressed with them types
// the character Windows gives it and nothing else. Where Windows gives none,
// Qt's plugin makes a text of the key itself (the character it shows
// unshifted, MapVirtualKey's), as these events carry it: the area types
// nothing then.
#include "../Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QKeyEvent>

#include <windows.h>

namespace kerbo::ui::test {
namespace {

struct AltGrKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT virtualKey;
    const char* text; // what Qt's plugin sends with the key
    const char* typed;
};

const Qt::KeyboardModifiers kAltGr = Qt::ControlModifier | Qt::AltModifier;

const AltGrKey kAltGrKeys[] = {
    {"Ctrl+Alt+X", Qt::Key_X, kAltGr, 'X', "X", ""},
    {"Ctrl+Alt+Q made up", Qt::Key_Q, kAltGr, 'Q', "Q", ""},
    {"Ctrl+Alt+Shift+X", Qt::Key_X, kAltGr | Qt::ShiftModifier, 'X', "X", ""},
    {"Ctrl+Alt+1", Qt::Key_1, kAltGr, '1', "1", ""},
    {"AltGr+Q", Qt::Key_At, kAltGr, 'Q', "@", "@"},
    {"AltGr+E", Qt::Key_unknown, kAltGr, 'E', "\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"AltGr+Shift+Q", Qt::Key_At, kAltGr | Qt::ShiftModifier, 'Q', "@", "@"},
    {"Shift+X", Qt::Key_X, Qt::ShiftModifier, 'X', "X", "X"},
};

TEST_F(MainFormTest, CtrlAltTypesWhatWindowsTypesAndNoTextMadeFromTheKey)
{
    ASSERT_EQ(MapVirtualKeyW('X', MAPVK_VK_TO_CHAR), static_cast<UINT>('X')) << "the text Qt makes up";
    for (const AltGrKey& row : kAltGrKeys) {
        SCOPED_TRACE(row.name);
        form->OutBoxLines->Clear();
        form->OutBox->setFocus();
        const QString text = QString::fromUtf8(row.text);
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, 0, row.virtualKey, 0, text);
        QApplication::sendEvent(form->OutBox, &press);
        QKeyEvent release(QEvent::KeyRelease, row.key, row.modifiers, 0, row.virtualKey, 0, text);
        QApplication::sendEvent(form->OutBox, &release);
        EXPECT_EQ(form->OutBox->text(), QString::fromUtf8(row.typed));
    }
}

} // namespace
} // namespace kerbo::ui::test
