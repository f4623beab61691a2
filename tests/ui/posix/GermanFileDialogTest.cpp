// Qt's own file dialog, which the program shows on Linux, writes sizes and
// dates in German whatever the system's locale. (On Windows the system's
// dialog shows them in the user's own formats.)
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <utility>

namespace {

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
