#include "ui/widgets/RangeExtents.h"

namespace kerbo::ui {

// UI Automation asks a text range for its rectangles one line at a time
// (the first and the last character of each), through the areas' own
// interface.
void AnswerRangeExtents() {}

} // namespace kerbo::ui
