#pragma once

#include <QProxyStyle>

namespace kerbo::ui {

// The program's style: Fusion, except that a disabled menu entry can be
// highlighted, so that the grey "&Speichern" still shows its hint.
class MenuStyle final : public QProxyStyle {
public:
    MenuStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace kerbo::ui
