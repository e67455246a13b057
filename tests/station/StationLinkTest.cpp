/*
 * Runs the station link against a pseudo-terminal, and the client socket against a local TCP
 * server. It checks how queued commands are sent, how silence from the station is reported and
 * recovered from, how presence and the extremes request are queued, and how discarded orders are
 * named. The fixture opens the serial line on the pty when it is built and marks startup as done.
 * pump alternates Qt event processing with the link's pumpTick, and sent() reads what reached the
 * other end of the pty. In the paced tests one tick stands for 100 ms, so 100 ticks make up the
 * ten seconds of the silence rule.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <map>

#include "support/PtyPair.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The link with its serial line on a pseudo-terminal.
class StationLinkTest : public ::testing::Test {
  protected:
    // t is built on the pty's device, which is why pty is declared first.
    StationLinkTest() : t(pty.device()) {
        t.app.serial.openSerial(9);
        t.app.flags.startupDone = true;
    }

    // The last processEvents lets writes made in the final tick reach the pty before sent() reads
    // it.
    void pump(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            QCoreApplication::processEvents();
            t.app.link.pumpTick();
        }
        QCoreApplication::processEvents();
    }
    QByteArray sent() {
        QCoreApplication::processEvents();
        return pty.read();
    }
    // Clearing stationSpoke makes the link treat the station as silent from this point.
    void silence() { t.app.flags.stationSpoke = false; }
    int count(const QString& text) const { return static_cast<int>(t.lines().count(text)); }
    QString stamped(const char* text) const {
        return "05/03/2015 9:07:21" + QString::fromLatin1(text);
    }

    PtyPair pty;
    TestContext t;
};

TEST_F(StationLinkTest, TheSerialLineIsOpen) {
    EXPECT_TRUE(t.app.serial.isOpen());
}

// The settings save port 0 (data over the network) after port 1: the old line is let go.
TEST_F(StationLinkTest, APortNumberOfZeroClosesTheLineOpenedBefore) {
    // With port 0 the line is closed. Data written to the pty afterwards is not read, so readings
    // stay invalid, and sendNow writes nothing.
    ASSERT_TRUE(t.app.serial.isOpen());
    t.app.config.serialPort = 0;
    t.app.serial.openSerial(9);
    EXPECT_FALSE(t.app.serial.isOpen());
    pty.write(exampleDataMessage());
    pump(3);
    EXPECT_FALSE(t.app.readings.readingsValid);
    t.app.link.sendNow("(y)");
    EXPECT_EQ(sent(), "");
}

// Commands leave newest first. "(y)" goes at the first tick, nothing follows until the station
// speaks, and then "(X001)" goes.
TEST_F(StationLinkTest, TheNewestCommandIsSentFirstWhenTheStationSpeaks) {
    t.app.queue.enqueueCommand("(X001)");
    t.app.queue.enqueueCommand("(y)");
    pump();
    EXPECT_EQ(sent(), "(y)");
    pump();
    EXPECT_EQ(sent(), QByteArray());
    t.feed("(12:00:00)");
    pump();
    EXPECT_EQ(sent(), "(X001)");
}

// The send takes the fiftieth command enqueued. The queue then holds 49, so the ten newer commands
// are dropped along with it.
TEST_F(StationLinkTest, WithSixtyQueuedTheNextSendIsSlotFifty) {
    for (int i = 1; i <= 60; ++i) {
        t.app.queue.enqueueCommand("(" + QByteArray::number(i) + ")");
    }
    pump();
    EXPECT_EQ(sent(), "(50)");
    EXPECT_EQ(t.app.queue.count(), 49);
}

TEST_F(StationLinkTest, MasterSilentForTenSecondsWithCommandsPendingReportsOnceAndRestarts) {
    silence();
    t.app.queue.enqueueCommand("( )");
    // 100 silent ticks are not yet ten seconds.
    pump(100);
    EXPECT_THAT(t.shownLines(), IsEmpty());
    // The 101st tick reports once, empties the queue and clears startupDone. It also turns the
    // receive label red, marks the limits exceeded, forbids opening and shows the messages window.
    pump();
    EXPECT_EQ(count(stamped("  ZAQ no responde")), 1);
    EXPECT_EQ(t.app.queue.count(), 0);
    EXPECT_FALSE(t.app.flags.startupDone);
    EXPECT_EQ(t.app.mainForm.LRx.fontColour, colours::red);
    EXPECT_TRUE(t.app.safety.limitsExceeded);
    EXPECT_FALSE(t.app.safety.openingPermitted);
    EXPECT_TRUE(t.app.messagesForm.window.visible);
    EXPECT_THAT(t.logEntries(), ElementsAre(stamped("  ZAQ no responde ")));

    // Still silent: the next commands are tried, but no second report.
    t.app.flags.startupDone = true;
    pump();  // the silence rule let one command through
    t.app.queue.enqueueCommand("( )");
    // A further 120 silent ticks pass ten seconds again, but the silence is not reported a second
    // time.
    pump(120);
    EXPECT_EQ(count(stamped("  ZAQ no responde")), 1);

    // The station speaks again: reported once.
    t.feed(exampleDataMessage());
    // Two messages are fed before recovery is checked. Recovery is reported once and turns the
    // label pale green.
    pump(5);
    t.feed(exampleDataMessage());
    pump(5);
    EXPECT_EQ(count(stamped("  ZAQ responde OK")), 1);
    EXPECT_EQ(t.app.mainForm.LRx.fontColour, colours::paleGreen);
}

TEST_F(StationLinkTest, AMasterWithAnEmptyQueueCountsNoSilence) {
    silence();
    // With nothing queued, silence is not counted.
    pump(150);
    EXPECT_THAT(t.shownLines(), IsEmpty());
}

TEST_F(StationLinkTest, ListenOnlyPcReportsSilenceButDoesNotRestart) {
    // With master unchecked, silence is still reported once and the queue emptied. But startupDone
    // stays set and the no-response alarm is raised; any later text clears that alarm.
    t.app.settingsForm.CBmaster.checked = false;
    t.app.settingsForm.CBAlarmaAcustica.checked = true;
    silence();
    t.app.queue.enqueueCommand("(X001)");
    pump(101);
    EXPECT_EQ(count(stamped("  ZAQ no responde")), 1);
    EXPECT_TRUE(t.app.flags.startupDone);
    EXPECT_TRUE(t.app.flags.noResponseAlarm);
    EXPECT_EQ(t.app.queue.count(), 0);
    EXPECT_EQ(sent(), QByteArray());  // a listen-only PC never sends
    t.feed("(Apagado)");
    pump();
    EXPECT_FALSE(t.app.flags.noResponseAlarm);
}

TEST_F(StationLinkTest, SerialInputIsReadAtMostAThousandBytesATick) {
    QByteArray traffic;
    for (int i = 0; i < 15; ++i) {
        // Fifteen messages of 83 bytes make 1245 bytes. One tick reads at most 1000 bytes, which
        // holds twelve whole messages (996 bytes). The second tick reads the rest, bringing the
        // count to 15.
        traffic += exampleDataMessage();  // 1245 bytes
    }
    pty.write(traffic);
    QElapsedTimer waited;
    waited.start();
    // The half-second wait lets every byte reach the serial buffer before the first tick.
    while (waited.elapsed() < 500) {
        QCoreApplication::processEvents();
    }
    t.app.link.pumpTick();
    EXPECT_EQ(t.app.sums.sampleCount, 12);  // 1000 bytes: twelve whole messages
    t.app.link.pumpTick();
    EXPECT_EQ(t.app.sums.sampleCount, 15);
}

// A station that never takes them: one presence waits, never a pile of them, and what comes
// later waits behind what was there.
TEST_F(StationLinkTest, PresenceEveryTickAndTheExtremesRequestAtTheTwentieth) {
    // Each tick keeps a single presence on top instead of adding another. From the twentieth tick
    // the extremes request is also held, making two entries.
    for (int i = 1; i <= 40; ++i) {
        t.app.link.presenceTick();
        EXPECT_EQ(t.app.queue.top(), "( )") << i;
        EXPECT_EQ(t.app.queue.holds("(@01373)"), i >= 20) << i;
        EXPECT_EQ(t.app.queue.count(), i >= 20 ? 2 : 1) << i;
    }
    t.app.queue.enqueueCommand("(X001)");
    t.app.queue.pop();
    t.app.queue.pop();
    // After the two pops, a new presence tick leaves the extremes request on top: presence does
    // not go ahead of what was already waiting.
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.queue.top(), "(@01373)");
}

// The real station speaks every 5 s and presence comes every 4 s: over three minutes every order
// leaves within two messages, the maxima request goes out again, and nothing is thrown away.
TEST_F(StationLinkTest, AtTheStationsPaceEveryOrderReachesIt) {
    // Times of the orders in ms, over a 180-second run in 100 ms steps. tick4s runs every 4 s and
    // a station message arrives every 5 s.
    const std::map<int, QByteArray> orders{
        {7000, "(X001)"}, {41000, "(S005)"}, {83300, "(y)"}, {150100, "(X000)"}};
    std::map<QByteArray, int> sentAt;
    for (int ms = 0; ms <= 180000; ms += 100) {
        if (orders.count(ms) != 0) {
            t.app.queue.enqueueCommand(orders.at(ms));
        }
        if (ms % 4000 == 0) {
            t.app.timers.tick4s();
        }
        if (ms % 5000 == 0) {
            t.feed("(12:00:00)");
        }
        const int waiting = t.app.queue.count();
        pump();
        // A smaller queue count means this tick sent a command; try_emplace keeps only the first
        // time each text went out.
        if (t.app.queue.count() < waiting) {
            sentAt.try_emplace(sent(), ms);
        }
    }
    for (const auto& [ms, order] : orders) {
        ASSERT_EQ(sentAt.count(order), 1) << order.toStdString();
        // Each order must leave within 10 s, that is, within two station messages.
        EXPECT_LE(sentAt[order] - ms, 10000) << order.toStdString();
    }
    ASSERT_EQ(sentAt.count("(@01373)"), 1);
    // The extremes request goes out exactly once, no earlier than 76 s into the run.
    EXPECT_GE(sentAt["(@01373)"], 76000);
    EXPECT_EQ(t.lines().count("Reiniciado Buffer de Envio."), 0);
}

// Presence waits behind orders, but reaches the station at least every 30 s, or every half of
// the PC-wait limit when that is shorter, also while a new order comes with every message (as
// "Apertura Auto" repeats its order on a yellow roof); orders still leave with most messages.
TEST_F(StationLinkTest, PresenceReachesTheStationInTimeWhateverTheQueueHolds) {
    // The run is made with no PC-wait limit and with a 20 s limit. The clock advances with every
    // tick, and a new order is queued with every station message.
    for (const int pcWait : {0, 20}) {
        t.app.queue.clear();
        t.app.config.limits.pcWaitSeconds = pcWait;
        int ordersSent = 0;
        int messages = 0;
        qint64 lastPresence = 0;
        qint64 longestWait = 0;
        for (qint64 ms = 0; ms < 180000; ms += 100) {
            t.clock.advanceMs(100);
            if (ms % 4000 == 0) {
                t.app.timers.tick4s();
            }
            if (ms % 5000 == 0) {
                t.feed("(12:00:00)");
                t.app.queue.enqueueCommand("(k" + QByteArray::number(++messages) + ")");
            }
            const int waiting = t.app.queue.count();
            t.app.link.pumpTick();
            // Ticks that sent nothing are skipped.
            if (t.app.queue.count() >= waiting) {
                continue;
            }
            const QByteArray command = sent();
            if (command == "( )") {
                longestWait = std::max(longestWait, ms - lastPresence);
                lastPresence = ms;
            }
            ordersSent += command.startsWith("(k") ? 1 : 0;
        }
        // Counts the gap from the last presence to the end of the run.
        longestWait = std::max(longestWait, 180000 - lastPresence);
        // With the 20 s limit, presence must leave at least every 10 s; with 0 the bound is 30 s.
        // At least half of the orders must also be sent.
        EXPECT_LE(longestWait, pcWait == 20 ? 10000 : 30000) << "PC-wait limit " << pcWait;
        EXPECT_GE(ordersSent, messages / 2) << pcWait;
    }
}

// However the queue is emptied, each order it held is named once; presence and the maxima
// request, which come again by themselves, are not.
TEST_F(StationLinkTest, EveryWayOfEmptyingTheQueueNamesTheOrdersThrownAway) {
    // The three ways each empty the queue. The last uses 22 commands, which with the four queued
    // in each round make 26, above the 25 allowed.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"master silent",
         [&] {
             silence();
             pump(101);
         }},
        {"listen-only silent",
         [&] {
             t.app.settingsForm.CBmaster.checked = false;
             silence();
             pump(101);
         }},
        {"more than 25 at the 4-second check",
         [&] {
             t.app.settingsForm.CBmaster.checked = false;
             for (int i = 0; i < 22; ++i) {
                 t.app.queue.enqueueCommand("(s)");
             }
             t.app.timers.tick4s();
         }},
    };
    // Each round resets the messages and the master and startup settings, then queues the same
    // four commands.
    for (const auto& [way, empty] : ways) {
        t.app.messages.clear();
        t.app.settingsForm.CBmaster.checked = true;
        t.app.flags.startupDone = true;
        for (const char* command : {"( )", "(X001)", "(@01373)", "(Lc057)"}) {
            t.app.queue.enqueueCommand(command);
        }
        empty();
        EXPECT_EQ(t.app.queue.count(), 0) << way;
        EXPECT_EQ(t.lines().count("Orden no enviada a la estacion: (X001)"), 1) << way;
        EXPECT_EQ(t.lines().count("Orden no enviada a la estacion: (Lc057)"), 1) << way;
        EXPECT_FALSE(t.lines().join('|').contains("(@01373)")) << way;
        EXPECT_FALSE(t.lines().join('|').contains("( )")) << way;
    }
    // The log keeps the entries from all three rounds, so the order appears three times.
    EXPECT_EQ(t.logEntries().count("Orden no enviada a la estacion: (X001) "), 3);
}

TEST_F(StationLinkTest, AListenOnlyPcSendsNoPresence) {
    t.app.settingsForm.CBmaster.checked = false;
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.queue.count(), 0);
}

TEST_F(StationLinkTest, AFailedInternetCheckWithholdsPresenceUntilThreeReports) {
    // A failed ping shows "Fallo" and withholds presence. The check runs once in the hour, so the
    // tick 8 s later does not ping again.
    t.app.settingsForm.CBPingInternet.checked = true;
    t.app.settingsForm.EPingInternet.text = "internet.example";
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(10, 56, 0)));
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.mainForm.LPing.text, "Fallo");
    EXPECT_THAT(t.pinger.pinged, ElementsAre("internet.example"));
    t.clock.advanceMs(8000);
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.queue.count(), 0);
    EXPECT_EQ(t.pinger.pinged.size(), 1);  // once in the hour
    t.feed("(t000)(t000)");
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.queue.count(), 0);
    // The third "(t000)" report brings presence back, resets the fail count and shows "Espera".
    // The watchdog activation is logged.
    t.feed("(t000)");
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.queue.top(), "( )");
    EXPECT_EQ(t.app.mainForm.LPing.text, "Espera");
    EXPECT_EQ(t.app.flags.pingFailCount, 0);
    EXPECT_THAT(t.logEntries(), ElementsAre("Activado WatchDog LCD por Fallo de Ping "));
}

TEST_F(StationLinkTest, AGoodInternetCheckShowsOk) {
    t.app.settingsForm.CBPingInternet.checked = true;
    t.app.settingsForm.EPingInternet.text = "internet.example";
    t.pinger.answers["internet.example"] = true;
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(10, 56, 0)));
    t.app.link.presenceTick();
    EXPECT_EQ(t.app.mainForm.LPing.text, "OK");
    EXPECT_EQ(t.app.queue.top(), "( )");
}

// The first presence tick pings the station address and fails. The second succeeds and marks the
// station detected, and the third does not ping, so there are two pings in all.
TEST_F(StationLinkTest, NetworkModePingsUntilTheStationIsDetected) {
    t.app.config.networkMode = true;
    t.app.config.stationAddress = "10.1.2.3";
    t.app.link.presenceTick();
    t.pinger.answers["10.1.2.3"] = true;
    t.app.link.presenceTick();
    t.app.link.presenceTick();
    EXPECT_THAT(t.pinger.pinged, ElementsAre("10.1.2.3", "10.1.2.3"));
    EXPECT_TRUE(t.app.link.stationDetected());
}

// The station's network adapter on loopback, with the program's client connected to it; null
// when the connection did not come up.
TEST(ClientSocketTest, ReadsOfMoreThan2200BytesAreNoiseAndErrorsGoToTheList) {
    TestContext t;
    QTcpServer server;
    QElapsedTimer waited;
    waited.start();
    QTcpSocket* peer = t.connectToAdapter(server);
    ASSERT_NE(peer, nullptr);

    // One message sent through the socket is decoded like serial input, raising the count to 1.
    peer->write(exampleDataMessage());
    peer->waitForBytesWritten(1000);
    while (t.app.sums.sampleCount < 1 && waited.elapsed() < 4000) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(t.app.sums.sampleCount, 1);

    t.app.link.setStationDetected(true);
    t.app.link.sendNow("(y)");
    while (peer->bytesAvailable() < 3 && waited.elapsed() < 4000) {
        QCoreApplication::processEvents();
        peer->waitForReadyRead(10);
    }
    EXPECT_EQ(peer->readAll(), "(y)");

    // A burst that has all arrived before the client reads: one read of more than 2200 bytes.
    QByteArray burst;
    // The burst must exceed 2200 bytes. The 100 ms sleep lets it all arrive so that one read takes
    // it whole; that read is reported as "Ruido " and not decoded, leaving the count at 1.
    while (burst.size() <= 2200) {
        burst += exampleDataMessage();
    }
    peer->write(burst);
    peer->waitForBytesWritten(1000);
    QThread::msleep(100);
    while (!t.lines().contains("Ruido ") && waited.elapsed() < 6000) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(t.lines().contains("Ruido "));
    EXPECT_EQ(t.app.sums.sampleCount, 1);

    peer->abort();
    // Nothing listens on this port, so the connection is refused and the refusal line is listed.
    t.app.config.stationPort = "1";  // nobody listens there
    t.app.link.connectStation();
    const QString refused =
        "ClientSocket ZAQ Error conexion rechazada: nada escucha en esa "
        "direccion y puerto";
    while (!t.lines().contains(refused) && waited.elapsed() < 8000) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(t.lines().contains(refused));
    // A retry with the same cause is not said again.
    t.app.link.connectStation();
    QElapsedTimer retried;
    retried.start();
    while (retried.elapsed() < 500) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(t.lines().count(refused), 1);
    EXPECT_FALSE(t.app.client.connected());
}

TEST(ClientSocketTest, TheAdapterClosingTheConnectionIsADisconnectNotAnError) {
    TestContext t;
    QTcpServer server;
    QElapsedTimer waited;
    waited.start();
    QTcpSocket* peer = t.connectToAdapter(server);
    ASSERT_NE(peer, nullptr);
    // The peer closing its side disconnects the client without any "ClientSocket ZAQ Error" line.
    peer->disconnectFromHost();
    while (t.app.client.connected() && waited.elapsed() < 4000) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(t.app.client.connected());
    EXPECT_FALSE(t.lines().join("|").contains("ClientSocket ZAQ Error"));
}

}  // namespace
}  // namespace zaq::test
