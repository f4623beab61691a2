// A screen reader's question for the extents of a range, as it comes over
// the accessibility bus: the program answers it itself, clamped into the
// text, and hands every other message to Qt's bridge. Here a bus of the
// test's own carries it, and a stand-in plays the bridge.
#include "ui/Fonts.h"
#include "ui/widgets/RangeExtents.h"
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaAccessible.h"
#include "ui/widgets/TextAreaLineList.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <climits>
#include <string>

namespace kerbo::ui::test {
namespace {

const QString kPath = QStringLiteral("/org/a11y/atspi/accessible");

// Answers what it is asked with the one word "bridge", and notes what.
class StandIn final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true marks the message as handled, and the reply carries the single argument
    // "bridge" that the tests look for.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        asked.push_back(message.member());
        connection.send(message.createReply(QStringLiteral("bridge")));
        return true;
    }
    QStringList asked;
};

class RangeExtentsOnTheBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // --print-address=1 makes the private bus daemon write its address as the first line of
        // its standard output.
        daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted()) << "dbus-daemon";
        // Each wait may take up to 10 s; the loop goes on until a whole line has arrived.
        while (!daemon.canReadLine())
            ASSERT_TRUE(daemon.waitForReadyRead(10000)) << "the bus's address";
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Two named connections to the same bus: "a11y" receives the calls as the bridge would,
        // and "reader" sends them as a screen reader would.
        bridgeSide =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("a11y")));
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("reader")));
        ASSERT_TRUE(bridgeSide->isConnected());
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(bridgeSide->registerVirtualObject(kPath, &bridge, QDBusConnection::SubPath));

        area.SetTextFont(TextAreaFont());
        area.resize(400, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        std::string text;
        // 100,000 lines of 20 characters give a text of two million characters, far beyond what
        // the 400×200 area shows.
        for (int line = 0; line < 100'000; ++line)
            text += "48,12345\t11,12345\r\n";
        list.SetText(text);
        AnswerRangeExtents();
    }

    void TearDown() override
    {
        bridgeSide->unregisterObject(kPath);
        bridgeSide.reset();
        client.reset();
        // Named connections made with connectToBus stay registered under their names until
        // disconnectFromBus, so each test's SetUp can reuse the names.
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        daemon.kill();
        daemon.waitForFinished();
    }

    QDBusMessage Ask(QObject& object, const QString& interface, const QString& member,
                     const QList<QVariant>& arguments)
    {
        // The path of an object is kPath followed by the unique id Qt gives its accessible
        // interface.
        const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&object));
        QDBusMessage call = QDBusMessage::createMethodCall(
            bridgeSide->baseService(), kPath + u'/' + QString::number(id), interface, member);
        call.setArguments(arguments);
        // The reply is produced by this same process, so BlockWithGui keeps events running while
        // it waits up to 10 s.
        return client->call(call, QDBus::BlockWithGui, 10000);
    }

    static QRect RectOf(const QDBusMessage& reply)
    {
        const QList<QVariant> values = reply.arguments();
        // A reply without exactly four values becomes (-5,-5,-5,-5), which no case expects, so the
        // comparison fails instead of reading missing values.
        if (values.size() != 4)
            return QRect(-5, -5, -5, -5);
        return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()};
    }

    QProcess daemon;
    StandIn bridge;
    std::unique_ptr<QDBusConnection> bridgeSide;
    std::unique_ptr<QDBusConnection> client;
    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
};

const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kExtents = QStringLiteral("GetRangeExtents");

TEST_F(RangeExtentsOnTheBusTest, ATextAreaAnswersFromItsLinesWhateverTheRange)
{
    auto* accessible = dynamic_cast<TextAreaAccessible*>(QAccessible::queryAccessibleInterface(&area));
    ASSERT_NE(accessible, nullptr);
    const QRect whole = accessible->RangeRect(0, -1);
    ASSERT_FALSE(whole.isNull());
    // Every call carries a third argument of 0U, the coordinate type. The range INT_MIN..INT_MAX
    // is clamped to the same rectangle as 0..-1, and the reversed range 40..3 gives the empty
    // (-1,-1,0,0).
    const struct {
        int start;
        int end;
        QRect expected;
    } cases[] = {
        {0, -1, whole},
        {INT_MIN, INT_MAX, whole},
        {3, 40, accessible->RangeRect(3, 40)},
        {40, 3, QRect(-1, -1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        const QDBusMessage reply = Ask(area, kText, kExtents, {c.start, c.end, 0U});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(RectOf(reply), c.expected);
    }
    EXPECT_TRUE(bridge.asked.isEmpty()) << bridge.asked.join(u' ').toStdString();
}

TEST_F(RangeExtentsOnTheBusTest, AnyOtherTextIsClampedIntoItsCharacters)
{
    QLineEdit field(QStringLiteral("liste.txt"));
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&field)->textInterface();
    QRect expected;
    // The expected answer is the union of every character's rectangle in the field's text.
    for (int offset = 0; offset < text->characterCount(); ++offset)
        expected |= text->characterRect(offset);
    const QDBusMessage reply = Ask(field, kText, kExtents, {INT_MIN, INT_MAX, 0U});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(RectOf(reply), expected);
}

TEST_F(RangeExtentsOnTheBusTest, EveryOtherMessageGoesToQtsBridge)
{
    const QDBusMessage text = Ask(area, kText, QStringLiteral("GetText"), {0, 5});
    const QDBusMessage extents = Ask(area, kText, kExtents, {0, 5});
    const QDBusMessage name =
        Ask(area, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"), {});
    for (const QDBusMessage& reply : {text, extents, name}) {
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("bridge"));
    }
    EXPECT_EQ(bridge.asked, QStringList({QStringLiteral("GetText"), kExtents, QStringLiteral("GetRole")}))
        << "a request without its coordinate type is the bridge's to refuse";
}

} // namespace
} // namespace kerbo::ui::test
