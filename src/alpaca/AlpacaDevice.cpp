/*
 * The base of every Alpaca device. The constructor fills the member table with the members all
 * devices share, subclasses add theirs with `addGet` and `addPut`, and `call` dispatches by verb
 * and name. It refuses unknown members, members called with the wrong verb, and members that need
 * a connection while none is held. Connection is tracked per ClientID in a set, and `devicestate`
 * calls back into `call` for each listed state member.
 */
#include "alpaca/AlpacaDevice.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include "state/ProgramVersion.h"

namespace zaq {

// Only "true" and "false", in any case; "1", "yes" or an empty text give no value.
std::optional<bool> alpacaBool(const QString& text) {
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

namespace {

AlpacaOutcome notImplemented(const AlpacaCall& call) {
    return AlpacaOutcome::error(alpacaerror::notImplemented,
                                QStringLiteral("No implementado: ") + call.member);
}

// Every name the device does not give is refused with this one.
AlpacaOutcome actionNotImplemented(const AlpacaCall& call) {
    // An absent Action parameter leaves the name empty.
    return AlpacaOutcome::error(alpacaerror::actionNotImplemented,
                                QStringLiteral("Accion desconocida: ") +
                                    call.param(QStringLiteral("Action")).value_or(QString()));
}

}  // namespace

// The shared members are registered without needing a connection, so a client can read them before
// connecting. A subclass registering the same verb and name later replaces the entry.
AlpacaDevice::AlpacaDevice() {
    addGet(
        QStringLiteral("connected"),
        [this](const AlpacaCall& call) {
            // Answers for the asking ClientID only; a client that sent no ClientID is client 0.
            return AlpacaOutcome::of(connectedClients_.contains(call.clientId));
        },
        false);
    addPut(
        QStringLiteral("connected"), [this](const AlpacaCall& call) { return setConnected(call); },
        false);
    addGet(
        QStringLiteral("connecting"), [](const AlpacaCall&) { return AlpacaOutcome::of(false); },
        false);
    for (const bool on : {true, false}) {
        addPut(
            on ? QStringLiteral("connect") : QStringLiteral("disconnect"),
            [this, on](const AlpacaCall& call) {
                connectClient(call.clientId, on);
                return AlpacaOutcome::done();
            },
            false);
    }
    // Each value is computed again on every GET, so `name` and `description` follow the subclass's
    // current answers.
    const auto constant = [this](const QString& name, std::function<QJsonValue()> value) {
        addGet(
            name, [value](const AlpacaCall&) { return AlpacaOutcome::of(value()); }, false);
    };
    constant(QStringLiteral("description"), [this] { return description(); });
    constant(QStringLiteral("driverinfo"), [] {
        return QStringLiteral("ZAQ, compañero de PC de la estacion meteorologica ZAQ");
    });
    constant(QStringLiteral("driverversion"), [] { return programVersionText(); });
    constant(QStringLiteral("interfaceversion"), [this] { return interfaceVersion(); });
    constant(QStringLiteral("name"), [this] { return deviceName(); });
    // Empty, matching `action`, which refuses every name.
    constant(QStringLiteral("supportedactions"), [] { return QJsonArray(); });
    addGet(
        QStringLiteral("devicestate"), [this](const AlpacaCall&) { return deviceState(); }, false);
    addPut(QStringLiteral("action"), actionNotImplemented, false);
    for (const char* name : {"commandblind", "commandbool", "commandstring"}) {
        addPut(QLatin1String(name), notImplemented, false);
    }
}

void AlpacaDevice::addGet(const QString& name, Run run, bool needsConnection) {
    // Assignment replaces an earlier member of the same verb and name.
    members_[{false, name}] = {needsConnection, std::move(run)};
}
void AlpacaDevice::addPut(const QString& name, Run run, bool needsConnection) {
    members_[{true, name}] = {needsConnection, std::move(run)};
}

// An unknown member and a known one with the other verb are the client's mistake: 400.
AlpacaOutcome AlpacaDevice::call(const AlpacaCall& call) {
    // Names are matched exactly. A PUT of "description" misses, finds the GET and is refused with
    // "Solo GET: description".
    const auto it = members_.find({call.put, call.member});
    if (it == members_.end()) {
        if (members_.count({!call.put, call.member}) != 0) {
            return AlpacaOutcome::badRequest(
                (call.put ? QStringLiteral("Solo GET: ") : QStringLiteral("Solo PUT: ")) +
                call.member);
        }
        return AlpacaOutcome::badRequest(QStringLiteral("Miembro desconocido: ") + call.member);
    }
    const Member& member = it->second;
    // Checks whether any client holds the device, not the caller.
    if (member.needsConnection && !connected()) {
        return AlpacaOutcome::error(alpacaerror::notConnected, QStringLiteral("No conectado"));
    }
    return member.run(call);
}

// A missing Connected, or a value such as "yes", is a 400; "True" or "FALSE" connects or
// disconnects the caller's ClientID.
AlpacaOutcome AlpacaDevice::setConnected(const AlpacaCall& call) {
    const std::optional<QString> text = call.param(QStringLiteral("Connected"));
    if (!text) {
        return AlpacaOutcome::badRequest(QStringLiteral("Falta el parametro Connected"));
    }
    const std::optional<bool> on = alpacaBool(*text);
    if (!on) {
        return AlpacaOutcome::badRequest(QStringLiteral("Connected no es True ni False: ") + *text);
    }
    connectClient(call.clientId, *on);
    return AlpacaOutcome::done();
}

// Connecting twice leaves one entry; disconnecting a client that never connected changes nothing.
void AlpacaDevice::connectClient(quint32 client, bool on) {
    if (on) {
        connectedClients_.insert(client);
    } else {
        connectedClients_.remove(client);
    }
}

// The state members that give a value now (those that cannot are left out), and when.
AlpacaOutcome AlpacaDevice::deviceState() {
    QJsonArray state;
    const auto add = [&state](const QString& name, const QJsonValue& value) {
        state.append(QJsonObject{{QStringLiteral("Name"), name}, {QStringLiteral("Value"), value}});
    };
    for (const QString& name : stateMembers_) {
        // Goes through `call` as a GET from client 0 with no parameters, so a member that needs a
        // connection returns a device error while nothing is connected and is left out.
        const AlpacaOutcome outcome = call({false, name.toLower(), {}, 0});
        if (outcome.kind == AlpacaOutcome::Kind::Value) {
            add(name, outcome.value);
        }
    }
    // UTC, with milliseconds and a trailing Z.
    add(QStringLiteral("TimeStamp"),
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
    return AlpacaOutcome::of(state);
}

}  // namespace zaq
