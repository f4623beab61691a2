#include "ui/widgets/KeyText.h"

namespace kerbo::ui {

// X hands each key's text to Qt itself; with Ctrl held it is a control
// character, which types nothing.
bool IsTextMadeFromTheKey(const QKeyEvent&)
{
    return false;
}

} // namespace kerbo::ui
