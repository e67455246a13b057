#include "net/GuardedTcpServer.h"

#include "net/SocketErrorText.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QTcpSocket>
#include <QTimer>

namespace zaq {
namespace {
constexpr int kResumeAcceptingMs = 1000;
constexpr int kDrainMs = 1000;
constexpr qint64 kSayAgainMs = 60000;
const QString kIdleTimer = QStringLiteral("idle");
}  // namespace

GuardedTcpServer::GuardedTcpServer(const QString& name, Limits limits,
                                   std::function<void(const QString&)> said, QObject* parent)
    : QTcpServer(parent), name_(name), limits_(limits), said_(std::move(said)) {
    connect(this, &QTcpServer::acceptError, this, &GuardedTcpServer::onAcceptError);
}

// The descriptors left below the soft limit, counted in /proc (a few dozen entries).
bool GuardedTcpServer::descriptorsLow() const {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return false;
    }
    const auto open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size();
    return static_cast<rlim_t>(open + limits_.reserveDescriptors) >= limit.rlim_cur;
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    if (static_cast<int>(byActivity_.size()) >= limits_.maxConnections) {
        say(QStringLiteral("%1 conexiones abiertas, se cierra la mas inactiva.")
                .arg(limits_.maxConnections));
        QTcpSocket* quietest = byActivity_.front();
        byActivity_.erase(byActivity_.begin());
        quietest->abort();
        quietest->deleteLater();
    } else if (descriptorsLow()) {
        refuse(descriptor, QStringLiteral("quedan pocos descriptores de fichero libres"));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(static_cast<int>(descriptor));
        delete socket;
        return;
    }
    guard(socket);
    addPendingConnection(socket);
    emit newConnection();
}

void GuardedTcpServer::refuse(qintptr descriptor, const QString& why) {
    ::close(static_cast<int>(descriptor));
    say(QStringLiteral("conexion rechazada, ") + why + u'.');
}

// Once a minute at most: a flood must not flood the messages list too.
void GuardedTcpServer::say(const QString& what) {
    if (!lastSaid_.isValid() || lastSaid_.elapsed() >= kSayAgainMs) {
        lastSaid_.start();
        said_(name_ + QStringLiteral(": ") + what);
    }
}

// Counted while it lives; closed when idle, or when it sends more than a request may.
void GuardedTcpServer::guard(QTcpSocket* socket) {
    byActivity_.push_back(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { std::erase(byActivity_, socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { touched(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    struct Traffic {
        qint64 unanswered = 0;
        bool draining = false;
        QByteArray head;  // of the request still unanswered, while its blank line is awaited
        bool headSeen = false;
    };
    auto traffic = std::make_shared<Traffic>();
    if (limits_.idleMs > 0) {
        auto* idle = new QTimer(socket);
        idle->setObjectName(kIdleTimer);
        idle->setSingleShot(true);
        idle->setInterval(limits_.idleMs);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
        connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
        idle->start();
    }
    // A refused peer gets its answer, then what it still sends is read and dropped for a moment,
    // so that the answer is not lost to a reset, and the connection is closed.
    const auto refuse = [socket, traffic](const QByteArray& answer) {
        traffic->draining = true;
        socket->readAll();
        socket->write(answer);
        QTimer::singleShot(kDrainMs, socket, &QTcpSocket::abort);
    };
    // Connected before the reader of the protocol, so it sees each arrival first.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, traffic, refuse, this] {
        if (traffic->draining) {
            socket->readAll();
            return;
        }
        if (traffic->unanswered == 0 && socket->peek(1024).contains(" HTTP/1.0\r\n")) {
            socket->setProperty(kCloseAfterAnswer, true);
        }
        traffic->unanswered += socket->bytesAvailable();
        if (limits_.refuseHead && !traffic->headSeen) {
            traffic->head += socket->peek(limits_.headBytes + 1 - traffic->head.size());
            traffic->headSeen = traffic->head.contains("\r\n\r\n");
            const QByteArray answer = limits_.refuseHead(traffic->head);
            if (!answer.isEmpty()) {
                refuse(answer);
                return;
            }
        }
        if (traffic->unanswered > limits_.maxBytesUnanswered) {
            refuse(limits_.tooLargeAnswer);
        }
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [traffic] {
        if (!traffic->draining) {
            traffic->unanswered = 0;
            traffic->head.clear();
            traffic->headSeen = false;
        }
    });
}

// The server it goes to also drops every connection made to the socket's signals, the guard's
// readers among them.
void GuardedTcpServer::release(QTcpSocket* socket) {
    std::erase(byActivity_, socket);
    delete socket->findChild<QTimer*>(kIdleTimer, Qt::FindDirectChildrenOnly);
    disconnect(socket, nullptr, this, nullptr);
}

void GuardedTcpServer::touched(QTcpSocket* socket) {
    std::erase(byActivity_, socket);
    byActivity_.push_back(socket);
}

// Out of descriptors at accept: said (once a minute at most), and accepting waits a moment
// instead of spinning.
void GuardedTcpServer::onAcceptError(QAbstractSocket::SocketError) {
    say(QStringLiteral("conexion rechazada, ") + socketErrorText(serverError()) + u'.');
    pauseAccepting();
    QTimer::singleShot(kResumeAcceptingMs, this, [this] { resumeAccepting(); });
}

}  // namespace zaq
