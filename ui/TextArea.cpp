/*
 * Creates a plain-text area with no wrapping, both scroll bars always shown, Tab moving the focus,
 * TextAreaFont, a sunken frame and strong focus.
 */
#include "ui/TextArea.h"

#include "ui/Fonts.h"

namespace kerbo::ui {

QPlainTextEdit* MakeTextArea(const QString& name, QWidget* parent)
{
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setTabChangesFocus(true);
    area->setFont(TextAreaFont());
    area->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    area->setFocusPolicy(Qt::StrongFocus);
    return area;
}

} // namespace kerbo::ui
