#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QTimer>
#include <QWebSocket>
#include <vector>

#include "web/WebApi.h"

namespace zaq {

class GuardedTcpServer;
class MessagesList;

// The observatory's web page and its JSON, over HTTP/1.1 in the program's event loop, and
// /api/v1/events, a WebSocket that pushes /api/v1/current whenever it changes. Read-only: no
// request changes anything.
class WebServer final : public QAbstractHttpServer {
  public:
    // Pages kept live at once; a page beyond them is closed and falls back to asking.
    static constexpr std::size_t kMaxPages = 24;

    WebServer(const WebApi::Deps& deps, MessagesList& messages);

    // A messages-list line says the page's address ("Web: http://127.0.0.1:8080/"), or why it
    // could not listen.
    bool start(const QHostAddress& address, quint16 port);

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    void answerFromArchive(const QHttpServerRequest& request, QTcpSocket* socket);
    void takePages();
    void pushIfChanged();

    WebApi api_;
    std::function<HistoryReader*()> history_;
    MessagesList& messages_;
    GuardedTcpServer* guard_ = nullptr;  // the listening port, a child of this server
    std::vector<QWebSocket*> pages_;     // children of this server
    QByteArray lastPushed_;
    QTimer push_;
};

}  // namespace zaq
