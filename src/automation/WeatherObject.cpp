/*
 * Serves the weather object on the session bus by handling raw messages. handleMessage records
 * each caller as a peer, and answer dispatches by interface to property Get, GetAll and Set,
 * Introspect, Peer.Ping, the observatory methods or the IWeather methods; the reply is sent back
 * unless the caller asked for none. After publish, a 200 ms timer compares the current property
 * maps with the ones last signalled and emits PropertiesChanged for the differences. A 5 s timer
 * watches the bus itself, and a service watcher tracks the peers; when the last peer or the bus
 * goes, the lastClientGone callback runs. Nothing is registered and no timer runs until publish is
 * called.
 */
#include "automation/WeatherObject.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QThread>
#include <cmath>
#include <exception>

#include "automation/ObservatoryInterface.h"
#include "automation/WeatherInterface.h"
#include "automation/WeatherService.h"
#include "state/MessagesList.h"

namespace zaq {
namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");
constexpr int kBusCheckMs = 5000;
// Clients see a new message, verdict or roof state this soon after the program does.
constexpr int kChangeCheckMs = 200;

// This is a linear search over kWeatherMembers that matches case-sensitively and returns nullptr
// when no member has that name.
const WeatherMember* memberNamed(const QString& name) {
    for (const WeatherMember& m : kWeatherMembers) {
        if (name == QLatin1String(m.name)) {
            return &m;
        }
    }
    return nullptr;
}

// Only Read and ReadWrite members can be read; propertyGet answers AccessDenied for any other kind
// that is not a method.
bool readable(const WeatherMember& m) {
    return m.kind == WeatherMember::Kind::Read || m.kind == WeatherMember::Kind::ReadWrite;
}

QDBusMessage error(const QDBusMessage& call, const char* name, const QString& text) {
    return call.createErrorReply(QLatin1String(name), text);
}

QDBusMessage unknownMethod(const QDBusMessage& call) {
    return error(call, "org.freedesktop.DBus.Error.UnknownMethod",
                 QStringLiteral("Metodo desconocido: ") + call.member());
}

// Get called with one string argument replies "Get espera argumentos 'ss', no 's'".
QDBusMessage wrongSignature(const QDBusMessage& call, const char* expected) {
    return error(call, "org.freedesktop.DBus.Error.InvalidArgs",
                 QStringLiteral("%1 espera argumentos '%2', no '%3'")
                     .arg(call.member(), QLatin1String(expected), call.signature()));
}

// NaN (a value not known yet) stays the same value.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Without this test, a property still holding NaN could be reported as changed on every 200 ms
    // check.
    if (a.metaType().id() == QMetaType::Double && b.metaType().id() == QMetaType::Double &&
        std::isnan(a.toDouble()) && std::isnan(b.toDouble())) {
        return true;
    }
    return a == b;
}

}  // namespace

WeatherObject::WeatherObject(WeatherService& service, MessagesList& messages,
                             std::function<void()> lastClientGone)
    : service_(service),
      observatory_(service),
      messages_(messages),
      lastClientGone_(std::move(lastClientGone)) {
    // Only unregistration is watched, because peers are added only after they have already called.
    peerWatcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&peerWatcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            &WeatherObject::onPeerGone);
    busWatch_.setInterval(kBusCheckMs);
    connect(&busWatch_, &QTimer::timeout, this, &WeatherObject::checkBusStillThere);
    changeWatch_.setInterval(kChangeCheckMs);
    connect(&changeWatch_, &QTimer::timeout, this, &WeatherObject::signalChanges);
}

WeatherObject::~WeatherObject() {
    // Only what publish registered is undone; an object that was never published touches nothing
    // on the bus.
    if (published_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QLatin1String(kWeatherService));
        bus.unregisterObject(QLatin1String(kWeatherPath));
    }
}

