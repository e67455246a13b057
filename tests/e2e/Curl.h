/*
 * Talks to the program's HTTP servers through the curl command: Curl adds the loopback base URL,
 * runs curl and splits its output into body and status, and Answer reads the JSON fields the tests
 * check. startWithServersFromZaqIni writes a zaq.ini enabling both servers on ports chosen at run
 * time, starts the program, and returns the two ports it announces.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUdpSocket>
#include <utility>

#include "E2eRun.h"

namespace zaq::test {

// One request by curl, the client of the test: its HTTP status and its body.
struct Answer {
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so value() is undefined and error()
    // is 0.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QJsonValue value() const { return json().value("Value"); }
    int error() const { return json().value("ErrorNumber").toInt(); }
};

class Curl {
  public:
    explicit Curl(quint16 port) : base_(QString("http://127.0.0.1:%1").arg(port)) {}

    Answer get(const QString& path) const { return run({base_ + path}); }
    Answer put(const QString& path, const QString& form = {}) const {
        // The form goes as the request body of a PUT.
        return run({"-X", "PUT", "-d", form, base_ + path});
    }

  private:
    static Answer run(const QStringList& args) {
        QProcess curl;
        // -w prints a newline and the status code after the body; curl's 5 s limit ends before the
        // 10 s wait.
        curl.start("curl", QStringList{"-s", "--max-time", "5", "-w", "\n%{http_code}"} + args);
        curl.waitForFinished(10000);
        QByteArray out = curl.readAllStandardOutput();
        // The status comes after the last newline: the output {"Value":1} followed by a newline
        // and 200 gives status 200 and that body; with no output at all the status is 0.
        const qsizetype cut = out.lastIndexOf('\n');
        return {out.mid(cut + 1).toInt(), out.left(cut)};
    }
    QString base_;
};

inline quint16 alpacaPort(const E2eRun& run) {
    return run.portSaid("Alpaca: escuchando en 127.0.0.1:");
}

// Port 0 lets the system choose a free port; the socket closes on return, leaving the port free
// for the program.
inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// zaq started without options, its zaq.ini switching both servers on free ports (with the
// sections `more` adds): the Alpaca and web ports it says.
inline std::pair<quint16, quint16> startWithServersFromZaqIni(E2eRun& run,
                                                              const QString& more = {}) {
    QFile ini(run.dir() + "/zaq.ini");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QString("[Alpaca]\nEnabled=true\nPort=0\nDiscoveryPort=%1\n\n"
                      "[Web]\nEnabled=true\nPort=0\n")
                  .arg(freeUdpPort())
                  .toUtf8() +
              more.toUtf8());
    ini.close();
    run.startZaq(run.ttyLink(), true, {});
    const auto webPort = [&] { return run.portSaid("Web: http://127.0.0.1:"); };
    // Waits up to 15 s until both ports are announced; a port not yet announced is returned as 0.
    run.runFor(15000, [&] { return alpacaPort(run) != 0 && webPort() != 0; });
    return {alpacaPort(run), webPort()};
}

}  // namespace zaq::test
