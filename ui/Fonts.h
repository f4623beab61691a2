#pragma once

#include <QFont>

namespace kerbo::ui {

// The window's font: "MS Sans Serif" at 11 pixels, or the nearest font that
// Debian ships (Liberation Sans).
QFont FormFont();

// The text areas' font: "Arial" at 13 pixels, or its metric twin Liberation Sans.
QFont TextAreaFont();

} // namespace kerbo::ui
