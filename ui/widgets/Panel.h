#pragma once

#include <QFrame>

namespace kerbo::ui {

// A panel: a 1-pixel raised bevel around one child that fills the rest.
// Placed by hand rather than by a layout, so that a long group box caption
// does not widen the window.
class Panel final : public QFrame {
public:
    explicit Panel(QWidget* parent);
    void SetContent(QWidget* content);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

} // namespace kerbo::ui
