/*
 * Strips every key and alternate key from the area's standard Scintilla commands, then gives back
 * only the pairs in kEditControlKeys, so the area answers just the keys listed there. A command
 * listed once gets that key; a command listed twice gets its first row as its key and its second
 * as its alternate. The table's order therefore decides which key is primary.
 */
#include "ui/widgets/EditControlKeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

namespace kerbo::ui {

namespace {

using C = QsciCommand;

struct Binding {
    QsciCommand::Command command;
    int key; // a Qt key with its modifiers
};

constexpr int kCtrl = Qt::CTRL;
constexpr int kShift = Qt::SHIFT;
constexpr int kAlt = Qt::ALT;

// A command holds at most two keys: a third row for the same command would replace the alternate
// set by the second.
const Binding kEditControlKeys[] = {
    {C::LineDown, Qt::Key_Down},
    {C::LineDownExtend, kShift | Qt::Key_Down},
    {C::LineUp, Qt::Key_Up},
    {C::LineUpExtend, kShift | Qt::Key_Up},
    {C::LineScrollDown, kCtrl | Qt::Key_Down},
    {C::LineScrollUp, kCtrl | Qt::Key_Up},
    {C::CharLeft, Qt::Key_Left},
    {C::CharLeftExtend, kShift | Qt::Key_Left},
    {C::CharRight, Qt::Key_Right},
    {C::CharRightExtend, kShift | Qt::Key_Right},
    {C::WordLeft, kCtrl | Qt::Key_Left},
    {C::WordLeftExtend, kCtrl | kShift | Qt::Key_Left},
    {C::WordRight, kCtrl | Qt::Key_Right},
    {C::WordRightExtend, kCtrl | kShift | Qt::Key_Right},
    {C::Home, Qt::Key_Home},
    {C::HomeExtend, kShift | Qt::Key_Home},
    {C::LineEnd, Qt::Key_End},
    {C::LineEndExtend, kShift | Qt::Key_End},
    {C::DocumentStart, kCtrl | Qt::Key_Home},
    {C::DocumentStartExtend, kCtrl | kShift | Qt::Key_Home},
    {C::DocumentEnd, kCtrl | Qt::Key_End},
    {C::DocumentEndExtend, kCtrl | kShift | Qt::Key_End},
    {C::PageUp, Qt::Key_PageUp},
    {C::PageUpExtend, kShift | Qt::Key_PageUp},
    {C::PageDown, Qt::Key_PageDown},
    {C::PageDownExtend, kShift | Qt::Key_PageDown},
    {C::Delete, Qt::Key_Delete},
    {C::DeleteBack, Qt::Key_Backspace},
    {C::DeleteBack, kShift | Qt::Key_Backspace},
    {C::DeleteWordLeft, kCtrl | Qt::Key_Backspace},
    {C::DeleteWordRight, kCtrl | Qt::Key_Delete},
    {C::Undo, kCtrl | Qt::Key_Z},
    {C::Undo, kAlt | Qt::Key_Backspace},
    {C::SelectionCut, kCtrl | Qt::Key_X},
    {C::SelectionCut, kShift | Qt::Key_Delete},
    {C::SelectionCopy, kCtrl | Qt::Key_C},
    {C::SelectionCopy, kCtrl | Qt::Key_Insert},
    {C::Paste, kCtrl | Qt::Key_V},
    {C::Paste, kShift | Qt::Key_Insert},
    {C::SelectAll, kCtrl | Qt::Key_A},
    {C::Newline, Qt::Key_Return},
    {C::Newline, kShift | Qt::Key_Return},
};

} // namespace

void KeepEditControlKeys(QsciScintilla& area)
{
    // The list is fetched once and serves both passes; the first pass must run completely before
    // the second, whose test for an empty key relies on it.
    const QList<QsciCommand*> commands = area.standardCommands()->commands();
    for (QsciCommand* command : commands) {
        command->setKey(0);
        command->setAlternateKey(0);
    }
    for (const Binding& binding : kEditControlKeys) {
        for (QsciCommand* command : commands) {
            if (command->command() != binding.command)
                continue;
            // After the clearing pass every key here starts at zero, so for DeleteBack the
            // Backspace row fills the key and the Shift+Backspace row the alternate.
            if (command->key() == 0)
                command->setKey(binding.key);
            else
                command->setAlternateKey(binding.key);
        }
    }
    // No row binds Scintilla's overwrite toggle, so the area is put into insert mode here, where
    // no key could switch it back.
    area.setOverwriteMode(false);
}

} // namespace kerbo::ui