// The object first, then the name, so that a call queued for an activated program finds it.
void WeatherObject::publish() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        messages_.addMessage(
            QStringLiteral("Sin bus de sesion D-Bus: zaq.Weather no esta disponible."));
        return;
    }
    // On this failure published_ stays false, so no timer runs and the destructor does nothing.
    if (!bus.registerVirtualObject(QLatin1String(kWeatherPath), this)) {
        messages_.addMessage(QStringLiteral("No es posible publicar zaq.Weather en D-Bus: ") +
                             bus.lastError().message());
        return;
    }
    published_ = true;
    // The signalled maps are seeded with the current values, so the first check reports only the
    // changes made after publishing.
    signalledWeather_ = weatherProperties();
    signalledObservatory_ = observatory_.readAll(true);
    changeWatch_.start();
    // The watcher gets its connection before any peer can be added through handleMessage.
    peerWatcher_.setConnection(bus);
    // The bus timer starts only when there is a callback, because checkBusStillThere calls it
    // unconditionally.
    if (lastClientGone_) {
        busWatch_.start();
    }
    // A taken name is only reported: the object stays registered and reachable through the
    // connection's unique name.
    if (!bus.registerService(QLatin1String(kWeatherService))) {
        messages_.addMessage(
            QStringLiteral("zaq.Weather ya esta en uso en D-Bus (otro programa ZAQ): ") +
            bus.lastError().message());
    }
}

// The path is ignored, so every path gets the same XML.
QString WeatherObject::introspect(const QString&) const {
    return weatherInterfaceXml() + ObservatoryInterface::interfaceXml();
}

bool WeatherObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false leaves signals and replies to Qt.
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    Q_ASSERT(QThread::currentThread() == thread());
    // The caller is recorded before the call is answered, so a call that fails still counts its
    // sender as a peer.
    rememberPeer(message.service());
    QDBusMessage reply = answer(message);
    // A call that wants no reply is still carried out; only its reply is dropped.
    if (!message.isReplyRequired()) {
        return true;
    }
    return connection.send(reply);
}

// The lock count of the automation server: the peers that have called and are still on the bus.
void WeatherObject::rememberPeer(const QString& peer) {
    // An empty sender is ignored, and each sender is added and watched once.
    if (!peer.isEmpty() && !peers_.contains(peer)) {
        peers_.insert(peer);
        peerWatcher_.addWatchedService(peer);
        // The check is queued on the event loop, so it runs only after handleMessage has returned
        // and the reply has been sent.
        QMetaObject::invokeMethod(
            this, [this, peer] { checkPeerStillThere(peer); }, Qt::QueuedConnection);
    }
}

// A peer that left before its watch was set (a client that gave up while the program was being
// started for it) is never reported leaving: it is asked for once the reply has gone.
void WeatherObject::checkPeerStillThere(const QString& peer) {
    const QDBusReply<bool> registered =
        QDBusConnection::sessionBus().interface()->isServiceRegistered(peer);
    // If the bus gives no valid answer, the peer is kept; only a definite "not registered" removes
    // it.
    if (registered.isValid() && !registered.value()) {
        onPeerGone(peer);
    }
}

// With the bus gone no client can call again, and none can be seen leaving.
void WeatherObject::checkBusStillThere() {
    if (!QDBusConnection::sessionBus().isConnected()) {
        busWatch_.stop();
        lastClientGone_();
    }
}

void WeatherObject::onPeerGone(const QString& peer) {
    // A peer reported twice, once by the watcher and once by checkPeerStillThere, fires the
    // callback at most once, because the second remove returns false.
    peerWatcher_.removeWatchedService(peer);
    if (peers_.remove(peer) && peers_.isEmpty() && lastClientGone_) {
        lastClientGone_();
    }
}

// A fault inside a member reaches the client as zaq.Weather.Error with its text.
QDBusMessage WeatherObject::answer(const QDBusMessage& call) {
    // Only std::exception and its subclasses are turned into error replies here.
    try {
        // A Properties member other than Get, GetAll or Set falls through to the UnknownMethod
        // reply at the end.
        if (call.interface() == kProperties) {
            if (call.member() == QLatin1String("Get")) {
                return propertyGet(call);
            }
            if (call.member() == QLatin1String("GetAll")) {
                return propertyGetAll(call);
            }
            if (call.member() == QLatin1String("Set")) {
                return propertySet(call);
            }
        } else if (call.interface() == kIntrospectable) {
            return call.createReply(weatherIntrospectionDocument());
        } else if (call.interface() == kPeer && call.member() == QLatin1String("Ping")) {
            return call.createReply();
        } else if (call.interface() == QLatin1String(kObservatoryInterface)) {
            return observatoryCall(call);
        } else if (call.interface().isEmpty() ||
                   call.interface() == QLatin1String(kWeatherInterface)) {
            return methodCall(call);
        }
        return error(
            call, "org.freedesktop.DBus.Error.UnknownMethod",
            QStringLiteral("Metodo desconocido: ") + call.interface() + u'.' + call.member());
    } catch (const std::exception& e) {
        return error(call, kWeatherError, QString::fromLocal8Bit(e.what()));
    }
}

