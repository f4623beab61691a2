#pragma once

#include <algorithm>

namespace kerbo::ui {

// The upper pane's height a splitter drag asks for: the height at the start
// plus the distance moved, kept at least `minSize` and then at most
// `maxHeight`; a result of `minSize` or less snaps the pane shut (0).
constexpr int SplitterHeight(int startHeight, int moved, int maxHeight, int minSize = 30)
{
    int height = startHeight + moved;
    height = std::max(height, minSize);
    height = std::min(height, maxHeight);
    return height <= minSize ? 0 : height;
}

} // namespace kerbo::ui
