/*
 * End-to-end tests start a station simulator from a timed script and write a configuration. They
 * then launch zaq headless on the simulator's serial link, with its Alpaca and web servers on free
 * ports, and query it with Curl the way a client would. Each test waits with run.runFor until a
 * condition holds or a deadline passes, given in ms from the start of the run. It then checks HTTP
 * statuses, Alpaca error numbers and values, the lines the simulator sent and received, and zaq's
 * own output. The scenarios cover the Alpaca endpoints, the safety delay after rain, a flickering
 * cloud reading, a reading that stops arriving, and floods of connections and oversized requests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>

#include <QTcpSocket>
#include <algorithm>
#include <csignal>
#include <memory>

#include "Curl.h"
#include "E2eRun.h"
#include "support/QtPrinters.h"

namespace zaq::test {
namespace {

using ::testing::HasSubstr;

// Binds an ephemeral local UDP port and sends the discovery probe to zaq's discovery port. It
// returns the first datagram that comes back within 3 s, or an empty string if none arrives.
QString discoveryAnswer(quint16 discoveryPort) {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    socket.writeDatagram("alpacadiscovery1", QHostAddress::LocalHost, discoveryPort);
    return socket.waitForReadyRead(3000) ? QString::fromUtf8(socket.receiveDatagram().data())
                                         : QString();
}

// An imaging program on this PC, speaking Alpaca to `zaq --headless` while the simulated
// station rains, then dries.
TEST(AlpacaE2ETest, CurlReadsTheDevicesAndOpensTheRoofWhenTheRainEnds) {
    E2eRun run;
    // Every reading is set at 0 s with rain at 50, and the rain stops at 25 s, so the later part
    // of the test can watch the dome turn safe.
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\n"
                       "at 0s pressure 1013.2\nat 0s wind 13.9\nat 0s direction 200\n"
                       "at 0s cloud 20\nat 0s sky 19.5\nat 0s rain 50\nat 25s rain 0\n");
    // observatoryLimits supply the closing limits, among them the 30 % rain limit quoted in the
    // refusal further down.
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    const quint16 discoveryPort = freeUdpPort();
    // Alpaca on port 0 lets zaq pick a free port, which alpacaPort reads once zaq has reported it.
    // Discovery gets a known free UDP port so the probe knows where to send.
    run.startZaq(run.ttyLink(), true,
                 {"--alpaca", "0", "--alpaca-discovery-port", QString::number(discoveryPort)});
    run.runFor(10000, [&] { return alpacaPort(run) != 0; });
    const quint16 port = alpacaPort(run);
    ASSERT_NE(port, 0);
    const Curl curl(port);

    // Management checks: one API version, three configured devices with the dome third,
    // 36-character unique ids kept in a file in the run directory, a setup page showing the
    // closing levels, and a discovery answer that names the chosen port.
    EXPECT_EQ(curl.get("/management/apiversions").value(), QJsonArray{1});
    EXPECT_EQ(curl.get("/management/v1/description").value()["ServerName"], "ZAQ");
    const QJsonArray devices = curl.get("/management/v1/configureddevices").value().toArray();
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[2].toObject()["DeviceType"], "Dome");
    EXPECT_EQ(devices[0].toObject()["UniqueID"].toString().size(), 36);
    EXPECT_TRUE(QFile::exists(run.dir() + "/zaq-alpaca-id.txt")) << "this installation's own";
    EXPECT_THAT(curl.get("/setup").body.toStdString(), HasSubstr("Niveles de Cierre"));
    EXPECT_EQ(discoveryAnswer(discoveryPort), QString("{\"AlpacaPort\":%1}").arg(port));

    // Every device must answer each common member with status 200 and a Value field.
    for (const QString device : {"safetymonitor", "observingconditions", "dome"}) {
        const QString at = "/api/v1/" + device + "/0/";
        for (const char* member :
             {"connected", "connecting", "description", "driverinfo", "driverversion",
              "interfaceversion", "name", "supportedactions", "devicestate"}) {
            const Answer a = curl.get(at + member);
            EXPECT_EQ(a.status, 200) << device.toStdString() << member;
            EXPECT_TRUE(a.json().contains("Value")) << device.toStdString() << member;
        }
        // commandblind is refused with an Alpaca error number, while connect and disconnect
        // succeed with error 0.
        EXPECT_EQ(curl.put(at + "commandblind", "Command=x&Raw=true").error(), 0x400);
        EXPECT_EQ(curl.put(at + "connect").error(), 0);
        EXPECT_EQ(curl.get(at + "connected").value(), true);
        EXPECT_EQ(curl.put(at + "disconnect").error(), 0);
        // Form names in their exact case, query names in any; each client connects for itself.
        EXPECT_EQ(curl.put(at + "connected", "cOnNeCtEd=True").status, 400);
        EXPECT_EQ(curl.put(at + "connected", "Connected=True&ClientID=7").error(), 0);
        EXPECT_EQ(curl.get(at + "connected?clientid=7").value(), true) << device.toStdString();
        // Without ClientID 7 the request counts as a different client, one that has not connected.
        EXPECT_EQ(curl.get(at + "connected").value(), false) << device.toStdString();
        EXPECT_EQ(curl.get(at + "devicestate").value().toArray().last()["Name"], "TimeStamp");
    }
    // averageperiod reads 0, and slaved accepts only False. The path itself is case-sensitive,
    // unlike query names, so the upper-case URL gets 404.
    EXPECT_EQ(curl.get("/api/v1/observingconditions/0/averageperiod").value(), 0);
    EXPECT_EQ(curl.put("/api/v1/dome/0/slaved", "Slaved=False").error(), 0);
    EXPECT_EQ(curl.put("/api/v1/dome/0/slaved", "Slaved=True").error(), 0x400);
    EXPECT_EQ(curl.get("/API/V1/DOME/0/DESCRIPTION").status, 404);

    // The client transaction id is echoed whatever the case of its query name, and the server id
    // rises by exactly one between two consecutive requests.
    const Answer first = curl.get("/api/v1/safetymonitor/0/issafe?ClientTransactionID=41");
    const Answer second = curl.get("/api/v1/safetymonitor/0/issafe?clienttransactionid=42");
    EXPECT_EQ(first.json()["ClientTransactionID"], 41);
    EXPECT_EQ(second.json()["ClientTransactionID"], 42);
    EXPECT_EQ(second.json()["ServerTransactionID"].toInt(),
              first.json()["ServerTransactionID"].toInt() + 1);
    // A non-numeric client transaction id gets status 400, and so does temperature asked of the
    // dome.
    EXPECT_EQ(curl.get("/api/v1/dome/0/shutterstatus?ClientTransactionID=abc").status, 400);
    EXPECT_EQ(curl.get("/api/v1/dome/0/temperature").status, 400);

    // The first live message: every reading as the station sent it (the dew point it derives
    // from 12.5 ºC and 60 %, the pressure at its 620 m).
    const QString oc = "/api/v1/observingconditions/0/";
    // Waits up to 20 s from the start for the first live message, the point at which temperature
    // stops reporting an error.
    run.runFor(20000, [&] { return curl.get(oc + "temperature").error() == 0; });
    // windspeed is expected in m/s, the script's 13.9 divided by 3.6. Each value must match within
    // 1e-9, the default of -1 making a missing value fail.
    const std::vector<std::pair<const char*, double>> readings = {
        {"temperature", 12.5}, {"humidity", 60},   {"dewpoint", 4.9},
        {"pressure", 939.7},   {"cloudcover", 20}, {"windspeed", 13.9 / 3.6},
        {"winddirection", 200}};
    for (const auto& [member, expected] : readings) {
        EXPECT_NEAR(curl.get(oc + member).value().toDouble(-1), expected, 1e-9) << member;
    }
    // Sky quality is checked only to 0.05, and the gust only for being present and not negative.
    EXPECT_NEAR(curl.get(oc + "skyquality").value().toDouble(), 19.5, 0.05);
    EXPECT_GE(curl.get(oc + "windgust").value().toDouble(-1), 0);
    EXPECT_EQ(curl.get(oc + "skytemperature").error(), 0x400) << "no infrared reading";
    EXPECT_EQ(curl.get(oc + "rainrate").error(), 0x400);
    // An empty SensorName asks for the age of the latest update, which must be under 10 s.
    EXPECT_LT(curl.get(oc + "timesincelastupdate?SensorName=").value().toDouble(-1), 10);

    // Raining: unsafe, and the roof stays shut.
    const QString dome = "/api/v1/dome/0/";
    // While it rains, issafe is false, and openshutter is refused with the limit that failed, rain
    // 50 % against 30 %. The shutter stays at 1.
    EXPECT_EQ(curl.get("/api/v1/safetymonitor/0/issafe").value(), false);
    const Answer refused = curl.put(dome + "openshutter");
    EXPECT_EQ(refused.error(), 0x40B);
    EXPECT_EQ(refused.json()["ErrorMessage"],
              "La apertura no es posible. Limites de seguridad superados. Lluvia 50,0 % > 30 %.");
    EXPECT_EQ(curl.get(dome + "shutterstatus").value(), 1);

    // Dry again: safe, the order accepted and sent, the roof reported open.
    run.runFor(60000, [&] { return curl.get("/api/v1/safetymonitor/0/issafe").value() == true; });
    EXPECT_EQ(curl.get("/api/v1/safetymonitor/0/issafe").value(), true);
    // After the accepted order the shutter reports 2 at once, then must reach 0 within a further
    // 20 s.
    EXPECT_EQ(curl.put(dome + "openshutter").error(), 0);
    EXPECT_EQ(curl.get(dome + "shutterstatus").value(), 2);
    run.runFor(run.elapsed() + 20000,
               [&] { return curl.get(dome + "shutterstatus").value() == 0; });
    EXPECT_EQ(curl.get(dome + "shutterstatus").value(), 0);
    // Once the run stops, the simulator's received lines must include "(X001)", the order that
    // reached the station.
    run.stop();
    const auto commands = run.received();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [](const auto& c) { return c.text == "(X001)"; }));
}

// Run from the desktop entry or as the service, with no option: zaq.ini alone switches on both
// servers, each on a free port it says.
TEST(AlpacaE2ETest, ZaqIniAloneServesAlpacaAndTheWebPage) {
    // startWithServersFromZaqIni launches zaq without options and returns the Alpaca and web ports
    // it reports. The web page's current endpoint must carry a permitted field.
    E2eRun run;
    run.startSimulator(false, "at 0s rain 0\n");
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    const auto [alpacaAt, webAt] = startWithServersFromZaqIni(run);
    ASSERT_NE(webAt, 0);
    const Answer safe = Curl(alpacaAt).get("/api/v1/safetymonitor/0/issafe");
    EXPECT_EQ(safe.status, 200);
    EXPECT_EQ(safe.error(), 0);
    const Answer current = Curl(webAt).get("/api/v1/current");
    EXPECT_EQ(current.status, 200);
    EXPECT_TRUE(current.json().contains("permitted")) << current.body.toStdString();
}

// Rain for one minute at the station's 5-s pace, "Apertura Auto" on from zaq.ini and a reopening
// delay of two minutes: curl sees issafe false within one message of the rain, still false a
// minute and a half after it stops, true after two; the roof is ordered open only then, and the
// web page says meanwhile when it will be safe.
TEST(SafetyInTimeE2ETest, AfterRainTheRoofReopensOnlyAfterTheDelay) {
    E2eRun run;
    // At a message every 5 s, the script is dry until 30 s, rains at 50 from 30 s to 90 s, and
    // then stays dry.
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s cloud 20\n"
                       "at 0s sky 19.5\nat 0s wind 5\nat 0s rain 0\n"
                       "at 30s rain 50\nat 90s rain 0\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    // The extra zaq.ini section sets a two-minute reopening delay and automatic opening at start.
    const auto [alpacaAt, webAt] =
        startWithServersFromZaqIni(run, "[Safety]\nReopenDelayMinutes=2\nAutoOpenAtStart=true\n");
    const Curl alpaca(alpacaAt);
    const Curl web(webAt);
    ASSERT_EQ(alpaca.put("/api/v1/safetymonitor/0/connected", "Connected=True").error(), 0);
    const auto safe = [&] { return alpaca.get("/api/v1/safetymonitor/0/issafe").value() == true; };
    // A sent line counts as rainy when it starts with "(C" and its second space-separated field is
    // 300 or more. The raining argument picks which side of that threshold to match.
    const auto rainIn = [](const E2eRun::Line& line, bool raining) {
        const QStringList fields = line.text.split(' ');
        return line.text.startsWith("(C") && fields.size() > 1 &&
               (fields[1].toInt() >= 300) == raining;
    };
    // Returns the ms time of the first sent line that matches, or -1 if none has been sent yet.
    const auto firstSent = [&](const std::function<bool(const E2eRun::Line&)>& match) {
        for (const E2eRun::Line& line : run.sent()) {
            if (match(line)) {
                return line.ms;
            }
        }
        return qint64(-1);
    };
    // Collects the times of every "(X001)" the simulator received, the opening orders.
    const auto opened = [&] {
        std::vector<qint64> at;
        for (const E2eRun::Line& line : run.received()) {
            if (line.text == "(X001)") {
                at.push_back(line.ms);
            }
        }
        return at;
    };

    run.runFor(30000, safe);
    ASSERT_TRUE(safe()) << "dry at the start: safe at once";
    // Waits for the first rainy line and takes its time as the start of the rain.
    run.runFor(60000, [&] { return firstSent([&](auto& l) { return rainIn(l, true); }) >= 0; });
    const qint64 rainMs = firstSent([&](auto& l) { return rainIn(l, true); });
    ASSERT_GE(rainMs, 0);
    // issafe must turn false within 6 s of that line, and the next check narrows this to under 5
    // s, one message interval.
    run.runFor(rainMs + 6000, [&] { return !safe(); });
    EXPECT_FALSE(safe());
    const qint64 unsafeMs = run.elapsed();
    EXPECT_LT(unsafeMs - rainMs, 5000) << "within one message of the rain";
    const std::size_t openingsBefore = opened().size();

    // The first dry line after the rain began marks the start of the reopening delay.
    const auto dry = [&](const E2eRun::Line& l) { return l.ms > rainMs && rainIn(l, false); };
    run.runFor(rainMs + 80000, [&] { return firstSent(dry) >= 0; });
    const qint64 dryMs = firstSent(dry);
    ASSERT_GE(dryMs, 0);
    // At 90 s into the 120 s delay, issafe is still false. The web page reports the site as not
    // safe unattended and gives a valid ISO time when it will be. Its verdict names an automatic
    // opening, and no new opening order has been received.
    run.runFor(dryMs + 90000);
    EXPECT_FALSE(safe()) << "a minute and a half after the rain";
    const QJsonObject now = QJsonDocument::fromJson(web.get("/api/v1/current").body).object();
    EXPECT_FALSE(now["safeUnattended"].toBool());
    EXPECT_TRUE(QDateTime::fromString(now["safeAgainAt"].toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(now["verdict"].toString().startsWith("Apertura permitida, automática a las "))
        << now["verdict"].toString().toStdString();
    EXPECT_EQ(opened().size(), openingsBefore) << "no (X001) while the delay runs";

    // issafe is allowed until 135 s after the dry line, 15 s past the delay.
    run.runFor(dryMs + 135000, safe);
    EXPECT_TRUE(safe()) << "two minutes of dry weather";
    run.runFor(run.elapsed() + 15000, [&] { return opened().size() > openingsBefore; });
    ASSERT_GT(opened().size(), openingsBefore);
    // The first opening order after the rain must come at least 120000 ms after the dry line.
    EXPECT_GE(opened()[openingsBefore] - dryMs, 120000);
}

// The cloud flickers around its limit at every message of the station's 5-s pace for five
// minutes, "Apertura Auto" on and a reopening delay of two minutes: the roof is closed once and
// never ordered open again, where every other message used to order it open.
TEST(SafetyInTimeE2ETest, ACloudFlickeringAroundItsLimitReopensNothing) {
    E2eRun run;
    // Cloud stays at 20 until 20 s, then flickers between 69 and 71 at each 5-s message.
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s cloud 20\n"
                       "at 0s sky 19.5\nat 0s wind 5\nat 0s rain 0\n"
                       "at 20s flicker cloud 69 71\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    const auto [alpacaAt, webAt] =
        startWithServersFromZaqIni(run, "[Safety]\nReopenDelayMinutes=2\nAutoOpenAtStart=true\n");
    const Curl alpaca(alpacaAt);
    ASSERT_EQ(alpaca.put("/api/v1/safetymonitor/0/connected", "Connected=True").error(), 0);
    const auto safe = [&] { return alpaca.get("/api/v1/safetymonitor/0/issafe").value() == true; };
    // At the dry start, exactly one opening order must arrive within 40 s.
    run.runFor(40000, [&] { return run.receivedCount("(X001)") > 0; });
    ASSERT_EQ(run.receivedCount("(X001)"), 1) << "dry at the start: opened at once";
    run.runFor(60000, [&] { return !safe(); });
    // The flicker is taken to start when issafe first reads false.
    const qint64 flickerMs = run.elapsed();
    // Runs five minutes more. "(X000)" is counted from 5 s before that moment, so the one closing
    // the test's comment expects is included, and no "(X001)" may follow.
    run.runFor(flickerMs + 300000);
    std::printf("[ figures  ] five minutes of flicker: %d (X001), %d (X000)\n",
                run.receivedCount("(X001)", flickerMs),
                run.receivedCount("(X000)", flickerMs - 5000));
    EXPECT_EQ(run.receivedCount("(X001)", flickerMs), 0);
    EXPECT_EQ(run.receivedCount("(X000)", flickerMs - 5000), 1);
    EXPECT_FALSE(safe());
    EXPECT_FALSE(Curl(webAt).get("/api/v1/current").json()["safeUnattended"].toBool());
}

// The station's thermometer fails at its 5-s pace: curl sees the temperature's last value with
// an age that grows message by message on Alpaca, and no value on the web page.
TEST(AlpacaE2ETest, AReadingTheStationNoLongerSendsKeepsItsValueAndAge) {
    E2eRun run;
    // The simulator's thermometer goes off at 7 s, while the other readings keep coming.
    run.startSimulator(false, "at 0s temperature 12.5\nat 7s thermometer off\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true);
    run.startZaq(run.ttyLink(), true, {"--alpaca", "0", "--web", "0"});
    run.runFor(10000, [&] { return alpacaPort(run) != 0; });
    const Curl alpaca(alpacaPort(run));
    // The web port is the one zaq reports after the given prefix.
    const Curl web(run.portSaid("Web: http://127.0.0.1:"));
    const QString oc = "/api/v1/observingconditions/0/";
    ASSERT_EQ(alpaca.put(oc + "connected", "Connected=True").error(), 0);
    run.runFor(20000, [&] { return alpaca.get(oc + "temperature").error() == 0; });
    // Counts the sent lines that start with "(Cp", the 'p' messages named in the printed figure.
    const auto pMessages = [&] {
        const std::vector<E2eRun::Line> sent = run.sent();
        return std::count_if(sent.begin(), sent.end(),
                             [](const auto& line) { return line.text.startsWith("(Cp"); });
    };
    double age = -1;
    // For each of three 'p' messages: waits up to 8 s for it, plus 500 ms, then checks the
    // readings. Temperature must keep 12.5 and its age must grow by more than 3 s per message.
    // Cloud cover's age, still being sent, must stay under 2 s, and the web page must show no
    // temperature value.
    for (int messages = 1; messages <= 3; ++messages) {
        run.runFor(run.elapsed() + 8000, [&] { return pMessages() >= messages; });
        ASSERT_GE(pMessages(), messages);
        run.runFor(run.elapsed() + 500);
        EXPECT_EQ(alpaca.get(oc + "temperature").value().toDouble(), 12.5);
        const double now =
            alpaca.get(oc + "timesincelastupdate?SensorName=Temperature").value().toDouble(-1);
        std::printf("temperature's age after %d 'p' messages: %.1f s\n", messages, now);
        EXPECT_GT(now, age + 3) << messages;
        EXPECT_LT(alpaca.get(oc + "timesincelastupdate?SensorName=CloudCover").value().toDouble(),
                  2);
        age = now;
        const QJsonObject page = web.get("/api/v1/current").json();
        EXPECT_TRUE(page["readings"]["temperature"]["value"].isNull()) << messages;
    }
}

// The LAN at its worst, against the usual 1024 descriptors: 2000 idle connections, then a
// request that declares a body of 1 GB and streams it. The program stays up, keeps its own
// files, and a well-behaved client is answered throughout.
TEST(AlpacaE2ETest, HostilePeersNeitherKnockTheServerOverNorLockClientsOut) {
    // Raises this process's own soft descriptor limit to at least 4096 where the hard limit
    // allows, so the test can open the flood itself. The flood is 2000 connections, or 200 fewer
    // than that limit if smaller.
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = std::max<rlim_t>(own.rlim_cur, std::min<rlim_t>(own.rlim_max, 4096));
    ::setrlimit(RLIMIT_NOFILE, &own);
    const int flood = static_cast<int>(std::min<rlim_t>(2000, own.rlim_cur - 200));

    E2eRun run;
    run.startSimulator(false, "at 0s rain 0\n");
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    // zaq alone is held to 1024 descriptors, fewer than the flood.
    run.setZaqDescriptorLimit(1024);
    const quint16 discoveryPort = freeUdpPort();
    run.startZaq(run.ttyLink(), true,
                 {"--alpaca", "0", "--alpaca-discovery-port", QString::number(discoveryPort)});
    run.runFor(10000, [&] { return alpacaPort(run) != 0; });
    const quint16 port = alpacaPort(run);
    ASSERT_NE(port, 0);
    const Curl curl(port);

    // The sockets are kept in the vector, so none of them closes until it is cleared.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < flood; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    run.runFor(run.elapsed() + 3000);
    // Five issafe requests, 200 ms apart, must each get status 200 under the flood; the slowest
    // time is kept for the printed figure.
    qint64 worst = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(curl.get("/api/v1/safetymonitor/0/issafe").status, 200) << "under the flood";
        worst = std::max(worst, took.elapsed());
        run.runFor(run.elapsed() + 200);
    }

    // Declares a 1 GB form body and streams 1 MiB chunks until 1 GB is sent, the server closes, or
    // any answer arrives. The answer must be 413, and less than 64 MiB may have gone out.
    QTcpSocket body;
    body.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(body.waitForConnected(3000));
    body.write(
        "PUT /api/v1/safetymonitor/0/connected HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 1073741824\r\n\r\n");
    QByteArray answer;
    qint64 sent = 0;
    const QByteArray chunk(1 << 20, 'a');
    while (sent < (qint64(1) << 30) && body.state() == QAbstractSocket::ConnectedState &&
           answer.isEmpty()) {
        sent += body.write(chunk);
        body.waitForBytesWritten(200);
        answer += body.readAll();
    }
    body.waitForReadyRead(2000);
    answer += body.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();
    EXPECT_LT(sent, qint64(64) << 20) << "the server stopped reading long before 1 GB";

    // A request line that is not HTTP, and headers that never end, are refused and closed.
    for (const auto& [head, status] :
         {std::pair<QByteArray, const char*>{"\x16\x03\x01 hello\r\n", "HTTP/1.1 400"},
          {"GET /api/v1/safetymonitor/0/issafe HTTP/1.1\r\nX: " + QByteArray(20000, 'x'),
           "HTTP/1.1 431"}}) {
        // Each head goes on a fresh connection. The reply must begin with the expected status, and
        // the connection must already be closed or close within 3 s.
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(peer.waitForConnected(3000));
        peer.write(head);
        peer.waitForReadyRead(3000);
        EXPECT_TRUE(peer.readAll().startsWith(status)) << status;
        EXPECT_TRUE(peer.state() == QAbstractSocket::UnconnectedState ||
                    peer.waitForDisconnected(3000));
    }

    // One more request after the oversized body, timed into the worst figure.
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(curl.get("/api/v1/safetymonitor/0/issafe").status, 200) << "after the body";
    worst = std::max(worst, took.elapsed());
    std::printf("issafe under %d idle connections and a 1 GB body: worst %lld ms\n", flood,
                static_cast<long long>(worst));
    // Dropping the idle sockets and waiting 2 s lets zaq's output settle before it is counted.
    idle.clear();
    run.runFor(run.elapsed() + 2000);
    // The notice about 32 open connections, which closes the most idle one, must appear exactly
    // once.
    EXPECT_EQ(run.outputCount("Alpaca: 32 conexiones abiertas, se cierra la mas inactiva."), 1)
        << "said once a minute at most";
    // No output line may say "no accesible", as zaq must keep its own files under the flood.
    for (const auto& line : run.output()) {
        EXPECT_FALSE(line.text.contains("no accesible")) << line.text.toStdString();
    }
    // SIGTERM must still find zaq running; a negative result means zaq had ended by itself.
    EXPECT_GE(run.signalZaq(SIGTERM, 5000), 0) << "zaq had ended by itself";
}

}  // namespace
}  // namespace zaq::test