// A name not listed here gives an invalid QVariant.
QVariant WeatherObject::read(const QString& name) const {
    const WeatherService& s = service_;
    if (name == QLatin1String("AmbientTemperature"))
        return s.ambientTemperature();
    if (name == QLatin1String("Safe"))
        return s.safe();
    if (name == QLatin1String("Clouds"))
        return s.clouds();
    if (name == QLatin1String("SkyQuality"))
        return s.skyQuality();
    if (name == QLatin1String("Precipitation"))
        return s.precipitation();
    if (name == QLatin1String("Name"))
        return WeatherService::name();
    if (name == QLatin1String("MensajeZaq"))
        return s.mensajeZaq();
    if (name == QLatin1String("BarometricPressure"))
        return s.barometricPressure();
    if (name == QLatin1String("DewPoint"))
        return s.dewPoint();
    if (name == QLatin1String("RelativeHumidity"))
        return s.relativeHumidity();
    if (name == QLatin1String("WindDirection"))
        return s.windDirection();
    if (name == QLatin1String("WindVelocity"))
        return s.windVelocity();
    if (name == QLatin1String("Connected"))
        return s.connected();
    if (name == QLatin1String("ShutterStatus"))
        return s.shutterStatus();
    if (name == QLatin1String("SkyMagnitude"))
        return s.skyMagnitude();
    return {};
}

// The interface a Properties call names: IWeather's, zaq.Observatory, or empty for either.
std::optional<QString> WeatherObject::knownInterface(const QDBusMessage& call) const {
    // A missing first argument reads as an empty string and is accepted as either interface.
    const QString name = call.arguments().value(0).toString();
    if (name.isEmpty() || name == QLatin1String(kWeatherInterface) ||
        name == QLatin1String(kObservatoryInterface)) {
        return name;
    }
    return std::nullopt;
}

QDBusMessage WeatherObject::propertyGet(const QDBusMessage& call) {
    if (call.signature() != QLatin1String("ss")) {
        return wrongSignature(call, "ss");
    }
    const std::optional<QString> interface = knownInterface(call);
    const QString name = call.arguments().value(1).toString();
    // An observatory property wins when the interface is empty or zaq.Observatory, so Get("", X)
    // for a name both interfaces have returns the observatory value.
    if (interface && *interface != QLatin1String(kWeatherInterface) &&
        ObservatoryInterface::hasProperty(name)) {
        return call.createReply(QVariant::fromValue(QDBusVariant(observatory_.read(name))));
    }
    const WeatherMember* member = memberNamed(name);
    // Unknown interface, a zaq.Observatory request for a name it lacks, an unknown name or a
    // method name all give UnknownProperty.
    if (!interface || *interface == QLatin1String(kObservatoryInterface) || member == nullptr ||
        member->kind == WeatherMember::Kind::Method) {
        return error(call, "org.freedesktop.DBus.Error.UnknownProperty",
                     QStringLiteral("Propiedad desconocida: ") +
                         call.arguments().value(0).toString() + u'.' + name);
    }
    if (!readable(*member)) {
        return error(call, "org.freedesktop.DBus.Error.AccessDenied",
                     QStringLiteral("La propiedad solo admite escritura: ") + name);
    }
    return call.createReply(QVariant::fromValue(QDBusVariant(read(name))));
}

QDBusMessage WeatherObject::propertyGetAll(const QDBusMessage& call) {
    if (call.signature() != QLatin1String("s")) {
        return wrongSignature(call, "s");
    }
    const std::optional<QString> interface = knownInterface(call);
    if (!interface) {
        return error(
            call, "org.freedesktop.DBus.Error.UnknownInterface",
            QStringLiteral("Interfaz desconocida: ") + call.arguments().value(0).toString());
    }
    if (*interface == QLatin1String(kObservatoryInterface)) {
        return call.createReply(observatory_.readAll());
    }
    // An empty interface returns only the IWeather properties.
    return call.createReply(weatherProperties());
}

QVariantMap WeatherObject::weatherProperties() const {
    QVariantMap all;
    for (const WeatherMember& m : kWeatherMembers) {
        if (readable(m)) {
            // Keys are the member names, and each value is fetched fresh through read.
            all.insert(QLatin1String(m.name), read(QLatin1String(m.name)));
        }
    }
    return all;
}

