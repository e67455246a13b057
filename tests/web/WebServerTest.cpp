#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <memory>
#include <vector>

#include "support/StationText.h"
#include "support/TestContext.h"
#include "web/WebServer.h"

namespace zaq::test {
namespace {

// A page's end of /api/v1/events: what it was sent and whether it is still open.
struct Page {
    QWebSocket socket;
    std::vector<QJsonObject> received;
    bool closed = false;

    Page(quint16 port, const QByteArray& origin) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            received.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/v1/events").arg(port)));
        request.setRawHeader("Origin", origin);
        socket.open(request);
    }
};

void runLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The page's server on a free loopback port.
class WebServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
        port = server.serverPorts().front();
    }

    TestContext t;
    WebServer server{{t.app.weather, t.app.mainForm, t.app.sun, t.app.stationExtremes,
                      t.app.chartModel, t.app.graphStore, t.app.banner, t.app.config},
                     t.app.messages};
    quint16 port = 0;
};

// Pages of the program's own origin get the observatory at once and each change after; a page of
// another site gets nothing, one past the cap is closed, and one that sends a frame larger than
// a page ever sends is closed. The others stay live.
TEST_F(WebServerTest, EventsReachThePagesOfItsOwnOriginUpToTheCap) {
    const QByteArray own = QByteArray("http://127.0.0.1:") + QByteArray::number(port);

    std::vector<std::unique_ptr<Page>> pages;
    for (std::size_t i = 0; i < WebServer::kMaxPages + 1; ++i) {
        pages.push_back(std::make_unique<Page>(port, own));
    }
    Page foreign(port, "http://another.site.example");
    runLoop(1500);
    for (std::size_t i = 0; i < WebServer::kMaxPages; ++i) {
        ASSERT_EQ(pages[i]->received.size(), 1u) << i;
        EXPECT_EQ(pages[i]->received[0]["verdict"].toString(), "Estacion sin datos");
    }
    EXPECT_TRUE(pages.back()->closed) << "past the cap";
    EXPECT_TRUE(foreign.received.empty());
    EXPECT_NE(foreign.socket.state(), QAbstractSocket::ConnectedState);

    pages.front()->socket.sendTextMessage(QString(2048, u'x'));
    t.feed(exampleDataMessage());
    runLoop(600);
    EXPECT_TRUE(pages.front()->closed) << "a frame no page sends";
    const Page& live = *pages[1];
    ASSERT_GE(live.received.size(), 2u);
    EXPECT_FALSE(live.received.back()["readings"].isNull()) << "the station's message pushed";
}

// What a peer sends that is no request of a page's: answered and closed.
TEST_F(WebServerTest, MalformedAndOversizedRequestsAreRefused) {
    const auto answer = [this](const QByteArray& request) {
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        peer.write(request);
        QByteArray got;
        for (int i = 0; i < 40 && peer.state() != QAbstractSocket::UnconnectedState; ++i) {
            runLoop(50);
            got += peer.readAll();
        }
        return got.left(got.indexOf("\r\n"));
    };
    const std::pair<QByteArray, const char*> refusals[] = {
        {"GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + QByteArray(70000, 'x'),
         "HTTP/1.1 413 Payload Too Large"},
    };
    for (const auto& [request, status] : refusals) {
        EXPECT_EQ(answer(request), status);
    }
}

}  // namespace
}  // namespace zaq::test
