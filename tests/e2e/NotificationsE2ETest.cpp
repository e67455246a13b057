#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>

#include "Curl.h"
#include "E2eRun.h"

namespace zaq::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A loopback HTTP receiver: each POST's body one line of posts.jsonl, each GET of /ping one line
// of pings.txt with its time; /hang is a receiver that never answers.
constexpr char kReceiver[] = R"(
import http.server, socketserver, sys, time, os
here = os.path.dirname(os.path.abspath(__file__))
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def answer(self):
        self.send_response(200); self.send_header("Content-Length", "0"); self.end_headers()
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if "hang" in self.path:
            time.sleep(3600)
        with open(os.path.join(here, "posts.jsonl"), "ab") as f: f.write(body + b"\n")
        self.answer()
    def do_GET(self):
        with open(os.path.join(here, "pings.txt"), "a") as f: f.write("%f\n" % time.time())
        self.answer()
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
Server(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
)";

quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A peer process of the test, ended with it.
struct Peer {
    QProcess process;
    Peer(const QString& program, const QStringList& arguments) {
        process.start(program, arguments);
        process.waitForStarted();
    }
    ~Peer() {
        process.kill();
        process.waitForFinished(2000);
    }
};

// At the station's pace, Debian's apprise takes the events to a JSON receiver and, by mail, to
// Debian's SMTP server, while a third receiver never answers: the rain within ten seconds of its
// message, safe again after the reopening delay, each once however often the weather turns
// within the repeat time; the heartbeat once a period while the station speaks, none after it
// falls silent; the link's worst lateness under 50 ms; the URLs' secret nowhere to be read.
TEST(NotificationsE2ETest, TheOwnerHearsOfTheRainByJsonAndMailAndTheHeartbeatStopsWithTheStation) {
    E2eRun run;
    const QString dir = run.dir();
    QFile script(dir + "/receiver.py");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kReceiver);
    script.close();
    const quint16 http = freeTcpPort();
    const quint16 smtp = freeTcpPort();
    Peer receiver("/usr/bin/python3", {script.fileName(), QString::number(http)});
    Peer mailServer("/usr/bin/python3",
                    {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(smtp), "-c",
                     "aiosmtpd.handlers.Mailbox", dir + "/mail"});
    run.startSimulator(false,
                       "at 0s temperature 12.5\nat 0s humidity 60\nat 0s cloud 20\n"
                       "at 0s sky 19.5\nat 0s wind 5\nat 0s rain 0\n"
                       "at 65s rain 50\nat 90s rain 0\nat 125s rain 50\nat 135s rain 0\n"
                       "at 175s silent 60s\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true, false, E2eRun::observatoryLimits);
    const QString urls = QString(
                             "json://127.0.0.1:%1/s3cr3t mailto://127.0.0.1:%2?from=zaq@obs.example"
                             "&to=owner@obs.example json://127.0.0.1:%1/s3cr3t-hang")
                             .arg(http)
                             .arg(smtp);
    const auto [alpacaAt, webAt] = startWithServersFromZaqIni(
        run, QString("[Safety]\nReopenDelayMinutes=0.5\n[Notifications]\nUrls=%1\n"
                     "Events=unsafe,safe\nRepeatMinutes=30\n"
                     "HeartbeatUrl=http://127.0.0.1:%2/ping?key=s3cr3t\nHeartbeatMinutes=0.1\n")
                 .arg(urls)
                 .arg(http));
    const auto posts = [&] {
        QFile file(dir + "/posts.jsonl");
        QStringList texts;
        if (!file.open(QIODevice::ReadOnly)) {
            return texts;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject post = QJsonDocument::fromJson(line).object();
            if (!post.isEmpty()) {
                texts << post["type"].toString() + " " + post["title"].toString() + ": " +
                             post["message"].toString();
            }
        }
        return texts;
    };
    const auto pings = [&] {
        QFile file(dir + "/pings.txt");
        std::vector<double> at;
        if (!file.open(QIODevice::ReadOnly)) {
            return at;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                at.push_back(line.toDouble());
            }
        }
        return at;
    };

    run.runFor(100000, [&] { return !posts().isEmpty(); });
    const std::optional<E2eRun::Line> rain = run.firstRainMessage();
    ASSERT_TRUE(rain);
    const qint64 rainMs = rain->ms;
    ASSERT_FALSE(posts().isEmpty());
    std::printf("[ figures  ] rain message to the JSON receiver: %ld ms\n",
                long(run.elapsed() - rainMs));
    EXPECT_LT(run.elapsed() - rainMs, 10000);

    // Safe again after half a minute of dry weather; the second shower and its end say nothing
    // new within the repeat time. Then the station falls silent.
    run.runFor(run.elapsed() + 150000);
    const std::vector<double> beats = pings();
    const double lastBeat = beats.empty() ? 0 : beats.back();
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const QStringList sent = posts();
    ASSERT_EQ(sent.size(), 3) << sent.join('\n').toStdString();
    EXPECT_EQ(sent[0],
              "warning ZAQ: Condiciones inseguras: Condiciones inseguras: Lluvia 50,0 % > "
              "30 %");
    EXPECT_EQ(sent[1],
              "success ZAQ: Condiciones seguras: Condiciones seguras de nuevo: se permite "
              "la apertura sin vigilancia");
    EXPECT_TRUE(
        sent[2].startsWith("warning ZAQ: Condiciones inseguras: Condiciones inseguras: "
                           "Estacion sin datos desde "))
        << "the station's silence";
    std::printf("[ figures  ] %zu heartbeats, the last %.0f s before the end\n", beats.size(),
                now - lastBeat);
    EXPECT_GE(beats.size(), 15u) << "one every six seconds while the station speaks";
    for (std::size_t i = 1; i < beats.size(); ++i) {
        EXPECT_NEAR(beats[i] - beats[i - 1], 6, 1.5) << i;
    }
    EXPECT_GT(now - lastBeat, 25) << "none once the station is silent";

    QStringList mails;
    for (const QString& name : QDir(dir + "/mail/new").entryList(QDir::Files)) {
        QFile mail(dir + "/mail/new/" + name);
        mail.open(QIODevice::ReadOnly);
        mails << QString::fromUtf8(mail.readAll());
    }
    ASSERT_EQ(mails.size(), 3);
    EXPECT_THAT(mails.join('\n').toStdString(), HasSubstr("Condiciones inseguras"));

    // Each status line gives the worst of its minute; the first minute, the start's, is not
    // the notifications'.
    int worstMs = -1;
    int minutes = 0;
    static const QRegularExpression lateness("Retraso max\\. (\\d+) ms");
    QString said;
    for (const E2eRun::Line& line : run.output()) {
        said += line.text + '\n';
        if (const auto m = lateness.match(line.text); m.hasMatch() && minutes++ > 0) {
            worstMs = std::max(worstMs, m.captured(1).toInt());
        }
    }
    std::printf("[ figures  ] worst lateness of the link while a receiver hangs: %d ms\n", worstMs);
    EXPECT_GE(worstMs, 0);
    EXPECT_LT(worstMs, 50);
    QProcess print;
    print.start(ZAQ_PROGRAM, {"--print-settings", "--program-directory", dir});
    print.waitForFinished(10000);
    said += print.readAllStandardOutput();
    EXPECT_THAT(said.toStdString(), HasSubstr("json://127.0.0.1:"));
    said += Curl(webAt).get("/api/v1/current").body;
    said += Curl(alpacaAt).get("/management/v1/configureddevices").body;
    EXPECT_THAT(said.toStdString(), Not(HasSubstr("s3cr3t")));
}

}  // namespace
}  // namespace zaq::test
