#pragma once

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>

namespace zaq {

// The Alpaca discovery answer: a datagram holding "alpacadiscovery1" on the discovery port (UDP
// 32227 unless told otherwise) is answered to its sender with the HTTP port.
class AlpacaDiscovery final : public QObject {
  public:
    static constexpr quint16 kPort = 32227;

    explicit AlpacaDiscovery(QObject* parent = nullptr);

    // On loopback only for a server on loopback. Otherwise the socket takes every interface's
    // datagrams (broadcasts do not reach a socket bound to one address), and a server bound to
    // one address answers only those that arrived on that address's interface. False with the
    // reason when the port is taken.
    bool start(const QHostAddress& serverAddress, quint16 discoveryPort, quint16 serverPort,
               QString& error);
    quint16 port() const { return socket_.localPort(); }

  private:
    void answerDatagrams();
    bool arrivedForServer(const QNetworkDatagram& asked) const;

    QUdpSocket socket_;
    quint16 serverPort_ = 0;
    QHostAddress serverAddress_;
    int serverInterface_ = 0;  // the interface of a server bound to one LAN address
    QHostAddress serverBroadcast_;
};

}  // namespace zaq
