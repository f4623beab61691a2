#include "ui/widgets/MenuStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace kerbo::ui {

// Where the style is missing, Qt's default for the system takes its place.
MenuStyle::MenuStyle(const QString& baseStyle)
    : QProxyStyle(QStyleFactory::create(baseStyle)),
      // Fusion lights a title only while its menu is open. Windows' own
      // style draws a title that holds the keyboard "hot", as Windows does,
      // and an open one pushed: it needs no help.
      lightHeldTitle_(this->baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0)
{
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr && (item->state & State_Selected) &&
        !(item->state & State_Enabled) && item->menuItemType != QStyleOptionMenuItem::Separator) {
        // Fusion lights no disabled entry, but still counts it as selected:
        // so it draws the grey text without the light emboss, which would
        // smear it on the highlight.
        painter->fillRect(item->rect, item->palette.color(QPalette::Active, QPalette::Highlight));
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // After Esc has closed the menu the bar keeps the keyboard, with its
    // title selected; where the style would draw it as if idle, nothing
    // would show where the next key goes.
    if (lightHeldTitle_ && element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
        !(item->state & State_Sunken) && widget != nullptr && widget->hasFocus()) {
        QStyleOptionMenuItem lit(*item);
        lit.state |= State_Sunken;
        QProxyStyle::drawControl(element, &lit, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace kerbo::ui
