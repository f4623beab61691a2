#include "ui/widgets/KeyText.h"

#include <QKeyEvent>

#include <windows.h>

namespace kerbo::ui {

// Without a character from Windows, Qt's plugin takes the one the key shows
// unshifted, as MapVirtualKey gives it (a dead key gives none).
bool IsTextMadeFromTheKey(const QKeyEvent& event)
{
    const UINT key = event.nativeVirtualKey();
    if (key == 0 || event.text().size() != 1)
        return false;
    const UINT shown = MapVirtualKeyW(key, MAPVK_VK_TO_CHAR);
    return shown != 0 && (shown & 0x80000000U) == 0 && event.text().at(0).unicode() == shown;
}

} // namespace kerbo::ui
