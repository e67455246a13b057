/*
 * Answers Alpaca discovery datagrams on UDP. `start` records the HTTP port and the server's
 * address, finds which interface carries that address and its broadcast, and binds the discovery
 * port. Each readyRead drains every pending datagram. Those that contain the discovery text and
 * arrived for this server get the HTTP port back as JSON.
 */
#include "alpaca/AlpacaDiscovery.h"

#include <QNetworkInterface>

namespace zaq {

AlpacaDiscovery::AlpacaDiscovery(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &AlpacaDiscovery::answerDatagrams);
}

bool AlpacaDiscovery::start(const QHostAddress& serverAddress, quint16 discoveryPort,
                            quint16 serverPort, QString& error) {
    serverPort_ = serverPort;
    serverAddress_ = serverAddress;
    // A server bound to loopback is discovered only on loopback; any other binds every address.
    const QHostAddress address =
        serverAddress.isLoopback() ? serverAddress : QHostAddress(QHostAddress::Any);
    // If several entries hold the address, the last one wins; if none does, `serverInterface_` is
    // left as it was.
    for (const QNetworkInterface& lan : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : lan.addressEntries()) {
            if (entry.ip().isEqual(serverAddress)) {
                serverInterface_ = lan.index();
                serverBroadcast_ = entry.broadcast();
            }
        }
    }
    // Other Alpaca servers on this PC may answer on the same port.
    if (!socket_.bind(address, discoveryPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        error = socket_.errorString();
        return false;
    }
    return true;
}

void AlpacaDiscovery::answerDatagrams() {
    // A longer datagram is cut to 1024 bytes before the discovery text is looked for.
    static constexpr qint64 kLongestAsked = 1024;
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram asked = socket_.receiveDatagram(kLongestAsked);
        if (asked.isValid() && asked.data().contains("alpacadiscovery1") &&
            arrivedForServer(asked)) {
            // The answer goes back to the asker's address and port, for example
            // {"AlpacaPort":11111}.
            socket_.writeDatagram(
                QByteArray("{\"AlpacaPort\":") + QByteArray::number(serverPort_) + '}',
                asked.senderAddress(), static_cast<quint16>(asked.senderPort()));
        }
    }
}

// Where the system does not say on which interface a datagram came, its destination decides:
// the server's own address or a broadcast.
bool AlpacaDiscovery::arrivedForServer(const QNetworkDatagram& asked) const {
    // An interface that was never found means every datagram is answered.
    if (serverInterface_ == 0) {
        return true;
    }
    // An index of 0 means the system did not say where the datagram arrived.
    if (asked.interfaceIndex() != 0) {
        return static_cast<int>(asked.interfaceIndex()) == serverInterface_;
    }
    const QHostAddress to = asked.destinationAddress();
    return to.isEqual(serverAddress_) || to.isBroadcast() ||
           (!serverBroadcast_.isNull() && to.isEqual(serverBroadcast_));
}

}  // namespace zaq
