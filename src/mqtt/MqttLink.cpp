/*
 * Runs one libmosquitto client from Qt's event loop instead of a thread of the library's own.
 * start configures the client and makes the first asynchronous connect. From then on, socket
 * notifiers call the library's read and write steps, and a 200 ms timer calls its housekeeping.
 * Every failure goes through lost, which reports the failure once and arms a single-shot retry;
 * retry_ then calls connectNow. The static callbacks get the link back from the user-data pointer
 * given to mosquitto_new.
 */
#include "mqtt/MqttLink.h"

#include <mosquitto.h>

#include <cerrno>
#include <cstring>

#include "state/MessagesList.h"

namespace zaq {
namespace {

constexpr int kKeepAliveSeconds = 30;

// libmosquitto wants its library set up once per process.
void initialiseOnce() {
    // The lambda runs only on the first call, because a function-local static is initialised once.
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}

}  // namespace

MqttLink::MqttLink(const Settings& settings, MessagesList& messages)
    : settings_(settings), messages_(messages) {
    initialiseOnce();
    // The started_ guard keeps the timer off the client until start has created it. The socket is
    // re-checked on every tick, because housekeeping can queue writes.
    connect(&misc_, &QTimer::timeout, this, [this] {
        if (started_) {
            mosquitto_loop_misc(mosq_);
            watchSocket();
        }
    });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &MqttLink::connectNow);
}

// The notifiers go first, so none can fire on a client that is being destroyed.
MqttLink::~MqttLink() {
    stopWatching();
    if (mosq_ != nullptr) {
        mosquitto_disconnect(mosq_);
        mosquitto_destroy(mosq_);
    }
}

QString MqttLink::where() const {
    return settings_.host + u':' + QString::number(settings_.port);
}

void MqttLink::start() {
    // Clean session is requested. this is passed as user data, and the static callbacks cast it
    // back.
    mosq_ = mosquitto_new(settings_.clientId.toUtf8().constData(), true, this);
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq_, &MqttLink::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttLink::onDisconnect);
    mosquitto_message_callback_set(mosq_, &MqttLink::onMessage);
    if (!settings_.user.isEmpty()) {
        mosquitto_username_pw_set(mosq_, settings_.user.toUtf8().constData(),
                                  settings_.password.toUtf8().constData());
    }
    if (!settings_.caFile.isEmpty()) {
        mosquitto_tls_set(mosq_, settings_.caFile.toUtf8().constData(), nullptr, nullptr, nullptr,
                          nullptr);
    }
    // QoS 1 and retained: the broker keeps "offline" on the will topic if the program drops
    // without a clean disconnect.
    const QByteArray offline = "offline";
    mosquitto_will_set(mosq_, settings_.willTopic.toUtf8().constData(), int(offline.size()),
                       offline.constData(), 1, true);
    misc_.start(200);
    connectNow();
}

void MqttLink::connectNow() {
    // After the first attempt, whatever its end, the client knows where to reconnect.
    const int rc = started_ ? mosquitto_reconnect_async(mosq_)
                            : mosquitto_connect_async(mosq_, settings_.host.toUtf8().constData(),
                                                      settings_.port, kKeepAliveSeconds);
    started_ = true;
    // A pending connection still has a socket to watch; any other result is treated as a failure
    // at once.
    if (rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_CONN_PENDING) {
        watchSocket();
    } else {
        lost(rc == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QString::fromUtf8(mosquitto_strerror(rc)));
    }
}

// The notifiers follow the socket libmosquitto has now; writing is watched only while it has
// something to write (a connection in progress among them).
void MqttLink::watchSocket() {
    const int fd = mosquitto_socket(mosq_);
    if (fd < 0) {
        stopWatching();
        return;
    }
    // A reconnect can give a new socket, so both notifiers are rebuilt when the descriptor differs
    // from the one being watched.
    if (!reader_ || reader_->socket() != fd) {
        stopWatching();
        reader_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        writer_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        connect(reader_.get(), &QSocketNotifier::activated, this,
                [this] { check(mosquitto_loop_read(mosq_, 1)); });
        connect(writer_.get(), &QSocketNotifier::activated, this,
                [this] { check(mosquitto_loop_write(mosq_, 1)); });
    }
    // A connection in progress completes by becoming writable, so writing is watched until
    // connected_, even when nothing is queued.
    writer_->setEnabled(mosquitto_want_write(mosq_) || !connected_);
}

