#pragma once

#include <QScrollArea>

namespace kerbo::ui {

// The client area above the status line: the upper pane, the splitter bar
// and the lower pane stacked from the top. The upper pane keeps its height
// when the window is resized; the lower one takes what is left, down to
// nothing, and below that the area scrolls vertically. Never horizontally.
class PaneStack final : public QScrollArea {
public:
    static constexpr int kBarHeight = 9;
    static constexpr int kMinPaneHeight = 30;

    explicit PaneStack(QWidget* parent);

    // The parent of the three parts.
    QWidget* Client() const { return client_; }
    void SetParts(QWidget* upper, QWidget* bar, QWidget* lower);

    int UpperHeight() const { return upperHeight_; }
    void SetUpperHeight(int height);
    // The tallest upper pane that leaves the lower one kMinPaneHeight.
    int MaxUpperHeight() const;

private:
    void Arrange();

    QWidget* client_;
    QWidget* upper_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* lower_ = nullptr;
    int upperHeight_ = 0;
};

} // namespace kerbo::ui
