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

// Paints every widget of `window` now, before anything long runs after a
// dialog over it has closed.
//
// Why: QWidget::repaint() of a window paints the window and the parts of it
// its children do not cover, and takes the children's pixels from the
// window's buffer. Where the closed dialog had been, the window system then
// showed what the dialog had left there (its file list, its name field)
// until the load was over.
void PaintWhole(QWidget& window);

} // namespace kerbo::ui
