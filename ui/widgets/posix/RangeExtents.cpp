#include "ui/widgets/RangeExtents.h"

#include "ui/widgets/TextAreaAccessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QRect>

#include <algorithm>

namespace kerbo::ui {

namespace {

// Where Qt's bridge serves every accessible object: the connection it names
// so and the path under which each object is "<path>/<id>".
const QString kBus = QStringLiteral("a11y");
const QString kPath = QStringLiteral("/org/a11y/atspi/accessible");
// The bus's coordinate types: relative to the screen, to the window.
constexpr uint kWindowCoordinates = 1;

QAccessibleInterface* AccessibleAt(const QString& path)
{
    const QStringList parts = path.split(u'/');
    if (parts.size() != 6)
        return nullptr;
    bool number = false;
    const QAccessible::Id id = parts.at(5).toUInt(&number);
    QAccessibleInterface* accessible = number ? QAccessible::accessibleInterface(id) : nullptr;
    return accessible != nullptr && accessible->isValid() ? accessible : nullptr;
}

QAccessibleInterface* WindowOf(QAccessibleInterface* accessible)
{
    while (accessible != nullptr && accessible->role() != QAccessible::Window &&
           accessible->role() != QAccessible::Dialog)
        accessible = accessible->parent();
    return accessible;
}

// Any other text is short: a label, a field of a dialog. Its characters are
// asked for one at a time, but only those it has.
QRect RangeRect(QAccessibleInterface& accessible, int start, int end)
{
    if (auto* area = dynamic_cast<TextAreaAccessible*>(&accessible))
        return area->RangeRect(start, end);
    QAccessibleTextInterface& text = *accessible.textInterface();
    const int count = text.characterCount();
    end = end == -1 ? count : std::clamp(end, 0, count);
    QRect rect;
    for (int offset = std::clamp(start, 0, count); offset < end; ++offset)
        rect |= text.characterRect(offset);
    return rect;
}

// Stands where Qt's bridge stood and hands it every message but the one
// about range extents.
class RangeExtentsFirst final : public QDBusVirtualObject {
public:
    explicit RangeExtentsFirst(QDBusVirtualObject& bridge) : QDBusVirtualObject(&bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override { return bridge_.introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.a11y.atspi.Text") ||
            message.member() != QLatin1String("GetRangeExtents") ||
            message.signature() != QLatin1String("iiu"))
            return bridge_.handleMessage(message, connection);
        QAccessibleInterface* accessible = AccessibleAt(message.path());
        if (accessible == nullptr || accessible->textInterface() == nullptr)
            return bridge_.handleMessage(message, connection);
        const QList<QVariant> arguments = message.arguments();
        QRect rect = RangeRect(*accessible, arguments.at(0).toInt(), arguments.at(1).toInt());
        if (rect.isNull()) {
            connection.send(message.createReply(QList<QVariant>{-1, -1, 0, 0}));
            return true;
        }
        if (arguments.at(2).toUInt() == kWindowCoordinates) {
            if (QAccessibleInterface* window = WindowOf(accessible))
                rect.translate(-window->rect().topLeft());
        }
        connection.send(
            message.createReply(QList<QVariant>{rect.x(), rect.y(), rect.width(), rect.height()}));
        return true;
    }

private:
    QDBusVirtualObject& bridge_;
};

void TakeOver()
{
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kPath));
    if (bridge == nullptr || dynamic_cast<RangeExtentsFirst*>(bridge) != nullptr)
        return;
    bus.unregisterObject(kPath);
    auto* first = new RangeExtentsFirst(*bridge);
    if (!bus.registerVirtualObject(kPath, first, QDBusConnection::SubPath)) {
        delete first;
        bus.registerVirtualObject(kPath, bridge, QDBusConnection::SubPath);
    }
}

// Qt's bridge makes itself active and only then registers on the bus, in
// the same step: the takeover runs right after that step, before any
// message of the bus reaches the bridge.
class OnActivation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &TakeOver, Qt::QueuedConnection);
    }
};

} // namespace

void AnswerRangeExtents()
{
    static OnActivation observer;
    QAccessible::installActivationObserver(&observer);
    TakeOver();
}

} // namespace kerbo::ui
