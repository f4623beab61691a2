#pragma once

#include <QWidget>

#include <optional>

namespace kerbo::ui {

class PaneStack;

// The bar between the two panes: 9 pixels, flat, the vertical-split cursor.
// A left-button drag shows only a checkered line where the bar will go; on
// release the upper pane takes the new height (see SplitterHeight), Esc
// cancels. QSplitter can neither snap shut at the minimum nor cancel.
class SplitterBar final : public QWidget {
public:
    explicit SplitterBar(PaneStack& stack);

    bool Dragging() const { return drag_.has_value(); }
    // Where the bar goes on release: the upper pane's height.
    int ProposedHeight() const;
    // The line shown during a drag.
    const QWidget& DragLine() const { return *line_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Drag {
        int startGlobalY;
        int startHeight;
        int proposed;
    };

    void Follow(int globalY);
    void EndDrag();

    PaneStack& stack_;
    QWidget* line_;
    std::optional<Drag> drag_;
};

} // namespace kerbo::ui
