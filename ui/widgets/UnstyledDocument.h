#pragma once

class QsciScintillaBase;

namespace kerbo::ui {

// Gives `editor` a new, empty document that keeps no style byte beside each
// byte of text, for an editor that shows all of its text in one style:
// Scintilla would otherwise fill one for every byte inserted, as much memory
// again as the text. The settings a document keeps (code page, line breaks,
// tab width, undo) start anew with it, so they are made afterwards.
// QScintilla's record of the editor's document (document(), setDocument())
// is left naming the one it made: an editor given this one uses neither.
void UseUnstyledDocument(QsciScintillaBase& editor);

} // namespace kerbo::ui
