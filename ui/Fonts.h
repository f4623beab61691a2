#pragma once

#include <QFont>
#include <QStringList>

namespace kerbo::ui {

// The window's font: "MS Sans Serif" at 11 pixels. Windows has it; elsewhere
// the nearest font that Debian ships (Liberation Sans) stands in. The
// system's side is in ui/posix/Fonts.cpp or ui/windows/Fonts.cpp.
QFont FormFont();

// The text areas' font: "Arial" at 13 pixels. Windows has it; elsewhere its
// metric twin Liberation Sans stands in.
QFont TextAreaFont();

// The first of `families` that the system has, at `pixelSize` pixels: the
// layout is measured in pixels at 96 dpi, not in points.
QFont PixelFont(const QStringList& families, int pixelSize);

} // namespace kerbo::ui
