// Every text of the window that Qt or QScintilla brings along is German.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <memory>
#include <string>
#include <utility>

namespace kerbo::ui::test {
namespace {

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

// The file dialog runs in the start-up probe, which starts as the program
// does, so that the locale comes from the environment given here.
TEST(GermanFileDialogTest, SizesAndDatesAreGermanWhateverTheSystemLocale)
{
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("liste.txt"));
    const QDateTime modified(QDate(2026, 3, 5), QTime(14, 7));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1536, 'x'));
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::string expected =
        (german.formattedDataSize(1536) + u'|' + german.toString(modified, QLocale::ShortFormat) + u'\n')
            .toStdString();
    ASSERT_EQ(expected, "1,50 KiB|05.03.26 14:07\n");

    const std::pair<const char*, const char*> environments[][2] = {
        {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}},
        {{"LC_ALL", ""}, {"LANG", "C"}},
        {{"LC_TIME", "en_GB.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}},
    };
    for (const auto& variables : environments) {
        SCOPED_TRACE(variables[0].second);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto& [name, value] : variables)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("datei-spalten"), folder.path()});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.readAllStandardOutput().toStdString(), expected);
    }
}

} // namespace
} // namespace kerbo::ui::test
