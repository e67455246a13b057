#include "alpaca/AlpacaServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QUrlQuery>

#include "base/MessagesList.h"
#include "ui/GuardedTcpServer.h"
#include "ui/SocketErrorText.h"

namespace zaq {
namespace {

QString where(const QHostAddress& address, quint16 port) {
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']'
                                                                : address.toString()) +
           u':' + QString::number(port);
}

// A form body writes its blanks as '+'; an encoded '+' stays "%2B" until decoded.
QList<QPair<QString, QString>> formItems(QString encoded) {
    QUrlQuery form(encoded.replace(u'+', u' '));
    return form.queryItems(QUrl::FullyDecoded);
}

// An Alpaca request is a line, a few headers and a short form: 64 KB is far past any of them.
GuardedTcpServer::Limits guardLimits() {
    GuardedTcpServer::Limits limits;
    limits.maxConnections = 32;
    limits.idleMs = 30000;
    limits.maxBytesUnanswered = 64 * 1024;
    limits.tooLargeAnswer =
        "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return limits;
}

}  // namespace

AlpacaServer::AlpacaServer(WeatherService& weather, MessagesList& messages)
    : api_(weather), discovery_(this), messages_(messages) {}

bool AlpacaServer::start(const QHostAddress& address, quint16 port) {
    auto* tcp = new GuardedTcpServer(
        QStringLiteral("Alpaca"), guardLimits(),
        [this](const QString& line) { messages_.addMessage(line); }, this);
    if (!tcp->listen(address, port)) {
        messages_.addMessage(QStringLiteral("Alpaca: no es posible escuchar en ") +
                             where(address, port) + QStringLiteral(": ") +
                             socketErrorText(tcp->serverError()));
        delete tcp;
        return false;
    }
    bind(tcp);
    QString why;
    const bool discovered = discovery_.start(address, tcp->serverPort(), why);
    messages_.addMessage(
        QStringLiteral("Alpaca: escuchando en ") + where(address, tcp->serverPort()) +
        (discovered ? QStringLiteral(", descubrimiento en UDP %1").arg(AlpacaDiscovery::kPort)
                    : QStringLiteral(", sin descubrimiento en UDP %1: %2")
                          .arg(AlpacaDiscovery::kPort)
                          .arg(why)));
    return true;
}

bool AlpacaServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const auto method = request.method();
    const bool put = method == QHttpServerRequest::Method::Put;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (!put && method != QHttpServerRequest::Method::Get) {
        responder.write(QByteArray("Solo GET y PUT"), "text/plain; charset=utf-8",
                        QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    AlpacaApi::Request call{put, request.url().path(),
                            formItems(request.url().query(QUrl::FullyEncoded))};
    if (put) {
        call.params += formItems(QString::fromUtf8(request.body()));
    }
    const AlpacaApi::Reply reply = api_.handle(call);
    responder.write(reply.body, reply.contentType,
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // A client that reads until the connection closes is not left waiting.
    if (request.value("Connection").compare("close", Qt::CaseInsensitive) == 0 ||
        socket->property(GuardedTcpServer::kCloseAfterAnswer).toBool()) {
        socket->disconnectFromHost();
    }
    return true;
}

// Every request is handled above.
void AlpacaServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace zaq
