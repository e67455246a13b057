/*
 * Serves the Alpaca devices over HTTP. The constructor gives the API an installation identifier,
 * read from the program directory or made and written there. start() opens the guarded TCP
 * listener and hands it to the HTTP server, then starts discovery with the port actually bound.
 * handleRequest() turns each GET or PUT into an AlpacaApi::Request and writes back the API's
 * reply. Every path through handleRequest returns true, including a refused method.
 */
#include "alpaca/AlpacaServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QUrlQuery>

#include "formats/TextFile.h"
#include "net/GuardedTcpServer.h"
#include "net/HttpRefusals.h"
#include "state/MessagesList.h"

namespace zaq {
namespace {

// A form body writes its blanks as '+'; an encoded '+' stays "%2B" until decoded.
QList<QPair<QString, QString>> formItems(QString encoded) {
    // Blanks become spaces before the single decoding pass. A repeated name keeps every pair, in
    // order; for example "a=1&a=2" gives both pairs.
    QUrlQuery form(encoded.replace(u'+', u' '));
    return form.queryItems(QUrl::FullyDecoded);
}

// Read from its file, or made and written there once; a file that cannot be written leaves this
// run with an identifier of its own, and says so.
QUuid installationId(const QString& programDirectory, MessagesList& messages) {
    // The directory is joined without a separator, so it must already end with one.
    const QString path = programDirectory + QStringLiteral("zaq-alpaca-id.txt");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // At most 64 bytes are read and trimmed. Text that does not parse as a UUID gives a null
        // one, and the code falls through to making a new identifier.
        const QUuid kept(QString::fromLatin1(file.read(64).trimmed()));
        if (!kept.isNull()) {
            return kept;
        }
    }
    const QUuid made = QUuid::createUuid();
    // The file is overwritten even when it held an unreadable identifier. A failed write is only
    // reported, and the new identifier is still returned for this run.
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

// Discovery starts only after the listener, because it must announce tcp->serverPort(), the port
// actually bound; asking for port 0 announces the one the system chose. A discovery failure is
// reported in the message line but does not make start() fail.
bool AlpacaServer::start(const QHostAddress& address, quint16 port, quint16 discoveryPort) {
    auto* tcp = listenGuardedHttp(
        QStringLiteral("Alpaca"), httpGuardLimits(), address, port,
        [this](const QString& line) { messages_.addMessage(line); }, this);
    // With no listener, neither the HTTP server nor discovery runs.
    if (tcp == nullptr) {
        return false;
    }
    // Hands the listener to the HTTP server so its connections reach handleRequest.
    bind(tcp);
    QString why;
    const bool discovered = discovery_.start(address, discoveryPort, tcp->serverPort(), why);
    messages_.addMessage(
        QStringLiteral("Alpaca: escuchando en ") + listenAddressText(address, tcp->serverPort()) +
        (discovered
             ? QStringLiteral(", descubrimiento en UDP %1").arg(discovery_.port())
             : QStringLiteral(", sin descubrimiento en UDP %1: %2").arg(discoveryPort).arg(why)));
    return true;
}

bool AlpacaServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const auto method = request.method();
    const bool put = method == QHttpServerRequest::Method::Put;
    QHttpServerResponder responder = makeResponder(request, socket);
    // Any other method gets 405 and is not passed on to the API; closeIfAsked is not called on
    // this path.
    if (!put && method != QHttpServerRequest::Method::Get) {
        responder.write(QByteArray("Solo GET y PUT"), "text/plain; charset=utf-8",
                        QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    // The query is taken still encoded so that formItems does the one decoding. For a PUT, the
    // query's pairs come first and the body's pairs follow.
    AlpacaApi::Request call{put, request.url().path(),
                            formItems(request.url().query(QUrl::FullyEncoded))};
    if (put) {
        call.params += formItems(QString::fromUtf8(request.body()));
    }
    const AlpacaApi::Reply reply = api_.handle(call);
    // The API's status number is cast as is to Qt's enum, so it must be a valid HTTP status.
    responder.write(reply.body, reply.contentType,
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // Runs only after the reply is written, so the answer goes out before any close.
    closeIfAsked(request, socket);
    return true;
}

// Every request is handled above.
void AlpacaServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace zaq
