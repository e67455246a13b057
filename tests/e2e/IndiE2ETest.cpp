#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QThread>
#include <QTime>
#include <iostream>

#include "Curl.h"
#include "E2eRun.h"
#include "SessionBus.h"
#include "support/QtPrinters.h"

namespace zaq::test {
namespace {

using ::testing::HasSubstr;

// indiserver with both drivers (or the ones given) on a free loopback port, on the test's session
// bus, and the tools of indi-bin as the client, one of them watching the roof driver's messages.
class IndiServer {
  public:
    IndiServer(const SessionBus& bus, const QString& home,
               const QStringList& drivers = {ZAQ_INDI_WEATHER, ZAQ_INDI_ROOF,
                                             "indi_simulator_telescope"},
               const QString& ready = "ZAQ Roof.CONNECTION.CONNECT") {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = QString::number(probe.serverPort());
        probe.close();
        QProcessEnvironment env = bus.environment();
        env.insert("HOME", home);
        server_.setProcessEnvironment(env);
        // Its log and the drivers' standard error go to a file: a pipe nobody reads would fill
        // and stop the server.
        server_.setStandardOutputFile(home + "/indiserver.log");
        server_.setStandardErrorFile(home + "/indiserver.log", QIODevice::Append);
        // Its own port and local socket: another indiserver on the machine (an observer's KStars,
        // a parallel run) is no concern of this one.
        server_.start(
            "indiserver",
            QStringList{"-p", port_, "-u", home + "/indiserver.sock", "-r", "0"} + drivers);
        server_.waitForStarted();
        for (int i = 0; i < 50 && get(ready).isEmpty(); ++i) {
            QThread::msleep(100);
        }
    }
    ~IndiServer() {
        for (QProcess* p : {&monitor_, &server_}) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
    }

    QString get(const QString& property) const {
        QProcess tool;
        tool.start("indi_getprop", {"-p", port_, "-t", "5", "-1", property});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    bool set(const QString& property) const {
        QProcess tool;
        tool.start("indi_setprop", {"-p", port_, property});
        return tool.waitForFinished(10000) && tool.exitCode() == 0;
    }
    // At -vvv indi_getprop writes every element it receives, the drivers' <message>s among them.
    void startMonitor(const QString& property) {
        monitor_.kill();
        monitor_.waitForFinished();
        seen_.clear();
        // Line-buffered, so that each update comes as it is written rather than at the end.
        monitor_.start("stdbuf",
                       {"-oL", "indi_getprop", "-p", port_, "-m", "-t", "600", "-vvv", property});
        monitor_.waitForStarted();
    }
    // What the monitor has written so far.
    QString monitored() {
        monitor_.waitForReadyRead(0);
        seen_ +=
            QString::fromUtf8(monitor_.readAllStandardOutput() + monitor_.readAllStandardError());
        return seen_;
    }
    // What it wrote within `ms`.
    QString monitored(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            monitor_.waitForReadyRead(100);
            monitored();
        }
        return seen_;
    }

