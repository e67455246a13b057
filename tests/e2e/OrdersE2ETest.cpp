#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "InProcessRun.h"
#include "SessionBus.h"
#include "alpaca/AlpacaServer.h"
#include "automation/WeatherObject.h"

namespace zaq::test {
namespace {

// Orders from the roof button, a D-Bus client (gdbus) and an Alpaca client (curl), at the real
// station's pace of a live message every 5 s, over the serial line or the network adapter.
class OrdersE2ETest : public InProcessRun, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        bus = std::make_unique<SessionBus>(dir.path());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        start(
            "",
            [](AppContext& app) {
                ClosingLimits& l = app.config.limits;
                l.rainPercent = 30;
                l.cloudPercent = 70;
                l.windKmh = l.meanWindKmh = l.thermalWindKmh = 250;
                l.supplyVolts = 10.0f;
            },
            GetParam(), 5);
        weatherObject = std::make_unique<WeatherObject>(t->app.weather, t->app.messages,
                                                        std::function<void()>());
        weatherObject->publish();
        alpaca = std::make_unique<AlpacaServer>(t->app.weather, t->app.messages,
                                                t->app.options.programDirectory);
        alpaca->start(QHostAddress::LocalHost, 0, 0);
    }
    void TearDown() override {
        if (HasFailure()) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(t->lines().join('\n')), simLog.data());
        }
        InProcessRun::TearDown();
    }

    // A client of the test: run while the program's loop keeps serving it.
    int client(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(bus->environment());
        process.start(program, arguments);
        waitUntil([&] { return process.state() == QProcess::NotRunning; }, clock.elapsed() + 20000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    int curlPut(const QString& member, const QString& form) {
        return client("curl",
                      {"-s", "-f", "--max-time", "5", "-X", "PUT", "-d", form,
                       QString("http://127.0.0.1:%1/api/v1/dome/0/").arg(alpacaPort()) + member});
    }
    quint16 alpacaPort() const {
        static const QRegularExpression line("Alpaca: escuchando en 127\\.0\\.0\\.1:(\\d+)");
        for (const QString& l : t->lines()) {
            if (const auto m = line.match(l); m.hasMatch()) {
                return static_cast<quint16>(m.captured(1).toUInt());
            }
        }
        return 0;
    }

    // Gives the order, then how long the station took to receive it (-1: not in 15 s).
    qint64 order(const QByteArray& command, const std::function<void()>& give) {
        const int before = received(command);
        const qint64 from = clock.elapsed();
        give();
        if (!waitUntil([&] { return received(command) > before; }, from + 15000)) {
            return -1;
        }
        return clock.elapsed() - from;
    }
    bool roofReportedOpen() const { return t->app.mainForm.PTecho.colour == colours::skyBlue; }

    std::unique_ptr<SessionBus> bus;
    std::unique_ptr<WeatherObject> weatherObject;
    std::unique_ptr<AlpacaServer> alpaca;
};

// Each surface in turn opens or closes the roof, for more than two minutes.
TEST_P(OrdersE2ETest, EveryOrderReachesTheStationWithinFifteenSeconds) {
    ASSERT_TRUE(waitUntil([&] { return t->app.safety.openingPermitted; }, 20000))
        << "the first live message permits opening";
    ASSERT_NE(alpacaPort(), 0);
    EXPECT_EQ(curlPut("connected", "Connected=True"), 0);
    const std::vector<std::function<void(bool)>> surfaces{
        [&](bool) { t->app.roof.BBAbrirObsClick(); },
        [&](bool open) {
            EXPECT_EQ(
                client("gdbus", {"call", "--session", "--dest", "zaq.Weather", "--object-path",
                                 "/zaq/Weather", "--method",
                                 open ? "zaq.IWeather.OpenShutter" : "zaq.IWeather.CloseShutter"}),
                0);
        },
        [&](bool open) { EXPECT_EQ(curlPut(open ? "openshutter" : "closeshutter", ""), 0); },
    };
    qint64 longest = 0;
    for (std::size_t n = 0; n < surfaces.size() || clock.elapsed() < 125000; ++n) {
        const bool open = !roofReportedOpen();
        const qint64 wait =
            order(open ? "(X001)" : "(X000)", [&] { surfaces[n % surfaces.size()](open); });
        ASSERT_GE(wait, 0) << "order " << n << " did not reach the station within 15 s";
        longest = std::max(longest, wait);
        ASSERT_TRUE(waitUntil([&] { return roofReportedOpen() == open; }, clock.elapsed() + 20000));
    }
    std::printf("longest wait of an order: %lld ms\n", static_cast<long long>(longest));

    // The maxima request of the 20th presence went out again, about 80 s after the start-up's.
    EXPECT_GE(received("(@01373)"), 2);
    EXPECT_FALSE(t->lines().contains("Reiniciado Buffer de Envio."));
    EXPECT_EQ(t->lines().filter("Orden no enviada").size(), 0);
}

// The station, as the real one, counts only "( )" as the PC's presence and closes an open roof
// after its PC-wait limit without it. An order it does not answer arrives with every message for
// two minutes: presence still reaches it in time, and the roof stays open.
class PresenceE2ETest : public InProcessRun {};

TEST_F(PresenceE2ETest, PresenceOvertakesOrdersTheStationLeavesUnanswered) {
    constexpr int kPcWaitSeconds = 40;
    start("",
          [](AppContext& app) {
              app.config.limits.pcWaitSeconds = kPcWaitSeconds;
              app.config.limits.rainPercent = app.config.limits.cloudPercent = 100;
          },
          false, 5, {"--pc-wait", QString::number(kPcWaitSeconds)});
    // The program's clock keeps the real time's pace.
    QTimer tick;
    QElapsedTimer real;
    real.start();
    QObject::connect(&tick, &QTimer::timeout, [&] { t->clock.advanceMs(real.restart()); });
    tick.start(20);
    ASSERT_TRUE(waitUntil([&] { return t->app.readings.readingsValid; }, 20000));
    t->app.queue.enqueueCommand("(X001)");
    ASSERT_TRUE(waitUntil([&] { return t->app.readings.roofLetter == 'A'; }, 30000));
    QTimer orders;
    int queued = 0;
    QObject::connect(&orders, &QTimer::timeout, [&] {
        t->app.queue.enqueueCommand("(k" + QByteArray::number(++queued) + ")");
    });
    orders.start(5000);
    waitUntil([&] { return queued >= 25; }, clock.elapsed() + 130000);
    orders.stop();
    waitUntil([] { return false; }, clock.elapsed() + 5000);

    std::vector<QTime> presences;
    for (const QByteArray& line : simLog.split('\n')) {
        if (line.contains("<- ( )")) {
            presences.push_back(
                QTime::fromString(QString::fromLatin1(line.left(12)), "HH:mm:ss.zzz"));
        }
    }
    ASSERT_GE(presences.size(), 2u);
    int longest = 0;
    for (std::size_t n = 1; n < presences.size(); ++n) {
        longest = std::max(longest, presences[n - 1].msecsTo(presences[n]));
    }
    std::printf("longest time between two presences: %d ms\n", longest);
    EXPECT_LE(longest, 31000);
    EXPECT_GE(received("(k"), 15) << "the orders still leave";
    EXPECT_FALSE(simLog.contains("no presence for")) << simLog.data();
    EXPECT_EQ(t->app.readings.roofLetter, 'A');
}

INSTANTIATE_TEST_SUITE_P(Transports, OrdersE2ETest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tcp" : "SerialLine"; });

}  // namespace
}  // namespace zaq::test