void WeatherObject::signalChanges() {
    // The two interfaces are compared separately, so each emits its own signal with its own
    // interface name.
    signalChanged(kWeatherInterface, signalledWeather_, weatherProperties());
    signalChanged(kObservatoryInterface, signalledObservatory_, observatory_.readAll(true));
}

// org.freedesktop.DBus.Properties.PropertiesChanged with the values that differ from those last
// signalled.
void WeatherObject::signalChanged(const char* interface, QVariantMap& signalled,
                                  const QVariantMap& now) {
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A key absent from the signalled map reads as an invalid QVariant, which differs from any
        // valid value, so a new key is always signalled.
        if (!sameValue(signalled.value(it.key()), it.value())) {
            changed.insert(it.key(), it.value());
        }
    }
    if (changed.isEmpty()) {
        return;
    }
    // The whole map is replaced, and only after a change has been found.
    signalled = now;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kWeatherPath), kProperties,
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface name, the changed values and an empty list of invalidated
    // properties.
    signal << QLatin1String(interface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

QDBusMessage WeatherObject::propertySet(const QDBusMessage& call) {
    if (call.signature() != QLatin1String("ssv")) {
        return wrongSignature(call, "ssv");
    }
    const QList<QVariant> args = call.arguments();
    const QString name = args.value(1).toString();
    const QVariant value = args.value(2).value<QDBusVariant>().variant();
    // Observatory names are refused before the interface is checked, so they are read-only
    // whichever interface the Set names.
    if (ObservatoryInterface::hasProperty(name)) {
        return error(call, "org.freedesktop.DBus.Error.PropertyReadOnly",
                     QStringLiteral("La propiedad solo admite lectura: ") + name);
    }
    const WeatherMember* member = memberNamed(name);
    if (!knownInterface(call) || member == nullptr || member->kind == WeatherMember::Kind::Method) {
        return error(call, "org.freedesktop.DBus.Error.UnknownProperty",
                     QStringLiteral("Propiedad desconocida: ") + name);
    }
    // Read members are refused here; ReadWrite members and any other non-method kind go on.
    if (readable(*member) && member->kind != WeatherMember::Kind::ReadWrite) {
        return error(call, "org.freedesktop.DBus.Error.PropertyReadOnly",
                     QStringLiteral("La propiedad solo admite lectura: ") + name);
    }
    // Only the first character of the member's type is looked at: 'b' needs a boolean, and
    // anything else needs a string. A 'b' member sent an int32 gets "… espera un valor de tipo
    // 'b'".
    const bool boolean = *member->type == 'b';
    if (value.metaType().id() != (boolean ? QMetaType::Bool : QMetaType::QString)) {
        return error(call, "org.freedesktop.DBus.Error.InvalidArgs",
                     QStringLiteral("%1 espera un valor de tipo '%2'")
                         .arg(name, QLatin1String(member->type)));
    }
    // Every writable member routes to one of two setters: booleans go to setConnected, everything
    // else to mensajeCor.
    if (boolean) {
        service_.setConnected(value.toBool());
    } else {
        service_.mensajeCor(value.toString());
    }
    return call.createReply();
}

// A refusal comes back as zaq.Weather.Error with the program's text.
QDBusMessage WeatherObject::observatoryCall(const QDBusMessage& call) {
    // The name is checked before the signature, so an unknown name sent with arguments gets
    // UnknownMethod.
    if (!ObservatoryInterface::hasMethod(call.member())) {
        return unknownMethod(call);
    }
    // The observatory methods take no arguments.
    if (!call.signature().isEmpty()) {
        return wrongSignature(call, "");
    }
    observatory_.call(call.member());
    return call.createReply();
}

QDBusMessage WeatherObject::methodCall(const QDBusMessage& call) {
    const QString name = call.member();
    const WeatherMember* member = memberNamed(name);
    if (member == nullptr || member->kind != WeatherMember::Kind::Method) {
        return unknownMethod(call);
    }
    if (!call.signature().isEmpty()) {
        return wrongSignature(call, "");
    }
    // Any other Method member reaches setupDialog.
    if (name == QLatin1String("OpenShutter")) {
        service_.openShutter();
    } else if (name == QLatin1String("CloseShutter")) {
        service_.closeShutter();
    } else {
        service_.setupDialog();
    }
    return call.createReply();
}

}  // namespace zaq
