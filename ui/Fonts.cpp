/*
 * Builds a pixel-sized font from family names, hinting sans-serif for any fallback.
 */
#include "ui/Fonts.h"

namespace kerbo::ui {

QFont PixelFont(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace kerbo::ui
