// Every text of the window that Qt or QScintilla brings along is German.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <memory>

namespace kerbo::ui::test {
namespace {

// Opens the standard context menu of each text pane and collects its entries' texts, separators
// excluded, through TextsOf. The test fails if any text, with its '&' marks removed, contains one
// of the listed English words. The German undo entry must also be present, so an empty or
// untranslated menu cannot pass.
QStringList TextsOf(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

TEST_F(MainFormTest, TheTextAreasContextMenuIsGerman)
{
    const QRegularExpression english(
        QStringLiteral("\\b(Undo|Redo|Cut|Copy|Paste|Delete|Select|All|Ctrl)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (TextArea* area : {form->InBox, form->OutBox}) {
        SCOPED_TRACE(area->objectName().toStdString());
        const std::unique_ptr<QMenu> menu(area->createStandardContextMenu());
        ASSERT_NE(menu, nullptr);
        const QStringList texts = TextsOf(*menu);
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_FALSE(english.match(QString(text).remove(u'&')).hasMatch()) << text.toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8("&Rückgängig"))) << texts.join(u'|').toStdString();
    }
}

} // namespace
} // namespace kerbo::ui::test
