#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>

#include "web/WebApi.h"

namespace zaq {

class MessagesList;
class WeatherService;

// The observatory's web page and its JSON, over HTTP/1.1 in the program's event loop. Read-only:
// no request changes anything.
class WebServer final : public QAbstractHttpServer {
  public:
    static constexpr quint16 kDefaultPort = 8080;

    WebServer(WeatherService& weather, MessagesList& messages)
        : api_(weather), messages_(messages) {}

    // A messages-list line says the page's address ("Web: http://127.0.0.1:8080/"), or why it
    // could not listen.
    bool start(const QHostAddress& address, quint16 port);

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    WebApi api_;
    MessagesList& messages_;
};

}  // namespace zaq
