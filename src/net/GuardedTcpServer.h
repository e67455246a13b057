#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <vector>

class QTcpSocket;

namespace zaq {

// A TCP server that peers on the network cannot knock over: it keeps at most a number of
// connections (a new one takes the place of the one quiet for longest, so a flood of idle
// connections never locks a client out), leaves a reserve of descriptors for the program's own
// files, timers and station link, closes connections idle for too long and those that send more
// than a request may, and turns running out of descriptors into one line for the messages list
// instead of an abort.
class GuardedTcpServer final : public QTcpServer {
  public:
    struct Limits {
        int maxConnections = 32;
        int idleMs = 30000;                 // 0: no idle time-out
        qint64 maxBytesUnanswered = 65536;  // what a peer may send before an answer
        int reserveDescriptors = 64;
        QByteArray tooLargeAnswer;  // written before closing a peer that sent too much
        // Looks at the start of each request (up to headBytes, until its blank line) and gives
        // the answer that refuses it before closing, or nothing to let it through.
        std::function<QByteArray(const QByteArray& head)> refuseHead;
        qsizetype headBytes = 16 * 1024;
    };

    // Set on a connection whose request line says HTTP/1.0: it is closed after its answer.
    static constexpr const char* kCloseAfterAnswer = "zaqCloseAfterAnswer";

    // `said` takes the lines for the messages list, one a minute at most.
    GuardedTcpServer(const QString& name, Limits limits, std::function<void(const QString&)> said,
                     QObject* parent = nullptr);

    int openConnections() const { return static_cast<int>(byActivity_.size()); }
    // A connection that leaves HTTP (a WebSocket) is no longer counted, timed or read by the
    // guard: the server it goes to caps it and looks after it.
    void release(QTcpSocket* socket);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    bool descriptorsLow() const;
    void refuse(qintptr descriptor, const QString& why);
    void say(const QString& what);
    void guard(QTcpSocket* socket);
    void touched(QTcpSocket* socket);
    void onAcceptError(QAbstractSocket::SocketError error);

    QString name_;
    Limits limits_;
    std::function<void(const QString&)> said_;
    // Oldest activity first.
    std::vector<QTcpSocket*> byActivity_;
    QElapsedTimer lastSaid_;
};

}  // namespace zaq
