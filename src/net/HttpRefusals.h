#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QString>
#include <QTcpSocket>
#include <QtGlobal>

#include "net/GuardedTcpServer.h"

namespace zaq {

// What the program's HTTP ports refuse before their server reads a request.
inline constexpr qsizetype kMaxHttpHead = 16 * 1024;

// "127.0.0.1:8080", "[::1]:8080".
QString listenAddressText(const QHostAddress& address, quint16 port);

// A complete answer with no body that closes the connection, e.g. "413 Payload Too Large".
QByteArray httpRefusal(const char* status);

// A request line that is not "METHOD /path HTTP/1.x", or longer than any path of ours, is answered
// 400; headers that do not end within kMaxHttpHead, 431. Empty lets the request through.
QByteArray refusedHttpHead(const QByteArray& head);

// After the answer: "Connection: close" and HTTP/1.0 are honoured, so that a client that reads
// until the connection closes is not left waiting.
void closeIfAsked(const QHttpServerRequest& request, QTcpSocket* socket);

// The guard of the program's HTTP ports: a request is a line, a few headers and a short form, so
// 64 KB is far past any; 32 connections, closed after 30 s idle.
GuardedTcpServer::Limits httpGuardLimits();

// An HTTP port under that guard listening on the address, or none and a line for the messages
// list saying why ("Web: no es posible escuchar en 127.0.0.1:8080: <reason>").
GuardedTcpServer* listenGuardedHttp(const QString& name, GuardedTcpServer::Limits limits,
                                    const QHostAddress& address, quint16 port,
                                    const std::function<void(const QString&)>& said,
                                    QObject* parent);

}  // namespace zaq
