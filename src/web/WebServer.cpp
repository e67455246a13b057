#include "web/WebServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "net/GuardedTcpServer.h"
#include "net/HttpRefusals.h"
#include "state/MessagesList.h"
#include "web/HistoryAnswers.h"

namespace zaq {
namespace {

// The page loads only its own files and asks only its own server: nothing leaves for the
// Internet, and no other site may frame it.
const QByteArray kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

const QString kEventsPath = QStringLiteral("/api/v1/events");

// Checked five times a second: a station message reaches the pages well within a second, and
// the last message's age, which changes every second, pushes at least that often.
constexpr int kPushCheckMs = 200;
// A page sends nothing: a frame of more is not one of ours.
constexpr qint64 kMaxPageFrame = 1024;
constexpr qint64 kMaxUnsent = 1024 * 1024;

// The events of this page only: a page of another site open in the same browser gets nothing.
bool pageAskingForEvents(const QHttpServerRequest& request) {
    const QByteArray origin = request.value("Origin");
    return request.method() == QHttpServerRequest::Method::Get &&
           request.url().path() == kEventsPath &&
           (origin.isEmpty() || origin == "http://" + request.value("Host"));
}

}  // namespace

WebServer::WebServer(const WebApi::Deps& deps, MessagesList& messages)
    : api_(deps), history_(deps.history), messages_(messages) {
    push_.setInterval(kPushCheckMs);
    connect(&push_, &QTimer::timeout, this, &WebServer::pushIfChanged);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::takePages);
}

bool WebServer::start(const QHostAddress& address, quint16 port) {
    guard_ = listenGuardedHttp(
        QStringLiteral("Web"), httpGuardLimits(), address, port,
        [this](const QString& line) { messages_.addMessage(line); }, this);
    if (guard_ == nullptr) {
        return false;
    }
    bind(guard_);
    messages_.addMessage(QStringLiteral("Web: http://") +
                         listenAddressText(address, guard_->serverPort()) + u'/');
    return true;
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Handled without an answer, the server then turns the connection into a WebSocket; not
    // handled, any other WebSocket is answered 404 and closed.
    if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        if (!pageAskingForEvents(request)) {
            return false;
        }
        guard_->release(socket);
        return true;
    }
    if (request.method() == QHttpServerRequest::Method::Get &&
        isHistoryPath(request.url().path())) {
        answerFromArchive(request, socket);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QByteArray("Solo GET"), "text/plain; charset=utf-8",
                        QHttpServerResponder::StatusCode::MethodNotAllowed);
    } else {
        const WebApi::Reply reply = api_.get(request.url().path());
        responder.write(reply.body,
                        {{"Content-Type", reply.contentType},
                         {"Content-Security-Policy", kPolicy},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Referrer-Policy", "no-referrer"},
                         {"Cache-Control", "no-store"}},
                        static_cast<QHttpServerResponder::StatusCode>(reply.status));
    }
    closeIfAsked(request, socket);
    return true;
}

// The archive answers on its reader's thread; the answer is written here when it comes, unless
// the page has gone meanwhile.
void WebServer::answerFromArchive(const QHttpServerRequest& request, QTcpSocket* socket) {
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const bool close = request.value("Connection").compare("close", Qt::CaseInsensitive) == 0 ||
                       socket->property(GuardedTcpServer::kCloseAfterAnswer).toBool();
    const auto answer = [responder, close, page = QPointer<QTcpSocket>(socket)](
                            int status, const QByteArray& type, const QByteArray& body,
                            const QByteArray& name = {}) {
        if (!page) {
            return;
        }
        const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
        if (name.isEmpty()) {
            responder->write(body,
                             {{"Content-Type", type},
                              {"Content-Security-Policy", kPolicy},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Referrer-Policy", "no-referrer"},
                              {"Cache-Control", "no-store"}},
                             code);
        } else {
            responder->write(body,
                             {{"Content-Type", type},
                              {"Content-Disposition", "attachment; filename=\"" + name + '"'},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Cache-Control", "no-store"}},
                             code);
        }
        if (close) {
            page->disconnectFromHost();
        }
    };
    HistoryReader* reader = history_();
    if (reader == nullptr) {
        answer(503, "text/plain; charset=utf-8", "Archivo historico deshabilitado");
        return;
    }
    const auto question = historyQuestion(request.url(), QDateTime::currentDateTime());
    if (const QString* why = std::get_if<QString>(&question)) {
        answer(400, "text/plain; charset=utf-8", why->toUtf8());
        return;
    }
    const HistoryQuestion& q = std::get<HistoryQuestion>(question);
    reader->ask(q.work, [answer, csv = q.csv, name = q.name](
                            const std::optional<HistoryTable>& table, const QString& why) {
        if (!table) {
            answer(503, "text/plain; charset=utf-8",
                   QStringLiteral("Archivo historico: %1").arg(why).toUtf8());
        } else if (csv) {
            answer(200, "text/csv; charset=utf-8", tableCsv(*table), name);
        } else {
            answer(200, "application/json", tableJson(*table));
        }
    });
}

void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// A page that asks for the events gets the observatory now at once, then every change; one
// past the cap is closed.
void WebServer::takePages() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> page = nextPendingWebSocketConnection();
        if (pages_.size() >= kMaxPages) {
            page->close(QWebSocketProtocol::CloseCodePolicyViolated);
            page.release()->deleteLater();
            continue;
        }
        QWebSocket* socket = page.release();
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(kMaxPageFrame);
        socket->setMaxAllowedIncomingMessageSize(kMaxPageFrame);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase(pages_, socket);
            socket->deleteLater();
        });
        if (lastPushed_.isEmpty()) {
            lastPushed_ = QJsonDocument(api_.current()).toJson(QJsonDocument::Compact);
        }
        socket->sendTextMessage(QString::fromUtf8(lastPushed_));
        pages_.push_back(socket);
    }
    if (!pages_.empty()) {
        push_.start();
    }
}

void WebServer::pushIfChanged() {
    if (pages_.empty()) {
        push_.stop();
        lastPushed_.clear();
        return;
    }
    const QByteArray now = QJsonDocument(api_.current()).toJson(QJsonDocument::Compact);
    if (now == lastPushed_) {
        return;
    }
    lastPushed_ = now;
    const QString text = QString::fromUtf8(now);
    for (QWebSocket* page : std::vector<QWebSocket*>(pages_)) {
        // A page that reads nothing would have its updates pile up here without end.
        if (page->bytesToWrite() > kMaxUnsent) {
            page->abort();
        } else {
            page->sendTextMessage(text);
        }
    }
}

}  // namespace zaq