  private:
    QString port_;
    QProcess server_;
    QProcess monitor_;
    QString seen_;
};

// KStars's side of the observatory, with the station at its real pace: the weather device Ok while
// dry and Alert within a second of the rain's message, with the rain's own light; the roof
// unparked (opened) while permitted, parked, and refused in the rain.
TEST(IndiE2ETest, IndiToolsSeeTheWeatherAndDriveTheRoofThroughZaq) {
    E2eRun run;
    SessionBus bus(run.dir());
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s wind 13.9\n"
                       "at 0s direction 200\nat 0s cloud 20\nat 0s sky 19.5\nat 0s rain 0\n"
                       "at 110s rain 50\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    run.setZaqEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    run.startZaq(run.ttyLink());
    IndiServer indi(bus, run.dir());
    ASSERT_TRUE(indi.set("ZAQ Weather.CONNECTION.CONNECT=On"));
    ASSERT_TRUE(indi.set("ZAQ Roof.CONNECTION.CONNECT=On"));
    const QString status = "ZAQ Weather.WEATHER_STATUS._STATE";
    const QString parameter = "ZAQ Weather.WEATHER_PARAMETERS.";

    run.runFor(40000, [&] { return indi.get(status) == "Ok"; });
    EXPECT_EQ(indi.get(status), "Ok");
    EXPECT_EQ(indi.get(parameter + "WEATHER_TEMPERATURE").toDouble(), 12.5);
    EXPECT_EQ(indi.get(parameter + "WEATHER_HUMIDITY").toDouble(), 60);
    EXPECT_EQ(indi.get(parameter + "WEATHER_WIND_SPEED").toDouble(), 13.9) << "the station's tenth";
    EXPECT_EQ(indi.get(parameter + "WEATHER_WIND_DIRECTION").toDouble(), 200);
    EXPECT_NEAR(indi.get(parameter + "WEATHER_CLOUD_COVER").toDouble(), 20, 1e-9);
    EXPECT_EQ(indi.get(parameter + "ZAQ_SAFE").toDouble(), 1);

    const auto received = [&](const char* command) {
        const auto r = run.received();
        return std::count_if(r.begin(), r.end(), [&](const auto& c) { return c.text == command; });
    };
    const auto parkedAs = [&](const char* which) {
        return indi.get(QString("ZAQ Roof.DOME_PARK.") + which) == "On" &&
               indi.get("ZAQ Roof.DOME_PARK._STATE") == "Ok";
    };
    // Unparked while permitted: "(X001)" to the station, then open.
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_PARK.UNPARK=On"));
    run.runFor(run.elapsed() + 30000, [&] { return parkedAs("UNPARK"); });
    EXPECT_TRUE(parkedAs("UNPARK"));
    EXPECT_GE(received("(X001)"), 1);

    // With the mount policy on and the telescope unparked, no way of closing reaches the station.
    const int closes = received("(X000)");
    ASSERT_TRUE(indi.set("Telescope Simulator.CONNECTION.CONNECT=On"));
    ASSERT_TRUE(indi.set("Telescope Simulator.TELESCOPE_PARK.UNPARK=On"));
    ASSERT_TRUE(indi.set("ZAQ Roof.ACTIVE_DEVICES.ACTIVE_TELESCOPE=Telescope Simulator"));
    ASSERT_TRUE(indi.set("ZAQ Roof.MOUNT_POLICY.MOUNT_LOCKS=On"));
    run.runFor(run.elapsed() + 2000);
    for (const char* close : {"ZAQ Roof.DOME_PARK.PARK=On", "ZAQ Roof.DOME_MOTION.DOME_CCW=On"}) {
        ASSERT_TRUE(indi.set(close));
        run.runFor(run.elapsed() + 6000);
    }
    run.runFor(run.elapsed() + 6000);  // an order reaches the station within 15 s
    EXPECT_EQ(received("(X000)"), closes) << "the roof was closed onto the telescope";
    EXPECT_TRUE(parkedAs("UNPARK") || indi.get("ZAQ Roof.DOME_PARK._STATE") == "Alert");
    ASSERT_TRUE(indi.set("ZAQ Roof.MOUNT_POLICY.MOUNT_IGNORED=On"));

    // Ekos's Motion buttons on the roll-off convention: counter-clockwise closes, clockwise
    // opens; the driver stays up (it once recursed until its stack overflowed).
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_MOTION.DOME_CCW=On"));
    run.runFor(run.elapsed() + 30000, [&] { return parkedAs("PARK"); });
    EXPECT_TRUE(parkedAs("PARK"));
    EXPECT_GE(received("(X000)"), 1);
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_MOTION.DOME_CW=On"));
    run.runFor(run.elapsed() + 30000, [&] { return parkedAs("UNPARK"); });
    EXPECT_TRUE(parkedAs("UNPARK"));
    EXPECT_GE(received("(X001)"), 2);
    // The station has no stop order: an abort is refused with the reason.
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_ABORT_MOTION.ABORT=On"));
    run.runFor(run.elapsed() + 1000);
    EXPECT_EQ(indi.get("ZAQ Roof.DOME_ABORT_MOTION._STATE"), "Alert");

    // Parked: closed again.
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_PARK.PARK=On"));
    run.runFor(run.elapsed() + 30000, [&] { return parkedAs("PARK"); });
    EXPECT_TRUE(parkedAs("PARK"));
    EXPECT_GE(received("(X000)"), 2);

    // Rain from the station's 110th second, clear of the program's minutes: Alert within a second
    // of the message that brought it, pushed rather than polled.
    indi.startMonitor("ZAQ Weather.WEATHER_STATUS.*");
    qint64 alertAt = -1;
    run.runFor(180000, [&] {
        alertAt = indi.monitored().contains("ZAQ_SAFE=Alert") ? run.elapsed() : -1;
        return alertAt >= 0;
    });
    ASSERT_GE(alertAt, 0) << indi.monitored().toStdString();
    qint64 messageAt = 0;
    for (const E2eRun::Line& write : run.sent()) {
        messageAt = write.ms <= alertAt ? write.ms : messageAt;
    }
    std::cout << "[ figures  ] station message to INDI Alert: " << alertAt - messageAt << " ms\n";
    EXPECT_LT(alertAt - messageAt, 1000);
    EXPECT_EQ(indi.get(status), "Alert");
    EXPECT_EQ(indi.get("ZAQ Weather.WEATHER_STATUS.ZAQ_RAIN"), "Alert") << "why";
    EXPECT_EQ(indi.get("ZAQ Weather.WEATHER_STATUS.ZAQ_CLOUDS"), "Ok");
    EXPECT_EQ(indi.get(parameter + "ZAQ_SAFE").toDouble(), 0);

    // Unparked in the rain: refused, the roof stays closed.
    const int opens = received("(X001)");
    indi.startMonitor("ZAQ Roof.*.*");
    ASSERT_TRUE(indi.set("ZAQ Roof.DOME_PARK.UNPARK=On"));
    EXPECT_THAT(indi.monitored(2000).toStdString(),
                HasSubstr("La apertura no es posible. Limites de seguridad superados."));
    run.runFor(run.elapsed() + 3000);
    EXPECT_EQ(indi.get("ZAQ Roof.DOME_PARK._STATE"), "Alert");
    EXPECT_EQ(indi.get("ZAQ Roof.DOME_PARK.PARK"), "On");
    EXPECT_EQ(received("(X001)"), opens);
    run.stop();
}

// A roof that sticks as the rain comes, at the station's pace, with a closing time-out of thirty
// seconds: issafe false on Alpaca, the web page and INDI within a second of the rain's message;
// "(X000)" from "Apertura Auto", once more after the time-out, and roofNotClosed on Alpaca, the
// web API, zaq.Observatory and INDI within ten seconds of the second time-out.
TEST(SafetyInTimeE2ETest, AStuckRoofIsOrderedAgainThenAlarmedOnEverySurface) {
    E2eRun run;
    SessionBus bus(run.dir());
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s wind 5\n"
                       "at 0s cloud 20\nat 0s sky 19.5\nat 0s rain 0\nat 0s roof A\n"
                       "at 5s roof stuck\nat 40s rain 50\n",
                       {"--interval", "5", "--roof-travel", "20"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    run.setZaqEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const auto [alpacaAt, webAt] = startWithServersFromZaqIni(
        run, "[Safety]\nReopenDelayMinutes=0\nCloseTimeoutSeconds=30\nAutoOpenAtStart=true\n");
    IndiServer indi(bus, run.dir(), {ZAQ_INDI_WEATHER, ZAQ_INDI_ROOF});
    ASSERT_TRUE(indi.set("ZAQ Weather.CONNECTION.CONNECT=On"));
    ASSERT_TRUE(indi.set("ZAQ Roof.CONNECTION.CONNECT=On"));
    const Curl alpaca(alpacaAt);
    const Curl web(webAt);
    for (const char* device : {"safetymonitor", "dome"}) {
        ASSERT_EQ(
            alpaca.put(QString("/api/v1/%1/0/connected").arg(device), "Connected=True").error(), 0);
    }
    const auto alpacaSafe = [&] {
        return alpaca.get("/api/v1/safetymonitor/0/issafe").value() == true;
    };
    const auto webSafe = [&] {
        return web.get("/api/v1/current").json()["safeUnattended"].toBool();
    };
    run.runFor(30000, [&] { return indi.get("ZAQ Weather.WEATHER_STATUS._STATE") == "Ok"; });
    ASSERT_TRUE(alpacaSafe());

    // The time from the rain's message, by the simulator's own clock, to each surface's verdict.
    indi.startMonitor("ZAQ Weather.WEATHER_STATUS.*");
    const auto today = [] { return qint64(QTime::currentTime().msecsSinceStartOfDay()); };
    qint64 alpacaMs = -1, webMs = -1, indiMs = -1;
    run.runFor(run.elapsed() + 60000, [&] {
        alpacaMs = alpacaMs < 0 && !alpacaSafe() ? today() : alpacaMs;
        webMs = webMs < 0 && !webSafe() ? today() : webMs;
        indiMs = indiMs < 0 && indi.monitored().contains("ZAQ_SAFE=Alert") ? today() : indiMs;
        return alpacaMs >= 0 && webMs >= 0 && indiMs >= 0;
    });
    const std::optional<E2eRun::Line> rain = run.firstRainMessage();
    ASSERT_TRUE(rain);
    const qint64 rainMs = rain->stationMs;
    std::printf(
        "[ figures  ] rain message to issafe false: Alpaca %ld ms, web API %ld ms, "
        "INDI %ld ms\n",
        long(alpacaMs - rainMs), long(webMs - rainMs), long(indiMs - rainMs));
    for (const qint64 at : {alpacaMs, webMs, indiMs}) {
        EXPECT_GE(at, rainMs);
        EXPECT_LT(at - rainMs, 1000);
    }

    // The roof does not move: the order again after the time-out, then the alarm everywhere.
    const auto closes = [&] {
        std::vector<qint64> at;
        for (const E2eRun::Line& line : run.received()) {
            if (line.text == "(X000)") {
                at.push_back(line.stationMs);
            }
        }
        return at;
    };
    run.runFor(run.elapsed() + 60000, [&] { return closes().size() >= 2; });
    ASSERT_EQ(closes().size(), 2u);
    const qint64 again = closes()[1] - closes()[0];
    // Both times are the simulator's readings of the line, which may differ by a poll.
    EXPECT_GE(again, 30000 - 200);
    EXPECT_LT(again, 36000) << "the next message after the time-out";
    const auto alarmed = [&] {
        const QJsonArray alarms = web.get("/api/v1/current").json()["alarms"].toArray();
        return alpaca.get("/api/v1/dome/0/shutterstatus").value().toInt() == 4 &&
               !alarms.isEmpty() && alarms[0].toObject()["key"] == "roofNotClosed" &&
               bus.get("AlarmKeys", "zaq.Observatory").out.contains("roofNotClosed") &&
               indi.get("ZAQ Roof.DOME_PARK._STATE") == "Alert" &&
               indi.get("ZAQ Weather.WEATHER_STATUS.ZAQ_ALARM_ROOF_NOT_CLOSED") == "Alert";
    };
    run.runFor(run.elapsed() + 40000, alarmed);
    const qint64 secondTimeout = closes()[1] + 30000;
    const qint64 alarmedMs = today();
    EXPECT_TRUE(alarmed());
    std::printf("[ figures  ] roofNotClosed on every surface %ld ms after the second time-out\n",
                long(alarmedMs - secondTimeout));
    EXPECT_LT(alarmedMs - secondTimeout, 10000);
    EXPECT_EQ(closes().size(), 2u) << "sent once more, and no more";
    EXPECT_THAT(bus.get("Alarms", "zaq.Observatory").out.toStdString(),
                HasSubstr("El techo no se ha cerrado (desde "));
    run.stop();
}

// Any INDI setup takes ZAQ's verdict without ZAQ's own drivers: indi-bin's stock Weather Safety
// Proxy, pointed at /api/v1/safety, is Ok while dry and Alert with the rain's reason once it asks
// again after the station's rain message.
TEST(IndiE2ETest, TheStockWeatherSafetyProxyReadsZaqsVerdict) {
    E2eRun run;
    SessionBus bus(run.dir());
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s wind 5\n"
                       "at 0s cloud 20\nat 0s sky 19.5\nat 0s rain 0\nat 25s rain 50\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    run.startZaq(run.ttyLink(), true, {"--web", "0"});
    const auto webPort = [&] { return run.portSaid("Web: http://127.0.0.1:"); };
    run.runFor(10000, [&] { return webPort() != 0; });
    ASSERT_NE(webPort(), 0);
    const QString proxy = "Weather Safety Proxy.";
    IndiServer indi(bus, run.dir(), {"indi_weather_safety_proxy"}, proxy + "CONNECTION.CONNECT");
    ASSERT_TRUE(indi.set(proxy + "WEATHER_SAFETY_URLS.WEATHER_SAFETY_URL=" +
                         QString("http://127.0.0.1:%1/api/v1/safety").arg(webPort())));
    ASSERT_TRUE(indi.set(proxy + "SCRIPT_OR_CURL.Use script=Off;Use url=On"));
    ASSERT_TRUE(indi.set(proxy + "CONNECTION.CONNECT=On"));
    const QString status = proxy + "WEATHER_STATUS._STATE";
    const auto askedAgain = [&] {
        indi.set(proxy + "WEATHER_REFRESH.REFRESH=On");
        return indi.get(status);
    };

    run.runFor(20000, [&] { return askedAgain() == "Ok"; });
    EXPECT_EQ(indi.get(status), "Ok");
    run.runFor(60000, [&] { return askedAgain() == "Alert"; });
    EXPECT_EQ(indi.get(status), "Alert");
    EXPECT_THAT(indi.get(proxy + "WEATHER_SAFETY_REASONS.Reasons").toStdString(),
                HasSubstr("Lluvia 50,0 % > 30 %"));
}

}  // namespace
}  // namespace zaq::test
