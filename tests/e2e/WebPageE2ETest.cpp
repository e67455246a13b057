/*
 * Drives zaq's web page end to end in a headless Chromium. Each test starts the station simulator
 * and zaq with its page on a free port, opens that page in the browser, and reads the DOM back by
 * evaluating JavaScript over DevTools calls. The live test installs a MutationObserver that stamps
 * each change of the last-message line and verdict with the browser's time of day. It then pairs
 * those stamps with the simulator's log of sent messages to measure the latency from station to
 * page. The history test seeds a SQLite archive before zaq starts, and the disabled figures test
 * opens twenty pages and samples zaq's CPU from /proc.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <cmath>
#include <csignal>
#include <set>

#include "E2eRun.h"
#include "history/Archive.h"

namespace zaq::test {
namespace {

// Debian's Chromium, headless, driven through its DevTools protocol (a JSON message per call over
// a WebSocket, as Chrome's protocol documentation describes it).
class Chromium {
  public:
    // Starts the browser with debugging on port 0 so the system picks a free port. It waits up to
    // 200 × 50 ms = 10 s for Chromium to write that port into DevToolsActivePort in the profile
    // directory, then connects the socket to the first target of type "page" in /json/list. Any
    // failure leaves the socket unconnected, and only ready() reports it.
    Chromium(const QString& profile, const QString& url) {
        browser_.start("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    "--remote-debugging-port=0", "--user-data-dir=" + profile,
                                    "--window-size=1366,768", url});
        const QString portFile = profile + "/DevToolsActivePort";
        for (int i = 0; i < 200 && !QFile::exists(portFile); ++i) {
            QThread::msleep(50);
        }
        QFile file(portFile);
        // Gives the browser a moment after the file appears, before its first line is read as the
        // port.
        QThread::msleep(100);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        // An unreadable line gives port 0; the fetch then returns nothing, the target list is
        // empty and no socket is opened.
        const int port = file.readLine().trimmed().toInt();
        const QJsonArray targets =
            QJsonDocument::fromJson(fetch(QString("http://127.0.0.1:%1/json/list").arg(port)))
                .array();
        for (const QJsonValue& target : targets) {
            if (target["type"].toString() == "page") {
                connectTo(target["webSocketDebuggerUrl"].toString());
                break;
            }
        }
    }
    // Closes the DevTools socket, kills the browser and waits up to 5 s for the process to end.
    ~Chromium() {
        socket_.close();
        browser_.kill();
        browser_.waitForFinished(5000);
    }

    bool ready() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // Sends one command with a fresh id and spins a local event loop until a message with that id
    // arrives or 10 s pass. Events and other replies are ignored by the id check. Returns the
    // reply's "result", or an empty object on timeout or on an error reply, which has no "result".
    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = ++lastId_;
        socket_.sendTextMessage(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                .toJson(QJsonDocument::Compact));
        QEventLoop wait;
        QJsonObject result;
        const auto answered = QObject::connect(
            &socket_, &QWebSocket::textMessageReceived, &wait, [&](const QString& text) {
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                if (message["id"].toInt() == id) {
                    result = message["result"].toObject();
                    wait.quit();
                }
            });
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        wait.exec();
        QObject::disconnect(answered);
        return result;
    }
    // A JavaScript expression's value in the page.
    QJsonValue evaluate(const QString& expression) {
        // With returnByValue the reply carries the value itself as JSON under result.result.value;
        // a timeout yields an undefined value, which reads as an empty string, false or 0.
        return call("Runtime.evaluate",
                    {{"expression", expression}, {"returnByValue", true}})["result"]
            .toObject()["value"];
    }
    QString text(const char* id) {
        return evaluate(QString("document.getElementById('%1').textContent").arg(id)).toString();
    }
    // Any reply that is not a boolean, such as a timeout or a missing element, reads as visible.
    bool visible(const char* id) {
        return !evaluate(QString("document.getElementById('%1').hidden").arg(id)).toBool();
    }
    // The device-metrics override sets the viewport before capture and stays in effect for later
    // calls, and the 300 ms pause lets the page lay out again. ASSERT_TRUE here returns only from
    // this function when the file cannot be written.
    void screenshot(int width, int height, bool mobile, const QString& path) {
        call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", mobile}});
        QThread::msleep(300);
        const QByteArray png = QByteArray::fromBase64(
            call("Page.captureScreenshot", {{"format", "png"}})["data"].toString().toLatin1());
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(png);
    }

  private:
    // Blocking GET with up to 10 s on a local event loop; on timeout or failure it returns
    // whatever was read, possibly nothing.
    static QByteArray fetch(const QString& url) {
        QNetworkAccessManager network;
        QEventLoop wait;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        wait.exec();
        reply->deleteLater();
        return reply->readAll();
    }
    // Waits up to 10 s for the connected signal; whether it came is checked later through ready().
    void connectTo(const QString& url) {
        QEventLoop wait;
        QObject::connect(&socket_, &QWebSocket::connected, &wait, &QEventLoop::quit);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        socket_.open(QUrl(url));
        wait.exec();
    }

    QProcess browser_;
    QWebSocket socket_;
    // Ids start at 1 and only increase, so a late reply to a call that timed out never matches a
    // later call.
    int lastId_ = 0;
};

// zaq with its page on a free port and the simulated station; the page's address, or empty.
QString startWithPage(E2eRun& run, const QString& scenario, const char* interval) {
    run.startSimulator(false, scenario, {"--interval", interval});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    run.startZaq(run.ttyLink(), true, {"--web", "0"});
    const QString said = "Web: http://127.0.0.1:";
    // runFor takes a deadline on the run's clock, which is why later calls pass run.elapsed() plus
    // a span; here it waits until 15 s into the run for the port line.
    run.runFor(15000, [&] { return run.portSaid(said) != 0; });
    const quint16 port = run.portSaid(said);
    return port == 0 ? QString() : QString("http://127.0.0.1:%1/").arg(port);
}

// Each change of the page's last-message line or verdict, with the browser's time of day in ms
// (the simulator logs its messages in the same clock).
const char* const kWatchChanges = R"(
  window.zaqChanges = [];
  const now = () => { const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds(); };
  const seen = () => [document.getElementById('heard').textContent.slice(0, 23),
                      document.getElementById('verdict').textContent];
  let last = seen().join('|');
  new MutationObserver(() => {
    const [heard, verdict] = seen();
    if (heard + '|' + verdict !== last) {
      last = heard + '|' + verdict;
      window.zaqChanges.push({heard, verdict, at: now()});
    }
  }).observe(document.querySelector('main'), {childList: true, subtree: true, characterData: true});
  true)";

// A live data message the simulator sent, with its rain sensor in tenths of a percent.
struct StationMessage {
    // The simulator's time of day in ms, on the same clock as the page's change stamps.
    qint64 sentMs;
    // For example, 300 is 30.0 %.
    int rainX10;
};

// Only sent lines over 60 characters that carry a station time count as live data messages; all
// other lines are skipped.
std::vector<StationMessage> liveMessages(const E2eRun& run) {
    std::vector<StationMessage> messages;
    for (const auto& line : run.sent()) {
        if (line.text.size() > 60 && line.stationMs >= 0) {
            // The three characters from index 5 are read as the rain figure; anything that is not
            // a number gives 0.
            messages.push_back({line.stationMs, line.text.mid(5, 3).toInt()});
        }
    }
    return messages;
}

// The time from each message the station sent to the page's change it caused, in ms.
std::vector<qint64> pageLatencies(const std::vector<StationMessage>& sent,
                                  const QJsonArray& changes) {
    // For each new "Ultimo mensaje" text, searches the sent messages from the end for the latest
    // one sent at or before the change, which assumes they are in time order. For example, a
    // message sent at 36 000 000 ms and a change at 36 000 180 give 180 ms. A change earlier than
    // every sent message gives no latency.
    std::vector<qint64> latencies;
    QString heardBefore;
    for (const QJsonValue& change : changes) {
        const QString heard = change["heard"].toString();
        if (heard == heardBefore || !heard.startsWith("Ultimo mensaje")) {
            continue;  // the same message, older by a second
        }
        heardBefore = heard;
        const qint64 at = change["at"].toInteger();
        const auto cause = std::find_if(sent.rbegin(), sent.rend(),
                                        [at](const StationMessage& m) { return m.sentMs <= at; });
        if (cause != sent.rend()) {
            latencies.push_back(at - cause->sentMs);
        }
    }
    return latencies;
}

// The page in a real browser: the simulator's temperature and "Apertura permitida" pushed live,
// the rain's refusal on the page within two seconds of the station's message without a reload,
// and a plain notice once the program is gone. Screenshots for a phone at night and a laptop.
TEST(WebPageE2ETest, ChromiumShowsTheObservatoryLiveAndSaysWhenItIsStale) {
    E2eRun run;
    // A temperature of 12.5 and dry weather from the start, then rain from 30 s, with the
    // simulator sending every 2 s.
    const QString page = startWithPage(
        run,
        "at 0s temperature 12.5\nat 0s cloud 20\nat 0s sky 19.5\nat 0s rain 0\nat 30s rain 50\n",
        "2");
    ASSERT_FALSE(page.isEmpty());
    Chromium chromium(run.dir() + "/chromium", page);
    ASSERT_TRUE(chromium.ready());
    // Waits up to 20 s for the page to allow opening.
    run.runFor(run.elapsed() + 20000,
               [&] { return chromium.text("verdict") == "Apertura permitida"; });
    EXPECT_EQ(chromium.text("verdict"), "Apertura permitida");
    // The page writes numbers with a decimal comma, so 12.5 appears as "12,5 ºC".
    EXPECT_TRUE(chromium.evaluate("document.body.innerText.includes('12,5 ºC')").toBool());
    EXPECT_EQ(chromium.evaluate("document.querySelectorAll('#charts svg').length").toInt(), 6);
    // A fresh start has a minute or two of readings: the rest of the day is a gap, not zeros.
    EXPECT_LE(chromium
                  .evaluate("Math.max(0, ...[...document.querySelectorAll('#charts polyline')]"
                            ".map((p) => p.getAttribute('points').trim().split(' ').length))")
                  .toInt(),
              3);
    chromium.evaluate("document.getElementById('charts').scrollIntoView()");
    chromium.screenshot(1366, 768, false, QString(ZAQ_SCREENSHOTS) + "/web-charts-fresh.png");
    chromium.evaluate("window.scrollTo(0, 0)");
    chromium.screenshot(1366, 768, false, QString(ZAQ_SCREENSHOTS) + "/web-1366x768.png");
    // The script's last expression is true, so anything else means the observer was not installed.
    ASSERT_TRUE(chromium.evaluate(kWatchChanges).toBool());

    // The rain: the page turns with the station's message, in the same load, pushed.
    const auto refusedOnPage = [&] { return chromium.text("verdict").startsWith("Apertura NO"); };
    // Waits up to 60 s, which covers the rain arriving 30 s into the scenario.
    run.runFor(run.elapsed() + 60000, refusedOnPage);
    ASSERT_TRUE(refusedOnPage());
    // A further 500 ms lets the observer record any changes still pending before they are read.
    run.runFor(run.elapsed() + 500);
    const QJsonArray changes = chromium.evaluate("window.zaqChanges").toArray();
    // A reload would start a window without zaqChanges, and that reads as an empty array.
    ASSERT_FALSE(changes.isEmpty()) << "the page reloaded";
    const std::vector<StationMessage> sent = liveMessages(run);
    // The first sent message with rain at 30.0 % or more is the one that should turn the verdict.
    const auto rain = std::find_if(sent.begin(), sent.end(),
                                   [](const StationMessage& m) { return m.rainX10 >= 300; });
    ASSERT_NE(rain, sent.end());
    const auto refusal = std::find_if(changes.begin(), changes.end(), [](const QJsonValue& c) {
        return c["verdict"].toString().startsWith("Apertura NO");
    });
    ASSERT_NE(refusal, changes.end());
    const QJsonObject refused = refusal->toObject();
    // Both times are times of day in ms on the same machine, so their difference is the delay from
    // the station to the page.
    EXPECT_LT(refused["at"].toInteger() - rain->sentMs, 2000);
    EXPECT_TRUE(refused["verdict"].toString().contains("Lluvia"));
    std::vector<qint64> latencies = pageLatencies(sent, changes);
    // Needs at least five distinct message lines so that the median and the worst case mean
    // something.
    ASSERT_GE(latencies.size(), 5u);
    std::sort(latencies.begin(), latencies.end());
    EXPECT_LT(latencies.back(), 1000) << "every message on the page within a second";
    // With ten latencies the median index is 10 / 2 = 5, the upper of the two middle values.
    std::printf("station message -> page: median %lld ms, worst %lld ms of %zu\n",
                static_cast<long long>(latencies[latencies.size() / 2]),
                static_cast<long long>(latencies.back()), latencies.size());
    // Counts resource-timing entries for the current-data endpoint; zero means the page never
    // fetched it and got every update pushed.
    const QString polls =
        "performance.getEntriesByType('resource')"
        ".filter((e) => e.name.includes('/api/v1/current')).length";
    EXPECT_EQ(chromium.evaluate(polls).toInt(), 0) << "pushed, never asked for";

    // Switches the page to its night style before the phone screenshot.
    chromium.evaluate("document.getElementById('night').click()");
    chromium.screenshot(390, 844, true, QString(ZAQ_SCREENSHOTS) + "/web-390x844-night.png");

    // The program gone: the page says its data are stale, once no update came for 15 s.
    ASSERT_GE(run.signalZaq(SIGTERM, 5000), 0);
    QElapsedTimer gone;
    gone.start();
    // Polls every 250 ms for up to 25 s until the stale notice shows.
    while (gone.elapsed() < 25000 && !chromium.visible("stale")) {
        QThread::msleep(250);
    }
    EXPECT_TRUE(chromium.visible("stale"));
    // The notice must not appear sooner than 10 s after zaq stopped, so it depends on the missing
    // updates and not on the exit itself.
    EXPECT_GT(gone.elapsed(), 10000);
}

// The figures of the page (scripts/web-figures.sh runs this): its bytes with everything it loads,
// station message to DOM change over 50 messages at the station's pace, and the program's CPU
// and worst pump lateness with 20 pages open.
// A month of an observatory's minutes in the archive, a day of them missing: the "Historia" view
// draws the month's temperature with its band and a gap, lists the nights, and "Simular limites"
// answers for each. Screenshots for a laptop, and for a phone at night.
TEST(WebPageE2ETest, TheHistoryViewShowsAMonthOfTheArchive) {
    E2eRun run;
    {
        // The block ends the archive object's life before zaq is started on the same file.
        Archive archive({"sqlite", run.dir() + "/zaq-historia.sqlite", "", "obs"});
        ASSERT_TRUE(archive.open());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        std::vector<MinuteRow> rows;
        std::set<QDate> nights;
        // One row per minute over 30 days, leaving out the whole day between 12 and 11 days ago,
        // which is 1 440 minutes.
        for (qint64 t = now - 30 * 86400; t < now; t += 60) {
            if (t > now - 12 * 86400 && t < now - 11 * 86400) {
                continue;
            }
            MinuteRow row;
            row.t = t;
            // The hour of day in UTC from the epoch seconds. The sine peaks at hour 15, where (15
            // − 9) / 24 × 2π = π/2 gives 16 °C, and bottoms out at hour 3 with 4 °C.
            const double hour = std::fmod(t / 3600.0, 24);
            row[MinuteValue::Temperature] = 10 + 6 * std::sin((hour - 9) / 24 * 2 * M_PI);
            // Every third day counted from the epoch has 80 % cloud and the others 15 %, so the
            // unattended flag is 1 only on the clear days.
            row[MinuteValue::Cloud] = std::fmod(t / 86400.0, 3) < 1 ? 80 : 15;
            row[MinuteValue::SkyBrightness] = 20.8;
            // The sun is below the horizon from 20:00 to 05:00 UTC.
            row[MinuteValue::SunAltitude] = hour > 20 || hour < 5 ? -30 : 20;
            row[MinuteValue::SafeUnattended] = row[MinuteValue::Cloud] < 70 ? 1 : 0;
            rows.push_back(row);
            // Many minutes fall in the same night, and the set keeps each night once.
            nights.insert(nightOf(t));
        }
        // Writes the minutes, then the nights they fall in, then the summaries over the whole 30
        // days.
        ASSERT_TRUE(archive.insertMinutes(rows, false));
        ASSERT_TRUE(archive.updateNights(nights));
        ASSERT_TRUE(archive.updateSummaries(now - 30 * 86400, now));
    }
    QFile ini(run.dir() + "/zaq.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Points zaq's history at the station "obs" written above, with CatchUp off.
    ini.write("[History]\nStation=obs\nCatchUp=false\n");
    ini.close();
    const QString page = startWithPage(run, "at 0s temperature 12.5\n", "5");
    ASSERT_FALSE(page.isEmpty());
    Chromium chromium(run.dir() + "/chromium", page);
    ASSERT_TRUE(chromium.ready());
    const auto count = [&](const char* selector) {
        return chromium.evaluate(QString("document.querySelectorAll('%1').length").arg(selector))
            .toInt();
    };
    // Waits up to 15 s for the night list to fill.
    run.runFor(run.elapsed() + 15000, [&] { return count("#h-nights tbody tr") >= 29; });
    EXPECT_EQ(count("#h-chart polyline"), 2) << "the gap of the missing day";
    // One temperature band on each side of the gap, like the two polylines.
    EXPECT_EQ(count("#h-chart polygon.band"), 2);
    EXPECT_GE(count("#h-nights tbody tr"), 29);
    EXPECT_EQ(count("#h-links a"), 2);
    // Sets the cloud limit to 90 and runs "Simular limites", whose answers fill #w-nights.
    chromium.evaluate(
        "document.getElementById('w-cloud').value = '90';"
        "document.getElementById('w-run').click()");
    run.runFor(run.elapsed() + 10000, [&] { return count("#w-nights tbody tr") >= 29; });
    EXPECT_GE(count("#w-nights tbody tr"), 29);
    EXPECT_TRUE(chromium.visible("h-error") == false);
    chromium.evaluate("document.getElementById('history').scrollIntoView()");
    chromium.screenshot(1366, 768, false, QString(ZAQ_SCREENSHOTS) + "/web-history-1366x768.png");
    chromium.evaluate(
        "document.getElementById('night').click();"
        "document.getElementById('history').scrollIntoView()");
    chromium.screenshot(390, 844, true,
                        QString(ZAQ_SCREENSHOTS) + "/web-history-390x844-night.png");
}

TEST(WebPageE2ETest, DISABLED_FiguresWithTwentyPagesAtTheStationsPace) {
    E2eRun run;
    const QString page = startWithPage(run, "at 0s rain 0\n", "5");
    ASSERT_FALSE(page.isEmpty());
    Chromium chromium(run.dir() + "/chromium", page);
    ASSERT_TRUE(chromium.ready());
    // Opens 19 more tabs on the page, twenty with the first.
    for (int i = 1; i < 20; ++i) {
        ASSERT_FALSE(chromium.call("Target.createTarget", {{"url", page}}).isEmpty());
    }
    // Waits until the first page has heard a message before the observer starts.
    run.runFor(run.elapsed() + 15000, [&] { return chromium.text("heard").startsWith("Ultimo"); });
    ASSERT_TRUE(chromium.evaluate(kWatchChanges).toBool());

    // Splits after the last ')' because the process name may hold spaces or parentheses. The
    // remainder starts with a space, so index 0 is empty and index k is stat field k + 2; indices
    // 12 and 13 are fields 14 and 15.
    const auto cpuTicks = [&] {
        QFile stat(QString("/proc/%1/stat").arg(run.zaqProcessId()));
        stat.open(QIODevice::ReadOnly);
        const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
        return fields.value(12).toLongLong() + fields.value(13).toLongLong();  // utime + stime
    };
    const qint64 ticksBefore = cpuTicks();
    const qint64 from = run.elapsed();
    const std::size_t linesBefore = run.output().size();
    // Fifty messages at 5 s each, plus 2 s for the last one to reach the page.
    run.runFor(from + 50 * 5000 + 2000);
    const double seconds = (run.elapsed() - from) / 1000.0;
    // Clock ticks divided by ticks per second give CPU seconds.
    const double cpu = (cpuTicks() - ticksBefore) / double(sysconf(_SC_CLK_TCK));

    std::vector<qint64> latencies =
        pageLatencies(liveMessages(run), chromium.evaluate("window.zaqChanges").toArray());
    std::sort(latencies.begin(), latencies.end());
    ASSERT_GE(latencies.size(), 45u);
    int worstPumpMs = -1;
    // Scans only the output written since the measurement began. 13 is the length of "Retraso max.
    // ", so the number right after it is read; the value stays −1 if no such line came.
    for (std::size_t i = linesBefore; i < run.output().size(); ++i) {
        const QString& line = run.output()[i].text;
        const qsizetype at = line.indexOf("Retraso max. ");
        if (at >= 0) {
            worstPumpMs = std::max(worstPumpMs, line.mid(at + 13).section(' ', 0, 0).toInt());
        }
    }
    // Sums encodedBodySize over the document and every resource, meaning bodies as sent before
    // content decoding, with headers left out.
    const double pageBytes = chromium
                                 .evaluate(
                                     "performance.getEntriesByType('navigation').concat("
                                     "performance.getEntriesByType('resource'))"
                                     ".reduce((sum, e) => sum + e.encodedBodySize, 0)")
                                 .toDouble();
    std::printf("page with everything it loads: %.0f bytes\n", pageBytes);
    std::printf(
        "station message -> page (%zu messages, every 5 s): median %lld ms, worst %lld ms\n",
        latencies.size(), static_cast<long long>(latencies[latencies.size() / 2]),
        static_cast<long long>(latencies.back()));
    std::printf(
        "zaq with 20 pages open: CPU %.2f s over %.0f s (%.2f %% of one core); "
        "worst pump lateness %d ms\n",
        cpu, seconds, 100.0 * cpu / seconds, worstPumpMs);
    EXPECT_LT(worstPumpMs, 50);
}

}  // namespace
}  // namespace zaq::test
