#pragma once

class QsciScintilla;

namespace kerbo::ui {

// Binds exactly the keys of the system's multi-line edit control: caret
// movement and selection with the arrows, Home, End, Page Up and Page Down
// and Ctrl with them; Backspace and Delete, by word with Ctrl; undo; cut,
// copy and paste in both the Ctrl and the Shift/Ctrl+Insert forms; select
// all; Enter. Scintilla's editor commands (line duplication, transposition,
// case change, overwrite mode, zoom, rectangular selection) are no longer on
// any key.
void KeepEditControlKeys(QsciScintilla& area);

} // namespace kerbo::ui
