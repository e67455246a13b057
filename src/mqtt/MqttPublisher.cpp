/*
 * Bridges the observatory's live state to MQTT and Home Assistant. The constructor wires the
 * link's signals, the event feed and a 250 ms timer that calls publishChanges. Nothing goes out
 * until start has connected the link. Each connection then runs onConnected: it announces
 * "online", publishes or clears the discovery configs, subscribes to roof orders when control is
 * on, and republishes everything. Between connections, publishIfChanged keeps per-leaf memory in
 * sent_, so a topic is only sent when its comparison value changes or a minute has passed. Roof
 * orders arriving on the link go through command, which uses the weather service's checked roof
 * calls and reports any refusal as an event.
 */
#include "mqtt/MqttPublisher.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include "automation/WeatherService.h"
#include "state/ObservatoryEvents.h"

namespace zaq {
namespace {

// Each reading: its topic, its key in the web API's readings, and what Home Assistant knows of it.
struct Reading {
    // The last part of the reading's topic, under the base topic.
    const char* leaf;
    // The key under "readings" in the web API's current answer, whose "value" is published.
    const char* apiKey;
    const char* name;
    // Sent as unit_of_measurement.
    const char* unit;         // as Home Assistant spells it
    // nullptr leaves device_class out of the config.
    const char* deviceClass;  // none when it has none
};

// Drives both the discovery configs and the per-reading publishing, so a row added here gets both.
constexpr Reading kReadings[] = {
    {"temperature", "temperature", "Temperatura", "°C", "temperature"},
    {"humidity", "humidity", "Humedad", "%", "humidity"},
    {"dewpoint", "dewPoint", "Punto de rocio", "°C", "temperature"},
    {"pressure", "pressure", "Presion", "hPa", "atmospheric_pressure"},
    {"wind", "wind", "Viento", "km/h", "wind_speed"},
    {"windmean", "windMean", "Viento medio", "km/h", "wind_speed"},
    {"windgust", "windGust", "Racha", "km/h", "wind_speed"},
    {"windthermal", "windThermal", "Viento termico", "km/h", "wind_speed"},
    {"winddirection", "windDirection", "Direccion del viento", "°", nullptr},
    {"cloud", "clouds", "Nubes", "%", nullptr},
    {"rain", "rainSensor", "Sensor de lluvia", "%", nullptr},
    {"raintoday", "rainToday", "Lluvia hoy", "mm", "precipitation"},
    {"skybrightness", "skyBrightness", "Brillo del cielo", "mag/arcsec²", nullptr},
    {"skytemperature", "skyTemperature", "Temperatura del cielo", "°C", "temperature"},
    {"daylight", "daylight", "Luz del dia", "W/m²", "irradiance"},
    {"supply", "supply", "Fuente", "V", "voltage"},
};

// Anything other than an object or array, such as a missing "alarms", becomes an empty payload.
QByteArray json(const QJsonValue& value) {
    return value.isObject()  ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
           : value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                             : QByteArray();
}

// The roof as home automation names it: both open states are open.
QByteArray roofWord(const QString& state) {
    // Only "open2" is renamed; every other state passes unchanged.
    return state == QLatin1String("open2") ? QByteArray("open") : state.toUtf8();
}

}  // namespace

MqttPublisher::MqttPublisher(const Rules& rules, const WebApi::Deps& api, WeatherService& weather,
                             ObservatoryEvents& events, MessagesList& messages)
    : rules_(rules), api_(api), weather_(weather), link_(rules.link, messages) {
    // Started before any publish, because publishIfChanged measures its minute on this clock.
    clock_.start();
    connect(&link_, &MqttLink::connectedNow, this, &MqttPublisher::onConnected);
    connect(&link_, &MqttLink::received, this, &MqttPublisher::command);
    // The QPointer drops events that arrive after this publisher is gone.
    events.subscribe([self = QPointer<MqttPublisher>(this)](const ObservatoryEvent& event) {
        if (self) {
            self->publishEvent(event);
        }
    });
    connect(&look_, &QTimer::timeout, this, [this] { publishChanges(); });
    look_.start(250);
}

MqttPublisher::~MqttPublisher() {
    // The link's disconnect is clean, so the broker would not send the will; "offline" is
    // therefore published here and flushed before the link is destroyed.
    link_.publish(topic(QStringLiteral("status")), "offline", true);
    link_.flush();
}

// Runs on every connection. The session is clean, so the subscription is made again, and
// everything is republished so retained topics are fresh.
void MqttPublisher::onConnected() {
    link_.publish(topic(QStringLiteral("status")), "online", true);
    publishDiscovery();
    if (rules_.control) {
        link_.subscribe(topic(QStringLiteral("roof/set")));
    }
    publishChanges(true);
}

QJsonObject MqttPublisher::device() const {
    const QString version = QCoreApplication::applicationVersion();
    // The identifier comes from the base topic, so two installations on one broker appear as two
    // devices.
    return {{QStringLiteral("identifiers"), QJsonArray{QStringLiteral("zaq_") + rules_.baseTopic}},
            {QStringLiteral("name"), QStringLiteral("ZAQ ") + rules_.baseTopic},
            {QStringLiteral("manufacturer"), QStringLiteral("ZAQ")},
            {QStringLiteral("model"), QStringLiteral("Estacion meteorologica ZAQ")},
            {QStringLiteral("sw_version"), version}};
}

// Retained configs, each entity with its unique id; with discovery off the same topics are
// emptied, which is how Home Assistant forgets them.
void MqttPublisher::publishDiscovery() {
    const QJsonObject origin{
        {QStringLiteral("name"), QStringLiteral("ZAQ")},
        {QStringLiteral("sw_version"), QCoreApplication::applicationVersion()}};
    // With prefix "homeassistant", base "zaq" and object "temperature", the config goes to
    // "homeassistant/sensor/zaq/temperature/config". It is retained, and empty when discovery is
    // off.
    const auto config = [&](const char* component, const QString& object, QJsonObject entity) {
        entity.insert(QStringLiteral("unique_id"), rules_.baseTopic + u'_' + object);
        entity.insert(QStringLiteral("availability_topic"), topic(QStringLiteral("status")));
        entity.insert(QStringLiteral("device"), device());
        entity.insert(QStringLiteral("origin"), origin);
        const QString where = rules_.discoveryPrefix + u'/' + QLatin1String(component) + u'/' +
                              rules_.baseTopic + u'/' + object + QStringLiteral("/config");
        link_.publish(where, rules_.discovery ? json(entity) : QByteArray(), true);
    };
    for (const Reading& r : kReadings) {
        // expire_after is 180 s, three times the 60 s repeat.
        QJsonObject entity{{QStringLiteral("name"), QString::fromUtf8(r.name)},
                           {QStringLiteral("state_topic"), topic(QLatin1String(r.leaf))},
                           {QStringLiteral("unit_of_measurement"), QString::fromUtf8(r.unit)},
                           {QStringLiteral("state_class"), QStringLiteral("measurement")},
                           {QStringLiteral("expire_after"), kExpireAfterSeconds}};
        if (r.deviceClass != nullptr) {
            entity.insert(QStringLiteral("device_class"), QLatin1String(r.deviceClass));
        }
        config("sensor", QLatin1String(r.leaf), entity);
    }
    // Home Assistant's safety class is on when unsafe: "OFF" on the topic is its "on".
    config("binary_sensor", QStringLiteral("safe"),
           {{QStringLiteral("name"), QStringLiteral("Seguridad")},
            {QStringLiteral("device_class"), QStringLiteral("safety")},
            {QStringLiteral("state_topic"), topic(QStringLiteral("safe"))},
            {QStringLiteral("payload_on"), QStringLiteral("OFF")},
            {QStringLiteral("payload_off"), QStringLiteral("ON")},
            {QStringLiteral("json_attributes_topic"), topic(QStringLiteral("reasons"))}});
    // No payloads are given, so the ON and OFF published on "raining" are read as Home Assistant's
    // defaults.
    config("binary_sensor", QStringLiteral("raining"),
           {{QStringLiteral("name"), QStringLiteral("Lluvia")},
            {QStringLiteral("device_class"), QStringLiteral("moisture")},
            {QStringLiteral("state_topic"), topic(QStringLiteral("raining"))}});
    // The name and state topic are shared by the cover and the plain sensor.
    const QJsonObject roof{{QStringLiteral("name"), QStringLiteral("Techo")},
                           {QStringLiteral("state_topic"), topic(QStringLiteral("roof"))}};
    if (rules_.control) {
        QJsonObject cover = roof;
        cover.insert(QStringLiteral("device_class"), QStringLiteral("garage"));
        cover.insert(QStringLiteral("command_topic"), topic(QStringLiteral("roof/set")));
        cover.insert(QStringLiteral("payload_open"), QStringLiteral("OPEN"));
        cover.insert(QStringLiteral("payload_close"), QStringLiteral("CLOSE"));
        // The stop payload is set to null, because roof/set takes only OPEN and CLOSE.
        cover.insert(QStringLiteral("payload_stop"), QJsonValue());
        // Each state word maps to itself; roofWord has already turned "open2" into "open".
        for (const char* state : {"open", "opening", "closed", "closing"}) {
            cover.insert(QStringLiteral("state_") + QLatin1String(state), QLatin1String(state));
        }
        config("cover", QStringLiteral("roof"), cover);
        // The roof is one entity in one form at a time. The sensor config is cleared when it
        // becomes a cover, and the cover config is cleared in the else branch below.
        link_.publish(rules_.discoveryPrefix + QStringLiteral("/sensor/") + rules_.baseTopic +
                          QStringLiteral("/roof/config"),
                      QByteArray(), true);
    } else {
        config("sensor", QStringLiteral("roof"), roof);
        link_.publish(rules_.discoveryPrefix + QStringLiteral("/cover/") + rules_.baseTopic +
                          QStringLiteral("/roof/config"),
                      QByteArray(), true);
    }
}

void MqttPublisher::publishIfChanged(const QString& leaf, const QByteArray& payload,
                                     bool everything, const QByteArray& compared) {
    // A leaf seen for the first time starts with an empty payload at time 0. The references write
    // back into sent_.
    auto& [last, at] = sent_[leaf];
    const qint64 now = clock_.elapsed();
    // Example: compared is unchanged and was last sent at 30 000 ms; at 95 000 ms, 65 000 ≥ 60
    // 000, so it is sent again.
    if (everything || compared != last || now - at >= kRepeatMs) {
        link_.publish(topic(leaf), payload, true);
        last = compared;
        at = now;
    }
}

// A reading the station did not send is not published: its topic keeps its last value until
// Home Assistant lets it expire.
void MqttPublisher::publishChanges(bool everything) {
    // Nothing is recorded while disconnected; onConnected republishes everything on return anyway.
    if (!link_.connected()) {
        return;
    }
    const QJsonObject now = api_.current();
    QJsonObject lasting = now;
    // The message age changes on every look. Comparing without it stops "state" from going out
    // every 250 ms on age alone, yet the payload still carries it.
    lasting.remove(QStringLiteral("lastMessageAge"));
    lasting.remove(QStringLiteral("lastMessageText"));
    publishIfChanged(QStringLiteral("state"), json(now), everything, json(lasting));
    const QJsonObject readings = now.value(QStringLiteral("readings")).toObject();
    for (const Reading& r : kReadings) {
        const QJsonValue value =
            readings.value(QLatin1String(r.apiKey)).toObject().value(QStringLiteral("value"));
        // A reading without a numeric value is skipped, not cleared.
        if (value.isDouble()) {
            // 12 significant digits: 21.5 goes out as "21.5".
            const QByteArray text = QByteArray::number(value.toDouble(), 'g', 12);
            publishIfChanged(QLatin1String(r.leaf), text, everything, text);
        }
    }
    const auto plain = [&](const QString& leaf, const QByteArray& payload) {
        publishIfChanged(leaf, payload, everything, payload);
    };
    // ON means safe here; the discovery config inverts it for the safety class.
    plain(QStringLiteral("safe"), weather_.safeUnattended() ? "ON" : "OFF");
    plain(
        QStringLiteral("reasons"),
        json(QJsonObject{{QStringLiteral("reasons"), weather_.unattendedReasons()},
                         {QStringLiteral("safeAgainAt"), now.value(QStringLiteral("safeAgainAt"))},
                         {QStringLiteral("verdict"), now.value(QStringLiteral("verdict"))}}));
    plain(QStringLiteral("raining"), weather_.precipitation() ? "ON" : "OFF");
    plain(QStringLiteral("roof"), roofWord(now.value(QStringLiteral("roof")).toString()));
    plain(QStringLiteral("alarms"), json(now.value(QStringLiteral("alarms"))));
}

void MqttPublisher::publishEvent(const ObservatoryEvent& event) {
    static const char* const kLevels[] = {"info", "success", "warning", "failure"};
    // Events are not retained: each is a moment, not a state. It is dropped when the link is down.
    link_.publish(topic(QStringLiteral("events")),
                  json(QJsonObject{{QStringLiteral("time"), event.at.toString(Qt::ISODate)},
                                   {QStringLiteral("key"), event.key},
                                   {QStringLiteral("text"), event.text},
                                   {QStringLiteral("level"),
                                    QLatin1String(kLevels[static_cast<int>(event.level)])}}),
                  false);
}

// The roof's orders under the rules every network surface follows; a refusal is an event here.
void MqttPublisher::command(const QString& where, const QByteArray& payload) {
    // Only roof/set is acted on; without control it is never subscribed.
    if (where != topic(QStringLiteral("roof/set"))) {
        return;
    }
    // " open\n" becomes "OPEN".
    const QByteArray order = payload.trimmed().toUpper();
    try {
        if (order == "OPEN") {
            weather_.openRoofChecked();
        } else if (order == "CLOSE") {
            weather_.closeRoofChecked();
        } else {
            // An unknown order takes the same refusal path, quoting at most 40 bytes of what was
            // sent.
            throw WeatherError("Orden desconocida: " + payload.left(40).toStdString());
        }
    } catch (const WeatherError& refusal) {
        publishEvent({weather_.now(), QStringLiteral("refused"),
                      QStringLiteral("Orden MQTT rechazada: ") + QString::fromUtf8(refusal.what()),
                      EventLevel::Warning});
    }
}

}  // namespace zaq
