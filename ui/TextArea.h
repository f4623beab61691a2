#pragma once

#include <QPlainTextEdit>

namespace kerbo::ui {

// A text area of the main window: unwrapped, both scroll bars always shown,
// Tab moving the focus, Arial 13 pixels, empty.
QPlainTextEdit* MakeTextArea(const QString& name, QWidget* parent);

} // namespace kerbo::ui
