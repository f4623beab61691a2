#pragma once

#include <QFont>

namespace kerbo::ui {

// The window's font: "MS Sans Serif" at 11 pixels. Windows has it; elsewhere
// the nearest font that Debian ships (Liberation Sans) stands in.
QFont FormFont();

// The text areas' font: "Arial" at 13 pixels. Windows has it; elsewhere its
// metric twin Liberation Sans stands in.
QFont TextAreaFont();

} // namespace kerbo::ui
