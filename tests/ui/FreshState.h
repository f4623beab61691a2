#pragma once

#include <QPoint>

class QWidget;

namespace kerbo::ui::test {

// What a window's test can leave behind in the one application all tests
// share, put back as a freshly started program finds it.

// Where the pointer rests between tests: on the screen, outside the window.
// A pointer left over a control would make the next move to that control no
// move at all, and no hover.
inline constexpr QPoint kRestingPoint{0, 0};

// Qt's file dialogs remember the folder last shown, in the process and in
// their settings file, and open there the next time.
void ForgetFileDialogs();

// Releases the buttons a test pressed and did not release (Qt Test keeps
// them pressed for the next test's moves), at `window`, and any grab.
void ReleaseInput(QWidget& window);

// Moves the pointer to kRestingPoint and lets the window see it go.
void RestPointer();

} // namespace kerbo::ui::test