void MqttLink::stopWatching() {
    reader_.reset();
    writer_.reset();
}

void MqttLink::check(int rc) {
    if (rc == MOSQ_ERR_SUCCESS) {
        watchSocket();
    } else if (rc != MOSQ_ERR_NO_CONN || connected_) {
        lost(rc == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QString::fromUtf8(mosquitto_strerror(rc)));
    }
}

// Down: said once, tried again later, each wait twice the last up to a minute.
void MqttLink::lost(const QString& reason) {
    stopWatching();
    // The report is skipped when the broker has already refused, and also when the link is failing
    // over and over without ever coming up again. The first failure before any connection is still
    // reported.
    if (!refused_ && (connected_ || !everConnected_)) {
        sayOnce(
            QStringLiteral("MQTT: sin conexion con %1 (%2); se reintenta.").arg(where(), reason));
    }
    connected_ = false;
    // Only one retry is armed at a time. The waits run 1, 2, 4, 8, 16, 32 s, then 60 s, until
    // onConnect resets them.
    if (!retry_.isActive()) {
        retry_.start(retryMs_);
        retryMs_ = std::min(retryMs_ * 2, kLastRetryMs);
    }
}

void MqttLink::sayOnce(const QString& line) {
    // Only a repeat of the very last line is suppressed; any different line in between lets it be
    // said again.
    if (line != said_) {
        said_ = line;
        messages_.addMessage(line);
    }
}

void MqttLink::onConnect(mosquitto*, void* self, int rc) {
    auto* link = static_cast<MqttLink*>(self);
    // A refusal keeps connected_ false; the broker's reason stays as the last line said.
    link->refused_ = rc != 0;
    if (rc != 0) {
        link->sayOnce(QStringLiteral("MQTT: %1 rechaza la conexion: %2")
                          .arg(link->where(), QString::fromUtf8(mosquitto_connack_string(rc))));
        return;
    }
    link->sayOnce(QStringLiteral("MQTT: conectado a %1").arg(link->where()));
    link->connected_ = true;
    link->everConnected_ = true;
    link->retryMs_ = kFirstRetryMs;
    emit link->connectedNow();
}

void MqttLink::onDisconnect(mosquitto*, void* self, int rc) {
    auto* link = static_cast<MqttLink*>(self);
    if (rc != 0) {
        // rc 0 is a disconnect asked for by this side and needs no retry. Otherwise lost is
        // queued, so it runs after libmosquitto's own call has returned.
        QMetaObject::invokeMethod(
            link, [link] { link->lost(QStringLiteral("conexion cerrada")); }, Qt::QueuedConnection);
    }
}

void MqttLink::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* link = static_cast<MqttLink*>(self);
    // The payload is copied with its stated length, so it needs no terminating zero.
    emit link->received(
        QString::fromUtf8(message->topic),
        QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

void MqttLink::publish(const QString& topic, const QByteArray& payload, bool retain) {
    // While not connected, publishes and subscriptions are dropped, not queued.
    if (connected_) {
        mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                          payload.constData(), 1, retain);
        watchSocket();
    }
}

void MqttLink::subscribe(const QString& topic) {
    if (connected_) {
        mosquitto_subscribe(mosq_, nullptr, topic.toUtf8().constData(), 1);
        watchSocket();
    }
}

void MqttLink::flush() {
    // Bounded to ten write steps, so a stalled broker cannot hold the caller.
    for (int i = 0; i < 10 && connected_ && mosquitto_want_write(mosq_); ++i) {
        mosquitto_loop_write(mosq_, 1);
    }
}

}  // namespace zaq
