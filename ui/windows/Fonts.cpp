// Windows has every font the layout names: a stand-in would only be picked
// where the real one is missing.
#include "ui/Fonts.h"

namespace kerbo::ui {

QFont FormFont()
{
    return PixelFont({QStringLiteral("MS Sans Serif")}, 11);
}

QFont TextAreaFont()
{
    return PixelFont({QStringLiteral("Arial")}, 13);
}

} // namespace kerbo::ui
