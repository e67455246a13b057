#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>

#include "alpaca/AlpacaApi.h"
#include "alpaca/AlpacaDiscovery.h"

namespace zaq {

class MessagesList;
class WeatherService;

// The Alpaca devices over HTTP/1.1, answered in the program's event loop like every other
// request, and their discovery.
class AlpacaServer final : public QAbstractHttpServer {
  public:
    // The devices' UniqueIDs come from this installation's identifier, kept in the program
    // directory beside the configuration (made at the first start).
    AlpacaServer(WeatherService& weather, MessagesList& messages, const QString& programDirectory);

    // A messages-list line says where it listens, or why it could not.
    bool start(const QHostAddress& address, quint16 port,
               quint16 discoveryPort = AlpacaDiscovery::kPort);

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    AlpacaApi api_;
    AlpacaDiscovery discovery_;
    MessagesList& messages_;
};

}  // namespace zaq
