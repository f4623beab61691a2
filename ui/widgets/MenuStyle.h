#pragma once

#include <QProxyStyle>

namespace kerbo::ui {

// The program's style: the system's own (`baseStyle`: Fusion on Linux,
// Windows' on Windows), except that a disabled menu entry can be
// highlighted, so that the grey "&Speichern" still shows its hint and its
// highlight, and that the menu bar's title stays lit while the bar holds the
// keyboard.
class MenuStyle final : public QProxyStyle {
public:
    explicit MenuStyle(const QString& baseStyle);

    // A highlighted grey entry shows the highlight bar behind its grey text,
    // with no emboss; Fusion would draw it as if it were not highlighted.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    // The title of a bar that holds the keyboard is drawn as if its menu
    // were open.
    const bool lightHeldTitle_;
};

} // namespace kerbo::ui
