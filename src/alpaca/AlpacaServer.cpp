#include "alpaca/AlpacaServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>

#include "base/MessagesList.h"
#include "ui/GuardedTcpServer.h"
#include "ui/SocketErrorText.h"
#include "ui/TextFile.h"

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

constexpr qsizetype kMaxHead = 16 * 1024;

QByteArray refusal(const char* status) {
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// A request line that is not "METHOD /path HTTP/1.x" is answered 400, as is one longer than any
// Alpaca path; headers that do not end within 16 KB, 431.
QByteArray refusedHead(const QByteArray& head) {
    static const QRegularExpression requestLine(
        QStringLiteral("^[A-Z]+ /[\\x21-\\x7e]* HTTP/1\\.[01]$"));
    constexpr qsizetype kMaxRequestLine = 8 * 1024;
    const qsizetype lineEnd = head.indexOf("\r\n");
    if (lineEnd < 0) {
        return head.size() > kMaxRequestLine ? refusal("400 Bad Request") : QByteArray();
    }
    if (!requestLine.match(QString::fromLatin1(head.left(lineEnd))).hasMatch()) {
        return refusal("400 Bad Request");
    }
    if (!head.contains("\r\n\r\n") && head.size() > kMaxHead) {
        return refusal("431 Request Header Fields Too Large");
    }
    return {};
}

// An Alpaca request is a line, a few headers and a short form: 64 KB is far past any of them.
GuardedTcpServer::Limits guardLimits() {
    GuardedTcpServer::Limits limits;
    limits.maxConnections = 32;
    limits.idleMs = 30000;
    limits.maxBytesUnanswered = 64 * 1024;
    limits.tooLargeAnswer = refusal("413 Payload Too Large");
    limits.refuseHead = refusedHead;
    limits.headBytes = kMaxHead;
    return limits;
}

// Read from its file, or made and written there once; a file that cannot be written leaves this
// run with an identifier of its own, and says so.
QUuid installationId(const QString& programDirectory, MessagesList& messages) {
    const QString path = programDirectory + QStringLiteral("zaq-alpaca-id.txt");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QUuid kept(QString::fromLatin1(file.read(64).trimmed()));
        if (!kept.isNull()) {
            return kept;
        }
    }
    const QUuid made = QUuid::createUuid();
    if (!replaceTextFile(path, made.toString(QUuid::WithoutBraces) + u'\n')) {
        messages.addMessage(QStringLiteral("Alpaca: no es posible guardar ") + path +
                            QStringLiteral("; los UniqueID de los dispositivos cambiaran al "
                                           "reiniciar ZAQ"));
    }
    return made;
}

}  // namespace

AlpacaServer::AlpacaServer(WeatherService& weather, MessagesList& messages,
                           const QString& programDirectory)
    : api_(weather, installationId(programDirectory, messages)),
      discovery_(this),
      messages_(messages) {}

bool AlpacaServer::start(const QHostAddress& address, quint16 port, quint16 discoveryPort) {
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
    const bool discovered = discovery_.start(address, discoveryPort, tcp->serverPort(), why);
    messages_.addMessage(
        QStringLiteral("Alpaca: escuchando en ") + where(address, tcp->serverPort()) +
        (discovered
             ? QStringLiteral(", descubrimiento en UDP %1").arg(discovery_.port())
             : QStringLiteral(", sin descubrimiento en UDP %1: %2").arg(discoveryPort).arg(why)));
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
