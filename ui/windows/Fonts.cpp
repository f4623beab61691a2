// Windows has every font the layout names: a stand-in would only be picked
// where the real one is missing.
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

namespace kerbo::ui {

QFont FormFont()
{
    // "MS Sans Serif" is a bitmap face: drawn at 96 dpi only, it keeps the
    // layout's pixels. Wherever a design pixel is not one screen pixel, its
    // sizes jump while positions and sizes scale; the TrueType face that
    // Windows itself puts in its place scales with them.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool designPixels = screen == nullptr || screen->devicePixelRatio() == 1.0;
    return PixelFont(
        {designPixels ? QStringLiteral("MS Sans Serif") : QStringLiteral("Microsoft Sans Serif")}, 11);
}

QFont TextAreaFont()
{
    return PixelFont({QStringLiteral("Arial")}, 13);
}

} // namespace kerbo::ui
