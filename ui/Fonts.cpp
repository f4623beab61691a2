#include "ui/Fonts.h"

#include <QStringList>

namespace kerbo::ui {

namespace {

// The font the layout was drawn with, and where the system lacks it the one
// that takes its place. Windows has every font the layout names: a stand-in
// there would only be picked where the real one is missing.
QStringList Families(const char* real, [[maybe_unused]] const char* standIn)
{
#ifdef Q_OS_WIN
    return {QString::fromLatin1(real)};
#else
    return {QString::fromLatin1(real), QString::fromLatin1(standIn)};
#endif
}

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
    return FontOf(Families("MS Sans Serif", "Liberation Sans"), 11);
}

QFont TextAreaFont()
{
    return FontOf(Families("Arial", "Liberation Sans"), 13);
}

} // namespace kerbo::ui
