#pragma once

#include <QGroupBox>

namespace kerbo::ui {

// A group box drawn as the layout wants it: an etched frame, the caption in
// its top edge 8 pixels from the left, on one line and cut at the right edge;
// the one child fills the box 2 pixels in from the left, right and bottom and
// the caption height + 2 pixels from the top.
class GroupBox final : public QGroupBox {
public:
    GroupBox(const QString& caption, QWidget* parent);
    void SetContent(QWidget* content);

    // The caption's text height as laid out; content starts 2 pixels below it.
    static constexpr int kCaptionHeight = 13;
    static constexpr int kCaptionLeft = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceContent();

    QWidget* content_ = nullptr;
};

} // namespace kerbo::ui
