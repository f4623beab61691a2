#pragma once

class QWidget;

namespace kerbo::ui {

// After a modal dialog or box over `owner` has closed: `owner` is the active
// window again, as the system's own modal dialogs leave their owner.
//
// Why: Qt learns of that from the window system, and not always. With a
// screen reader running (Orca on X11), that word is lost, and Qt then knows
// no active window at all, though the window has the keyboard: the screen
// reader follows nothing until the user presses a key, and a later message
// box has no owner.
void GiveBackActivation(QWidget& owner);

} // namespace kerbo::ui
