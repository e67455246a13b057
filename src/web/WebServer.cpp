#include "web/WebServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

#include "base/MessagesList.h"
#include "ui/GuardedTcpServer.h"
#include "ui/HttpRefusals.h"
#include "ui/SocketErrorText.h"

namespace zaq {
namespace {

// The page loads only its own files and asks only its own server: nothing leaves for the
// Internet, and no other site may frame it.
const QByteArray kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

}  // namespace

bool WebServer::start(const QHostAddress& address, quint16 port) {
    auto* tcp = new GuardedTcpServer(
        QStringLiteral("Web"), httpGuardLimits(),
        [this](const QString& line) { messages_.addMessage(line); }, this);
    if (!tcp->listen(address, port)) {
        messages_.addMessage(QStringLiteral("Web: no es posible escuchar en ") +
                             listenAddressText(address, port) + QStringLiteral(": ") +
                             socketErrorText(tcp->serverError()));
        delete tcp;
        return false;
    }
    bind(tcp);
    messages_.addMessage(QStringLiteral("Web: http://") +
                         listenAddressText(address, tcp->serverPort()) + u'/');
    return true;
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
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

void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace zaq
