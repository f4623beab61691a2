// The layout's fonts where Windows' are missing: each with the one Debian
// ships in its place.
#include "ui/Fonts.h"

namespace kerbo::ui {

QFont FormFont()
{
    return PixelFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11);
}

QFont TextAreaFont()
{
    return PixelFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 13);
}

} // namespace kerbo::ui
