/*
 * Supplies the HTTP rules for GuardedTcpServer: the limits and head check it applies before the
 * HTTP server reads a request, the bodiless answers it writes when refusing, the close after an
 * answer that asks for one, and the opening of a guarded port that reports failure as a message
 * line.
 */
#include "net/HttpRefusals.h"

#include <QRegularExpression>
#include <QString>

#include "net/SocketErrorText.h"

namespace zaq {

QString listenAddressText(const QHostAddress& address, quint16 port) {
    // IPv6 goes in brackets so the colon before the port stays unambiguous: ::1 and 8080 give
    // [::1]:8080.
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']'
                                                                : address.toString()) +
           u':' + QString::number(port);
}

QByteArray httpRefusal(const char* status) {
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray refusedHttpHead(const QByteArray& head) {
    // Uppercase method, a path starting with a slash in printable ASCII without spaces, then
    // HTTP/1.0 or HTTP/1.1: "GET /a?b=1 HTTP/1.1" passes, "GET a HTTP/1.1" is refused.
    static const QRegularExpression requestLine(
        QStringLiteral("^[A-Z]+ /[\\x21-\\x7e]* HTTP/1\\.[01]$"));
    constexpr qsizetype kMaxRequestLine = 8 * 1024;
    const qsizetype lineEnd = head.indexOf("\r\n");
    // No line end yet means the line may still be arriving, so it passes unless over 8 KB came
    // without one.
    if (lineEnd < 0) {
        return head.size() > kMaxRequestLine ? httpRefusal("400 Bad Request") : QByteArray();
    }
    if (!requestLine.match(QString::fromLatin1(head.left(lineEnd))).hasMatch()) {
        return httpRefusal("400 Bad Request");
    }
    // The guard peeks at most headBytes plus one, so a longer head without its blank line cannot
    // end within the limit.
    if (!head.contains("\r\n\r\n") && head.size() > kMaxHttpHead) {
        return httpRefusal("431 Request Header Fields Too Large");
    }
    return {};
}

void closeIfAsked(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (request.value("Connection").compare("close", Qt::CaseInsensitive) == 0 ||
        socket->property(GuardedTcpServer::kCloseAfterAnswer).toBool()) {
        // disconnectFromHost lets the answer already written go out first.
        socket->disconnectFromHost();
    }
}

GuardedTcpServer::Limits httpGuardLimits() {
    GuardedTcpServer::Limits limits;
    limits.maxConnections = 32;
    limits.idleMs = 30000;
    limits.maxBytesUnanswered = 64 * 1024;
    limits.tooLargeAnswer = httpRefusal("413 Payload Too Large");
    limits.refuseHead = refusedHttpHead;
    limits.headBytes = kMaxHttpHead;
    return limits;
}

GuardedTcpServer* listenGuardedHttp(const QString& name, GuardedTcpServer::Limits limits,
                                    const QHostAddress& address, quint16 port,
                                    const std::function<void(const QString&)>& said,
                                    QObject* parent) {
    auto* tcp = new GuardedTcpServer(name, std::move(limits), said, parent);
    if (!tcp->listen(address, port)) {
        // On failure nothing is left listening and the caller gets null.
        said(name + QStringLiteral(": no es posible escuchar en ") +
             listenAddressText(address, port) + QStringLiteral(": ") +
             socketErrorText(tcp->serverError()));
        delete tcp;
        return nullptr;
    }
    return tcp;
}

}  // namespace zaq
