#include "ui/widgets/MenuKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace kerbo::ui {

MenuKey::MenuKey(QMenuBar& bar, QWidget& window) : QObject(&bar), window_(window)
{
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    f10->setObjectName(QStringLiteral("MenuKey"));
    connect(f10, &QShortcut::activated, this, &MenuKey::ToggleKeyboard);
}

void MenuKey::ToggleKeyboard()
{
    // The menu bar watches its window for Alt: pressed alone (seen as the
    // shortcut override it causes), then released. The modifiers are those
    // before the press; the event adds Alt itself.
    QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &pressed);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &released);
}

} // namespace kerbo::ui
