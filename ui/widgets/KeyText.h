#pragma once

class QKeyEvent;

namespace kerbo::ui {

// Whether the text of a key event is no character the system typed but one
// Qt made from the key itself. Qt's Windows plugin does that where Windows
// sends no character with a key: Ctrl+Alt+X came with the text "X", where
// Ctrl and Alt together are AltGr and X has nothing with AltGr. Elsewhere the
// text is always the system's.
bool IsTextMadeFromTheKey(const QKeyEvent& event);

} // namespace kerbo::ui
