#pragma once

class QWidget;

namespace kerbo::ui {

// After a modal dialog or box over `owner` has closed: `owner` is the active
// window again, as the system's own modal dialogs leave their owner.
//
// Why: Qt learns of that from the window system, and not always. With a
// screen reader running, the word can come while the dialog still holds the
// input, and Qt then knows no active window at all: the screen reader
// follows nothing until the user presses a key, and a later message box has
// no owner.
void GiveBackActivation(QWidget& owner);

} // namespace kerbo::ui
