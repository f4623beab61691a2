#pragma once

#include <QObject>

class QMenuBar;
class QWidget;

namespace kerbo::ui {

// F10 anywhere in `window`: the menu bar takes the keyboard with its first
// title lit, exactly as Alt pressed and released alone does, and lets go
// again at the next F10. Qt knows only Alt for this; F10 goes through Qt's
// own handling of Alt, so both keys behave alike in every detail.
class MenuKey final : public QObject {
public:
    MenuKey(QMenuBar& bar, QWidget& window);

private:
    void ToggleKeyboard();

    QWidget& window_;
};

} // namespace kerbo::ui
