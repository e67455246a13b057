/*
 * Talks to the program's `zaq.Weather` object at `/zaq/Weather` on the session bus. read() fetches
 * every property of the `zaq.IWeather` and `zaq.Observatory` interfaces with `GetAll` and copies
 * them into a ZaqSnapshot. order() calls methods of `zaq.Observatory`, and followChanges
 * subscribes to `PropertiesChanged`. Each call blocks for up to kCallTimeoutMs. The constructor
 * makes sure a QCoreApplication exists before any bus use.
 */
#include "ZaqBusClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace zaq::indi {
namespace {

// Upper bound on each blocking call; the driver loop stalls at most this long per call if the
// program hangs.
constexpr int kCallTimeoutMs = 3000;

QDBusMessage weatherCall(const QString& interface, const QString& member) {
    return QDBusMessage::createMethodCall(QStringLiteral("zaq.Weather"),
                                          QStringLiteral("/zaq/Weather"), interface, member);
}

// Both interfaces' properties in one map each; an error message when the call failed.
QDBusMessage getAll(const char* interface) {
    QDBusMessage call =
        weatherCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    // GetAll takes the interface name as its one argument.
    call << QString::fromLatin1(interface);
    // The result is either the reply or an error message; callers tell them apart with type().
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
}

// The a{sv} of GetAll arrives as a D-Bus argument still to be read.
QVariantMap propertiesOf(const QDBusMessage& reply) {
    // The first reply argument carries the property map.
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

}  // namespace

// QtDBus wants an application object; the drivers' loop is libindi's, not Qt's.
ZaqBusClient::ZaqBusClient() {
    if (QCoreApplication::instance() == nullptr) {
        // Static because the application object is static too, and QCoreApplication requires argc
        // and argv to stay valid for its whole life.
        static int argc = 1;
        static char name[] = "indi_zaq";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

void ZaqBusClient::followChanges(std::function<void()> changed) {
    // Replaces any earlier callback.
    changed_ = std::move(changed);
    // The match is on the signal from this object for any interface. The slot ignores the payload,
    // so the callback is expected to re-read.
    QDBusConnection::sessionBus().connect(
        QStringLiteral("zaq.Weather"), QStringLiteral("/zaq/Weather"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
        this, SLOT(onPropertiesChanged()));
}

void ZaqBusClient::onPropertiesChanged() {
    if (changed_) {
        changed_();
    }
}

ZaqSnapshot ZaqBusClient::read() const {
    ZaqSnapshot s;
    const QDBusMessage weather = getAll("zaq.IWeather");
    const QDBusMessage observatory = getAll("zaq.Observatory");
    // Both calls are made before either is checked. The first failed reply's text is returned, and
    // `reached` is left as the snapshot's default.
    for (const QDBusMessage& reply : {weather, observatory}) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            s.failure = reply.errorMessage();
            return s;
        }
    }
    // Values are split across the two interfaces. A missing key converts to 0, false or empty.
    const QVariantMap w = propertiesOf(weather);
    const QVariantMap o = propertiesOf(observatory);
    s.reached = true;
    s.temperature = o.value(QStringLiteral("Temperature")).toDouble();
    s.humidity = o.value(QStringLiteral("Humidity")).toDouble();
    s.dewPoint = o.value(QStringLiteral("DewPoint")).toDouble();
    s.pressure = w.value(QStringLiteral("BarometricPressure")).toDouble();
    s.windKmh = o.value(QStringLiteral("WindSpeed")).toDouble();
    s.windDirection = w.value(QStringLiteral("WindDirection")).toDouble();
    s.cloudFraction = w.value(QStringLiteral("Clouds")).toDouble();
    s.skyMagnitude = w.value(QStringLiteral("SkyMagnitude")).toDouble();
    s.precipitation = w.value(QStringLiteral("Precipitation")).toBool();
    s.safe = o.value(QStringLiteral("SafeUnattended")).toBool();
    s.windGustKmh = o.value(QStringLiteral("WindGust")).toDouble();
    s.skyTemperature = o.value(QStringLiteral("SkyTemperature")).toDouble();
    s.lastDataAge = o.value(QStringLiteral("LastDataAge")).toDouble();
    s.stationSilent = o.value(QStringLiteral("StationSilent")).toBool();
    s.roofState = o.value(QStringLiteral("RoofState")).toString();
    s.reasonKeys = o.value(QStringLiteral("VerdictReasonKeys")).toStringList();
    // True whenever SafeAgainAt holds any non-empty text.
    s.reopenWait = !o.value(QStringLiteral("SafeAgainAt")).toString().isEmpty();
    s.alarmKeys = o.value(QStringLiteral("AlarmKeys")).toStringList();
    s.alarms = o.value(QStringLiteral("Alarms")).toStringList();
    return s;
}

QString ZaqBusClient::order(const char* method) const {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        weatherCall(QStringLiteral("zaq.Observatory"), QString::fromLatin1(method)), QDBus::Block,
        kCallTimeoutMs);
    // An empty string means the call was taken. Otherwise the error text is returned, including
    // for a timeout.
    return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage();
}

QString ZaqBusClient::openRoof() const {
    return order("OpenRoof");
}
QString ZaqBusClient::closeRoof() const {
    return order("CloseRoof");
}

}  // namespace zaq::indi
