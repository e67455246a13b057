#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

struct mosquitto;
struct mosquitto_message;

namespace zaq {

class MessagesList;

// One connection to an MQTT broker through libmosquitto, driven by the program's own loop: its
// socket watched by notifiers, its housekeeping on a timer, the connection made asynchronously,
// so a broker that is down, slow or unreachable never holds the station's link. A lost
// connection is tried again after 1 s, doubling to 60 s; the link going down and coming back is
// said once each, not at every attempt.
class MqttLink : public QObject {
    Q_OBJECT

  public:
    struct Settings {
        QString host;
        quint16 port = 1883;
        QString user;
        QString password;
        QString caFile;  // TLS with this authority when set
        QString clientId;
        QString willTopic;  // "offline", retained, when the program vanishes
    };

    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 60'000;

    MqttLink(const Settings& settings, MessagesList& messages);
    ~MqttLink() override;

    void start();
    bool connected() const { return connected_; }
    void publish(const QString& topic, const QByteArray& payload, bool retain);
    void subscribe(const QString& topic);
    // What is waiting to be written leaves now, before a clean stop.
    void flush();

  signals:
    void connectedNow();
    void received(const QString& topic, const QByteArray& payload);

  private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);

    void connectNow();
    void watchSocket();
    void stopWatching();
    void check(int rc);
    void lost(const QString& reason);
    void sayOnce(const QString& line);
    QString where() const;

    Settings settings_;
    MessagesList& messages_;
    mosquitto* mosq_ = nullptr;
    bool started_ = false;
    bool connected_ = false;
    bool everConnected_ = false;
    bool refused_ = false;  // the broker said why: that is what stays said
    QString said_;
    int retryMs_ = kFirstRetryMs;
    std::unique_ptr<QSocketNotifier> reader_;
    std::unique_ptr<QSocketNotifier> writer_;
    QTimer misc_;
    QTimer retry_;
};

}  // namespace zaq
