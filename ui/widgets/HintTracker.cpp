/*
 * ApplicationHint stores the hint text and calls its handler only when the text changes.
 * HintTracker feeds it from the window's status-tip events and the menu's hovered entries, and
 * empties it when the menu hides.
 */
#include "ui/widgets/HintTracker.h"

#include <QMenu>
#include <QStatusTipEvent>
#include <QWidget>

namespace kerbo::ui {

void ApplicationHint::Set(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (onHint_)
        onHint_();
}

HintTracker::HintTracker(ApplicationHint& hint, QWidget& window, QMenu& menu) : QObject(&window), hint_(hint)
{
    window.installEventFilter(this);
    connect(&menu, &QMenu::hovered, this, [this](QAction* action) { hint_.Set(action->statusTip()); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { hint_.Set(QString()); });
}

bool HintTracker::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return false;
    hint_.Set(static_cast<QStatusTipEvent*>(event)->tip());
    // Returning true consumes the event, so the window's default status-tip handling never sees
    // it.
    return true;
}

} // namespace kerbo::ui
