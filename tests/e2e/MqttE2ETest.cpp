#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <map>

#include "Curl.h"
#include "E2eRun.h"

namespace zaq::test {
namespace {

using ::testing::HasSubstr;

// Debian's mosquitto on a free loopback port with its own configuration: a user with a password,
// nothing kept on disk, so a restarted broker has forgotten every retained topic.
class Broker {
  public:
    explicit Broker(const QString& dir) : dir_(dir) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        QProcess::execute("mosquitto_passwd", {"-c", "-b", dir + "/passwd", "zaq", "secreto"});
        QFile conf(dir + "/mosquitto.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write(QString("listener %1 127.0.0.1\nallow_anonymous false\npassword_file %2/passwd\n"
                           "persistence false\nuser root\n")
                       .arg(port_)
                       .arg(dir)
                       .toUtf8());
        conf.close();
        start();
    }
    ~Broker() { stop(); }
    void start() {
        process_.setStandardOutputFile(dir_ + "/mosquitto.log", QIODevice::Append);
        process_.setStandardErrorFile(dir_ + "/mosquitto.log", QIODevice::Append);
        process_.start("/usr/sbin/mosquitto", {"-c", dir_ + "/mosquitto.conf"});
        process_.waitForStarted();
        QThread::msleep(300);
    }
    void stop() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    quint16 port() const { return port_; }
    // What a client subscribing now receives within the seconds: "retained topic payload" lines.
    QStringList receive(const QStringList& topics, int seconds, int count = 0) const {
        QStringList args = {"-h", "127.0.0.1", "-p", QString::number(port_),   "-u", "zaq",
                            "-P", "secreto",   "-W", QString::number(seconds), "-F", "%r %t %p"};
        for (const QString& t : topics) {
            args << "-t" << t;
        }
        if (count > 0) {
            args << "-C" << QString::number(count);
        }
        QProcess sub;
        sub.start("mosquitto_sub", args);
        sub.waitForFinished(seconds * 1000 + 5000);
        return QString::fromUtf8(sub.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    void publish(const QString& topic, const QString& payload) const {
        QProcess::execute("mosquitto_pub", {"-h", "127.0.0.1", "-p", QString::number(port_), "-u",
                                            "zaq", "-P", "secreto", "-t", topic, "-m", payload});
    }

  private:
    QString dir_;
    quint16 port_ = 0;
    QProcess process_;
};

// What came retained, as topic → payload (a subscriber also sees what is published meanwhile).
std::map<QString, QString> retained(const QStringList& lines) {
    std::map<QString, QString> topics;
    for (const QString& line : lines) {
        if (line.section(' ', 0, 0) == "1") {
            topics.emplace(line.section(' ', 1, 1), line.section(' ', 2));
        }
    }
    return topics;
}

// Home automation's side at the station's pace, with Debian's broker and clients: a wrong
// password said once; every discovery config and reading retained and equal to the web API's;
// CLOSE reaching the station, OPEN in the rain refused with nothing queued; rain turning "safe"
// OFF within a second of its message; the broker away for 30 s and back, everything published
// again while the station's link was never late; kill -9 leaving "offline" by the will.
TEST(MqttE2ETest, HomeAutomationSeesTheObservatoryThroughDebiansBroker) {
    E2eRun run;
    const QString dir = run.dir();
    Broker broker(dir);
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s cloud 20\n"
                       "at 0s sky 19.5\nat 0s wind 5\nat 0s rain 0\nat 0s roof A\n"
                       "at 70s rain 50\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    const QString mqtt =
        QString("[Mqtt]\nEnabled=true\nPort=%1\nUser=zaq\nControl=true\n").arg(broker.port());

    // A wrong password: said once, clearly, however often it is tried.
    QFile ini(dir + "/zaq.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((mqtt + "Password=nada\n").toUtf8());
    ini.close();
    run.startZaq(run.ttyLink(), true, {});
    run.runFor(run.elapsed() + 8000);
    EXPECT_EQ(run.outputCount(QString("MQTT: 127.0.0.1:%1 rechaza la conexion: Connection Refused: "
                                      "not authorised.")
                                  .arg(broker.port())),
              1);
    ASSERT_GE(run.signalZaq(SIGTERM, 3000), 0);
    QFile::remove(dir + "/zaq.ini");
    const auto [alpacaAt, webAt] = startWithServersFromZaqIni(run, mqtt + "Password=secreto\n");
    const Curl web(webAt);
    run.runFor(run.elapsed() + 15000,
               [&] { return web.get("/api/v1/current").json()["readings"].isObject(); });
    run.runFor(run.elapsed() + 2000);

    // Everything retained, the readings those of the web API for the same message.
    QString before;
    std::map<QString, QString> topics;
    QJsonObject now;
    for (int attempt = 0; attempt < 3; ++attempt) {
        before = web.get("/api/v1/current").json()["lastMessage"].toString();
        topics = retained(broker.receive({"homeassistant/#", "zaq/#"}, 2));
        now = web.get("/api/v1/current").json();
        if (now["lastMessage"].toString() == before) {
            break;
        }
    }
    EXPECT_EQ(topics["zaq/status"], "online");
    int configs = 0;
    for (const auto& [topic, payload] : topics) {
        if (topic.startsWith("homeassistant/")) {
            ++configs;
            const QJsonObject config = QJsonDocument::fromJson(payload.toUtf8()).object();
            EXPECT_EQ(config["availability_topic"], "zaq/status") << topic.toStdString();
            EXPECT_EQ(config["device"]["identifiers"][0], "zaq_zaq") << topic.toStdString();
            EXPECT_TRUE(config["unique_id"].toString().startsWith("zaq_"));
        }
    }
    EXPECT_EQ(configs, 19) << "16 readings, safety, rain and the roof as a cover";
    EXPECT_EQ(
        QJsonDocument::fromJson(topics["homeassistant/binary_sensor/zaq/safe/config"].toUtf8())
            .object()["device_class"],
        "safety");
    const QJsonObject readings = now["readings"].toObject();
    for (const auto& [leaf, key] : std::map<QString, QString>{{"temperature", "temperature"},
                                                              {"humidity", "humidity"},
                                                              {"pressure", "pressure"},
                                                              {"winddirection", "windDirection"},
                                                              {"cloud", "clouds"},
                                                              {"skybrightness", "skyBrightness"},
                                                              {"supply", "supply"}}) {
        EXPECT_EQ(topics["zaq/" + leaf].toDouble(),
                  readings.value(key).toObject().value("value").toDouble())
            << leaf.toStdString();
    }
    EXPECT_EQ(topics["zaq/safe"], "ON");
    EXPECT_EQ(topics["zaq/roof"], "open");
    EXPECT_EQ(QJsonDocument::fromJson(topics["zaq/state"].toUtf8()).object()["lastMessage"],
              now["lastMessage"]);

    // CLOSE reaches the station at its pace.
    broker.publish("zaq/roof/set", "CLOSE");
    run.runFor(run.elapsed() + 15000, [&] { return run.receivedCount("(X000)") > 0; });
    EXPECT_EQ(run.receivedCount("(X000)"), 1);

    // Rain: "safe" OFF within a second of the station's message, by the wall clock of both.
    QProcess watch;
    watch.start("stdbuf", {"-oL", "mosquitto_sub", "-h", "127.0.0.1", "-p",
                           QString::number(broker.port()), "-u", "zaq", "-P", "secreto", "-t",
                           "zaq/safe", "-t", "zaq/events", "-F", "%U %t %p"});
    watch.waitForStarted();
    QString watched;
    run.runFor(run.elapsed() + 90000, [&] {
        watch.waitForReadyRead(10);
        watched += QString::fromUtf8(watch.readAllStandardOutput());
        return watched.contains("zaq/safe OFF");
    });
    const std::optional<E2eRun::Line> rain = run.firstRainMessage();
    ASSERT_TRUE(rain);
    QString off;
    for (const QString& line : watched.split('\n')) {
        off = off.isEmpty() && line.contains(" zaq/safe OFF") ? line : off;
    }
    const qint64 offMs =
        QDateTime::fromMSecsSinceEpoch(qint64(off.section(' ', 0, 0).toDouble() * 1000))
            .time()
            .msecsSinceStartOfDay();
    std::printf("[ figures  ] rain message to zaq/safe OFF: %ld ms\n",
                long(offMs - rain->stationMs));
    EXPECT_LT(offMs - rain->stationMs, 1000);

    // OPEN in the rain: refused on "events", nothing queued for the station.
    broker.publish("zaq/roof/set", "OPEN");
    run.runFor(run.elapsed() + 10000, [&] {
        watch.waitForReadyRead(10);
        watched += QString::fromUtf8(watch.readAllStandardOutput());
        return false;
    });
    EXPECT_THAT(watched.toStdString(),
                HasSubstr("Orden MQTT rechazada: La apertura no es posible"));
    EXPECT_EQ(run.receivedCount("(X001)"), 0);
    watch.kill();
    watch.waitForFinished();

    // The broker away for half a minute: back, it is told everything again.
    broker.stop();
    run.runFor(run.elapsed() + 30000);
    broker.start();
    run.runFor(run.elapsed() + 70000,
               [&] { return !broker.receive({"zaq/status"}, 1, 1).isEmpty(); });
    run.runFor(run.elapsed() + 1000);
    const std::map<QString, QString> again =
        retained(broker.receive({"homeassistant/#", "zaq/#"}, 2));
    EXPECT_EQ(again.count("zaq/status") ? again.at("zaq/status") : "", "online");
    EXPECT_EQ(again.count("homeassistant/sensor/zaq/temperature/config"), 1u);
    EXPECT_EQ(again.count("zaq/temperature"), 1u);
    int worstMs = -1;
    int minutes = 0;
    static const QRegularExpression lateness("Retraso max\\. (\\d+) ms");
    for (const E2eRun::Line& line : run.output()) {
        if (const auto m = lateness.match(line.text); m.hasMatch() && minutes++ > 0) {
            worstMs = std::max(worstMs, m.captured(1).toInt());
        }
    }
    std::printf("[ figures  ] worst lateness of the link with the broker away: %d ms\n", worstMs);
    EXPECT_GE(worstMs, 0);
    EXPECT_LT(worstMs, 50);
    EXPECT_EQ(run.outputCount(QString("MQTT: conectado a 127.0.0.1:%1").arg(broker.port())), 2)
        << "once at the start, once back";

    // Killed outright: the broker says "offline" for it.
    ASSERT_GE(run.signalZaq(SIGKILL, 2000), 0);
    const std::map<QString, QString> will = retained(broker.receive({"zaq/status"}, 3, 1));
    EXPECT_EQ(will.count("zaq/status") ? will.at("zaq/status") : "", "offline");
}

}  // namespace
}  // namespace zaq::test
