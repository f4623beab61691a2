#include "ui/Fonts.h"

#include <QStringList>

namespace kerbo::ui {

namespace {

// Pixel sizes, not points: the layout is measured in pixels at 96 dpi.
QFont FontOf(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont FormFont()
{
    return FontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11);
}

QFont TextAreaFont()
{
    return FontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 13);
}

} // namespace kerbo::ui
