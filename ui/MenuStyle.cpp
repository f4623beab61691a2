/*
 * Wraps Fusion in a proxy style that answers SH_Menu_AllowActiveAndDisabled with 1, so disabled
 * menu entries can be highlighted. Every other hint passes through to Fusion.
 */
#include "ui/MenuStyle.h"

#include <QStyleFactory>

namespace kerbo::ui {

MenuStyle::MenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace kerbo::ui
