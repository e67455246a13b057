#include "cameras/NetworkHttpClient.h"

#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>

#include "formats/TextFile.h"
#include "net/SocketErrorText.h"

namespace zaq {
namespace {
// What the reply holds before the network thread waits for it to be read: the body is taken
// as it comes, so a stream without end meets the cap instead of filling memory.
constexpr qint64 kReadBuffer = 256 * 1024;
}  // namespace

// The body read so far, and whether it passed the cap.
struct NetworkHttpClient::Body {
    QByteArray bytes;
    bool tooLarge = false;
};

HttpClient::Abort NetworkHttpClient::get(const HttpRequest& request, Done done) {
    QNetworkRequest http{QUrl(request.url)};
    http.setTransferTimeout(request.timeoutMs);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Sent with the request itself, as a camera behind basic authentication expects.
    if (!request.user.isEmpty()) {
        const QByteArray pair = (request.user + u':' + request.password).toUtf8();
        http.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    QNetworkReply* reply = manager_.get(http);
    reply->setReadBufferSize(kReadBuffer);
    auto body = std::make_shared<Body>();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        body->bytes += reply->readAll();
        if (body->bytes.size() > kMaxHttpBodyBytes) {
            body->tooLarge = true;
            body->bytes.clear();
            reply->abort();
        }
    });
    // Tied to the manager: a reply still open when the client goes is dropped with it.
    QObject::connect(reply, &QNetworkReply::finished, &manager_,
                     [reply, body, request, done = std::move(done)] {
                         reply->deleteLater();
                         if (reply->isOpen()) {
                             body->bytes += reply->readAll();
                         }
                         done(finish(reply, *body, request));
                     });
    return [open = QPointer<QNetworkReply>(reply)] {
        if (open && open->isRunning()) {
            open->abort();
        }
    };
}

namespace {
// The errors Qt makes of an HTTP status (4xx and 5xx): the server answered with an error page.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code > 200 && code < 300) || (code > 400 && code < 500);
}

// Why a request failed, in the words the program uses for every socket.
QString failureText(QNetworkReply::NetworkError error, const QVariant& status) {
    if (status.toInt() == 401) {
        return QStringLiteral("401, pide usuario y contraseña validos");
    }
    using S = QAbstractSocket;
    static const std::map<QNetworkReply::NetworkError, S::SocketError> asSocket = {
        {QNetworkReply::ConnectionRefusedError, S::ConnectionRefusedError},
        {QNetworkReply::HostNotFoundError, S::HostNotFoundError},
        {QNetworkReply::TimeoutError, S::SocketTimeoutError},
        // The transfer time-out and an abort by a new cycle end the reply this way.
        {QNetworkReply::OperationCanceledError, S::SocketTimeoutError},
        {QNetworkReply::RemoteHostClosedError, S::RemoteHostClosedError},
    };
    const auto known = asSocket.find(error);
    return known != asSocket.end() ? socketErrorText(known->second)
                                   : QStringLiteral("error de red %1").arg(int(error));
}
}  // namespace

HttpResult NetworkHttpClient::finish(QNetworkReply* reply, const Body& body,
                                     const HttpRequest& request) {
    HttpResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::HostNotFoundError) {
        result.event = HttpResult::Event::InvalidHost;
    }
    if (status.toInt() == 401) {
        result.event = HttpResult::Event::AuthenticationNeeded;
    }
    result.ok = error == QNetworkReply::NoError ||
                (status.isValid() && status.toInt() != 401 && isStatusError(error));
    if (body.tooLarge) {
        result.ok = false;
        result.error = QStringLiteral("Respuesta de mas de %1 MB: no es una imagen")
                           .arg(kMaxHttpBodyBytes / (1024 * 1024));
        return result;
    }
    if (!result.ok) {
        result.error = failureText(error, status);
        return result;
    }
    if (request.bodyFile.isEmpty()) {
        result.body = body.bytes;
    } else if (!replaceFile(request.bodyFile, body.bytes)) {
        result.ok = false;
        result.error = QStringLiteral("No se puede guardar ") + request.bodyFile;
    }
    return result;
}

}  // namespace zaq
