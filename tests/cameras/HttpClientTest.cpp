#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <iostream>

#include "cameras/IpVideoCapture.h"
#include "cameras/NetworkHttpClient.h"
#include "cameras/SingleBoardCapture.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

// A camera on loopback: it answers every request with `answer` (nothing at all when empty) and
// keeps the request it read; then it closes, keeps the connection open, or streams without end.
class FakeCamera : public QObject {
  public:
    enum class After { Close, Stall, Stream };
    explicit FakeCamera(QByteArray answer, After after = After::Close)
        : answer_(std::move(answer)), after_(after) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
                request += peer->readAll();
                if (!request.contains("\r\n\r\n") || answer_.isEmpty()) {
                    return;
                }
                peer->write(answer_);
                if (after_ == After::Close) {
                    peer->disconnectFromHost();
                } else if (after_ == After::Stream) {
                    stream(peer);
                }
            });
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QByteArray request;
    qint64 streamed = 0;

  private:
    // A megabyte whenever the last one has gone, until the client hangs up.
    void stream(QTcpSocket* peer) {
        connect(peer, &QTcpSocket::bytesWritten, this, [this, peer] {
            if (peer->bytesToWrite() == 0 && peer->state() == QAbstractSocket::ConnectedState) {
                peer->write(QByteArray(1 << 20, 'M'));
                streamed += 1 << 20;
            }
        });
    }

    QByteArray answer_;
    After after_;
    QTcpServer server_;
};

QByteArray response(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

HttpResult fetch(NetworkHttpClient& client, const HttpRequest& request) {
    std::optional<HttpResult> result;
    client.get(request, [&](const HttpResult& r) { result = r; });
    QElapsedTimer waited;
    waited.start();
    while (!result && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return result.value_or(HttpResult{false, {}, "no completion", {}});
}

struct Case {
    const char* name;
    QByteArray answer;
    bool ok;
    QString said;
    FakeCamera::After after = FakeCamera::After::Close;
};

class HttpClientTest : public ::testing::TestWithParam<Case> {};

// The status code is not examined, except a server asking for credentials (an error page is
// never published as a picture); silence ends at the time-out; an error after the status line
// (a body cut short, a stall) fails, and so does a body past the cap.
TEST_P(HttpClientTest, AnswersAndFailures) {
    TestContext t;
    NetworkHttpClient client;
    FakeCamera camera(GetParam().answer, GetParam().after);
    QElapsedTimer took;
    took.start();
    const HttpResult r = fetch(client, {camera.url("/GetChannel.cgi"), 300, "", "", ""});
    EXPECT_EQ(r.ok, GetParam().ok) << r.error.toStdString();
    if (GetParam().ok) {
        EXPECT_EQ(r.body, GetParam().answer.mid(GetParam().answer.indexOf("\r\n\r\n") + 4));
    }
    EXPECT_LT(took.elapsed(), 2000);
    reportHttpEvent(r, t.app.messages);
    EXPECT_EQ(t.lines().contains(GetParam().said), !GetParam().said.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpClientTest,
    ::testing::Values(
        Case{"Ok", response("200 OK", "Channel = 2"), true, ""},
        Case{"ErrorPage", response("404 Not Found", "<html>no</html>"), true, ""},
        Case{"Unauthorized",
             response("401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"", "no"), false,
             "AutentNeed"},
        Case{"Silent", "", false, ""},
        Case{"CutShort", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(1000, 'J'),
             false, ""},
        Case{"StallAfterHeaders",
             "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(1000, 'J'), false, "",
             FakeCamera::After::Stall},
        Case{"Endless", "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace\r\n\r\n", false,
             "", FakeCamera::After::Stream}),
    [](const auto& info) { return info.param.name; });

// A stream without end is cut at the cap, and an abort ends a request still open.
TEST(HttpClientLimitTest, AnEndlessBodyStopsAtTheCapAndAnAbortEndsARequest) {
    NetworkHttpClient client;
    FakeCamera endless("HTTP/1.1 200 OK\r\n\r\n", FakeCamera::After::Stream);
    const HttpResult r = fetch(client, {endless.url("/video.mjpg"), 3000, "", "", ""});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Respuesta de mas de 8 MB: no es una imagen");
    EXPECT_LT(endless.streamed, 3 * kMaxHttpBodyBytes);

    FakeCamera silent("");
    std::optional<HttpResult> result;
    const HttpClient::Abort abort = client.get({silent.url("/GetChannel.cgi"), 3000, "", "", ""},
                                               [&](const HttpResult& done) { result = done; });
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    abort();
    while (!result && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(result.has_value()) << "the abort completes the request at once";
    EXPECT_FALSE(result->ok);
}

// Basic credentials go with the request; the body replaces the named file whole.
TEST(HttpClientFileTest, CredentialsAndTheBodyInAFile) {
    TestContext t;
    NetworkHttpClient client;
    FakeCamera camera(response("200 OK", QByteArray(5000, 'J')));
    const QString file = t.dirPath("picam.jpg");
    const HttpResult r =
        fetch(client, {camera.url("/picture/1/current/"), 3000, "pi", "clave", file});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(fileContents(file), QByteArray(5000, 'J'));
    EXPECT_TRUE(camera.request.startsWith("GET /picture/1/current/ HTTP/1.1"));
    EXPECT_TRUE(
        camera.request.contains("Authorization: Basic " + QByteArray("pi:clave").toBase64()))
        << camera.request.toStdString();
}

// Cameras that take the connection and never answer: both cycles keep their request open to its
// time-out, while a 100 ms timer of the same loop, as the station pump, keeps its rhythm.
TEST(SilentCamerasTest, ThePumpKeepsItsRhythm) {
    TestContext t;
    NetworkHttpClient http;
    FakeCamera silent("");
    t.app.config.ipVideoAddress = silent.url("/");
    t.app.config.cameraAddress = silent.url("/picture/x/current/");
    t.app.config.cameraUser = "webiopi";
    const CaptureDeps deps{t.app.settingsForm, t.app.config, http, t.app.messages, t.app.overlay};
    IpVideoCapture video(deps);
    SingleBoardCapture cameras(deps);
    video.BcamaraIPClick();
    cameras.BpiClick();

    QTimer pump;
    pump.setInterval(100);
    QElapsedTimer sinceLast;
    qint64 worstGap = 0;
    QObject::connect(&pump, &QTimer::timeout,
                     [&] { worstGap = std::max(worstGap, sinceLast.restart()); });
    sinceLast.start();
    pump.start();
    QElapsedTimer run;
    run.start();
    bool videoWaited = false;
    while (run.elapsed() < 6500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        videoWaited |= video.requestOpen();
    }
    std::cout << "worst gap of the 100 ms timer: " << worstGap << " ms\n";
    EXPECT_TRUE(videoWaited);
    EXPECT_EQ(t.lines().filter("Fallo captura IPcam 1 (").filter("sin respuesta a tiempo").size(),
              1)
        << "the 5 s time-out came, said once with its reason";
    EXPECT_LT(worstGap, 500) << "a request held the loop";
}

}  // namespace
}  // namespace zaq::test
