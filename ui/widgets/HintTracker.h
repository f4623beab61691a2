#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QMenu;

namespace kerbo::ui {

// The application hint: one text. Setting a different text stores it and
// calls the hint handler; setting the same text does nothing.
class ApplicationHint {
public:
    using Handler = std::function<void()>;

    const QString& Text() const { return text_; }
    void Set(const QString& text);
    void SetOnHint(Handler handler) { onHint_ = std::move(handler); }

private:
    QString text_;
    Handler onHint_;
};

// Feeds the hint from the menu: the status tip of each highlighted entry
// (Qt sends it as a StatusTip event to the window, also for the grey entry
// that MenuStyle lets be highlighted), the empty text for entries without
// one and when the menu closes. It takes every StatusTip event of the
// window, so nothing else writes to the status line.
class HintTracker final : public QObject {
public:
    HintTracker(ApplicationHint& hint, QWidget& window, QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationHint& hint_;
};

} // namespace kerbo::ui
