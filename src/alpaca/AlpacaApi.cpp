/*
 * Turns one Alpaca HTTP request (verb, path, parameters) into a Reply without any network code.
 * `handle` reads ClientID and ClientTransactionID, takes the next server transaction number, then
 * splits the path and sends `/api/v1/type/number/member` to `deviceReply`, `management/...` to
 * `managementReply` and `setup...` to `setupPage`. Device and management answers are JSON
 * envelopes that carry both transaction numbers and the error fields; malformed requests get
 * plain-text 400, 404 or 405. The three devices are built once in the constructor and share one
 * WeatherService.
 */
#include "alpaca/AlpacaApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "alpaca/DomeDevice.h"
#include "alpaca/ObservingConditionsDevice.h"
#include "alpaca/SafetyMonitorDevice.h"
#include "automation/WeatherService.h"
#include "state/ProgramVersion.h"

namespace zaq {
namespace {

AlpacaApi::Reply plain(int status, const QString& text) {
    return {status, "text/plain; charset=utf-8", text.toUtf8()};
}

// Only a Value outcome gets a "Value" key; Done and device errors carry just the numbers,
// ErrorNumber and ErrorMessage. The quint32 numbers are widened to qint64 so that those above the
// int range stay exact and positive.
QByteArray envelope(const AlpacaOutcome& outcome, quint32 client, quint32 server) {
    QJsonObject answer;
    if (outcome.kind == AlpacaOutcome::Kind::Value) {
        answer.insert(QStringLiteral("Value"), outcome.value);
    }
    answer.insert(QStringLiteral("ClientTransactionID"), static_cast<qint64>(client));
    answer.insert(QStringLiteral("ServerTransactionID"), static_cast<qint64>(server));
    answer.insert(QStringLiteral("ErrorNumber"), outcome.errorNumber);
    answer.insert(QStringLiteral("ErrorMessage"), outcome.message);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// `%1` is used twice, so the title appears both in the tab and as the heading.
QString htmlPage(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
               "<title>%1</title></head>\n<body><h1>%1</h1>\n%2</body></html>\n")
        .arg(title, body);
}

QString setupText() {
    return QStringLiteral("<p>ZAQ %1, fabricante ZAQ.</p>\n").arg(programVersionText()) +
           QStringLiteral(
               "<p>ZAQ se configura en su propia ventana \"Configuracion\", no aqui:</p>\n<ul>\n"
               "<li>Los niveles de cierre que deciden si el techo puede abrirse: grupo "
               "\"Niveles de Cierre\", boton \"Guarda Niveles\".</li>\n"
               "<li>Si este PC manda sobre la estacion: casilla \"PC Master\" del grupo "
               "\"Comunicación\". Sin ella, el techo no acepta ordenes.</li>\n"
               "<li>La estacion y el puerto: grupo \"Comunicación\"; el nombre y el lugar: grupo "
               "\"Estación\".</li>\n"
               "<li>El puerto y la direccion de este servidor: las opciones --alpaca PUERTO y "
               "--alpaca-bind DIRECCION de la linea de ordenes.</li>\n</ul>\n");
}

}  // namespace

// The order of these pushes is the order `configureddevices` lists them in.
AlpacaApi::AlpacaApi(WeatherService& weather, const QUuid& installation)
    : weather_(weather), installation_(installation) {
    devices_.push_back(std::make_unique<SafetyMonitorDevice>(weather));
    devices_.push_back(std::make_unique<ObservingConditionsDevice>(weather));
    devices_.push_back(std::make_unique<DomeDevice>(weather));
}

AlpacaApi::~AlpacaApi() = default;

// Paths are lower case, as the interface writes them; parameter names follow AlpacaCall's rules.
AlpacaApi::Reply AlpacaApi::handle(const Request& request) {
    // The number is taken before the parameters are checked, so a rejected request still uses one
    // up; the first request gets 1.
    Transaction transaction{0, ++serverTransaction_};
    AlpacaCall call{request.put, {}, request.params, 0};
    // ClientID and ClientTransactionID share one parse and one error text; the name is picked by
    // which field is being filled.
    for (quint32* number : {&call.clientId, &transaction.client}) {
        const QString name = number == &call.clientId ? QStringLiteral("ClientID")
                                                      : QStringLiteral("ClientTransactionID");
        const std::optional<QString> text = call.param(name);
        bool valid = false;
        *number = text ? text->toUInt(&valid) : 0;
        if (text && !valid) {
            return plain(400, name + QStringLiteral(" no es un numero entero sin signo: ") + *text);
        }
    }
    // Empty parts are dropped, so "/api/v1/dome/0/connected/" and "/api//v1/dome/0/connected" both
    // give ["api","v1","dome","0","connected"].
    const QStringList parts = request.path.split(u'/', Qt::SkipEmptyParts);
    // Only exactly five parts reach a device; an /api path of any other length falls through to
    // 404.
    if (parts.size() == 5 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("v1")) {
        return deviceReply(parts, call, transaction);
    }
    if (parts.value(0) == QLatin1String("management")) {
        if (request.put) {
            return plain(405, QStringLiteral("Solo GET: ") + request.path);
        }
        // Rejoined without a leading slash and without empty parts, so managementReply compares
        // against "management/...".
        return managementReply(parts.join(u'/'), transaction);
    }
    if (parts.value(0) == QLatin1String("setup")) {
        return setupPage(parts);
    }
    return plain(404, QStringLiteral("No existe: ") + request.path);
}

AlpacaApi::Reply AlpacaApi::deviceReply(const QStringList& parts, const AlpacaCall& call,
                                        Transaction transaction) {
    const QString path = QStringLiteral("/") + parts.join(u'/');
    // parts[2] is the type, parts[3] the device number.
    AlpacaDevice* device = find(parts[2], parts[3]);
    if (device == nullptr) {
        return plain(400, QStringLiteral("Dispositivo desconocido: ") + parts[2] + u'/' + parts[3]);
    }
    // A copy, so the member name from the path is set without touching the caller's call.
    AlpacaCall member = call;
    member.member = parts[4];
    const AlpacaOutcome outcome = device->call(member);
    // Only a refused request becomes HTTP 400; a device error is still HTTP 200, with its number
    // inside the JSON envelope.
    if (outcome.kind == AlpacaOutcome::Kind::BadRequest) {
        return plain(400, outcome.message + QStringLiteral(" (") + path + u')');
    }
    return {200, "application/json", envelope(outcome, transaction.client, transaction.server)};
}

AlpacaApi::Reply AlpacaApi::managementReply(const QString& path, Transaction transaction) const {
    QJsonValue value;
    if (path == QLatin1String("management/apiversions")) {
        // This server speaks only version 1 of the interface.
        value = QJsonArray{1};
    } else if (path == QLatin1String("management/v1/description")) {
        value = QJsonObject{
            {QStringLiteral("ServerName"), QStringLiteral("ZAQ")},
            {QStringLiteral("Manufacturer"), QStringLiteral("ZAQ")},
            {QStringLiteral("ManufacturerVersion"), programVersionText()},
            {QStringLiteral("Location"), weather_.stationName()},
        };
    } else if (path == QLatin1String("management/v1/configureddevices")) {
        value = configuredDevices();
    } else {
        return plain(404, QStringLiteral("No existe: /") + path);
    }
    return {200, "application/json",
            envelope(AlpacaOutcome::of(value), transaction.client, transaction.server)};
}

// Every device is number 0 of its type.
AlpacaDevice* AlpacaApi::find(const QString& type, const QString& number) const {
    // Types match the lower-case `deviceType`, so "SafetyMonitor" in a path is not found, and only
    // number "0" matches; "00" does not.
    for (const auto& device : devices_) {
        if (device->deviceType() == type && number == QLatin1String("0")) {
            return device.get();
        }
    }
    return nullptr;
}

// Made from this installation's own identifier: the same on every run, another on another PC.
QString AlpacaApi::uniqueId(const QString& deviceType) const {
    // A name-based (version 5) UUID: the same installation and type always give the same ID, and
    // another installation identifier gives another.
    return QUuid::createUuidV5(installation_, QStringLiteral("zaq/") + deviceType)
        .toString(QUuid::WithoutBraces);
}

QJsonValue AlpacaApi::configuredDevices() const {
    QJsonArray list;
    for (const auto& device : devices_) {
        list.append(QJsonObject{{QStringLiteral("DeviceName"), device->deviceName()},
                                {QStringLiteral("DeviceType"), device->typeName()},
                                {QStringLiteral("DeviceNumber"), 0},
                                {QStringLiteral("UniqueID"), uniqueId(device->deviceType())}});
    }
    return list;
}

// ["setup"] gives the general page; ["setup","v1",type,"0","setup"] gives the same text titled
// with the device's name. An unknown device or any other shape is 404. parts[0] is not checked
// here because `handle` only calls this when it is "setup".
AlpacaApi::Reply AlpacaApi::setupPage(const QStringList& parts) const {
    QString title = QStringLiteral("ZAQ");
    if (parts.size() == 5 && parts[1] == QLatin1String("v1") &&
        parts[4] == QLatin1String("setup")) {
        const AlpacaDevice* device = find(parts[2], parts[3]);
        if (device == nullptr) {
            return plain(404, QStringLiteral("Dispositivo desconocido: ") + parts[2]);
        }
        title = device->deviceName();
    } else if (parts.size() != 1) {
        return plain(404, QStringLiteral("No existe: /") + parts.join(u'/'));
    }
    return {200, "text/html; charset=utf-8", htmlPage(title, setupText()).toUtf8()};
}

}  // namespace zaq
