#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <map>

#include "mqtt/MqttLink.h"
#include "web/WebApi.h"

namespace zaq {

class MessagesList;
class ObservatoryEvents;
class WeatherService;
struct ObservatoryEvent;

// The observatory for home automation over MQTT: under the base topic, "status" (the last will
// says "offline"), "state" (the web API's current answer), one retained topic per reading with
// its plain number, "safe" (the unattended verdict, ON safe) with "reasons", "raining", "roof",
// "alarms" and every event on "events"; and Home Assistant's discovery configs under its prefix,
// so the device appears there complete. With control on, "roof/set" takes OPEN and CLOSE under
// the network surfaces' rules, a refusal published on "events". The base topic names the
// installation: several share a broker without colliding.
class MqttPublisher : public QObject {
    Q_OBJECT

  public:
    struct Rules {
        MqttLink::Settings link;
        QString baseTopic = QStringLiteral("zaq");
        bool discovery = true;
        QString discoveryPrefix = QStringLiteral("homeassistant");
        bool control = false;
    };

    // A reading is sent again at least this often, and Home Assistant counts it gone after three.
    static constexpr int kRepeatMs = 60'000;
    static constexpr int kExpireAfterSeconds = 180;

    MqttPublisher(const Rules& rules, const WebApi::Deps& api, WeatherService& weather,
                  ObservatoryEvents& events, MessagesList& messages);
    // "offline" before leaving, as the will would say.
    ~MqttPublisher() override;

    void start() { link_.start(); }
    // What changed since the last look, and what has not been said for a minute.
    void publishChanges(bool everything = false);

  private:
    QString topic(const QString& leaf) const { return rules_.baseTopic + u'/' + leaf; }
    void onConnected();
    void publishDiscovery();
    // Sent when `compared` differs from what was last sent for the leaf, or a minute has passed.
    void publishIfChanged(const QString& leaf, const QByteArray& payload, bool everything,
                          const QByteArray& compared);
    void publishEvent(const ObservatoryEvent& event);
    void command(const QString& topic, const QByteArray& payload);
    QJsonObject device() const;

    Rules rules_;
    WebApi api_;
    WeatherService& weather_;
    MqttLink link_;
    QTimer look_;
    std::map<QString, std::pair<QByteArray, qint64>> sent_;  // leaf → payload, when
    QElapsedTimer clock_;
};

}  // namespace zaq
