/*
 * Writes rows to the archive from a Worker on a thread of its own. HistoryWriter posts rows to it
 * with queued calls, and the worker holds them in memory. Each flush opens the archive, writes the
 * spool and then memory, and closes it again. On failure `trouble` says why once, moves rows past
 * the memory limit to the spool and arms one retry. The worker shares its state with the owner
 * under the owner's mutex through `publish`, and `state` returns a copy.
 */
#include "history/HistoryWriter.h"

#include <QTimer>

#include "formats/DateTimeText.h"

#include "history/HistorySpool.h"

namespace zaq {

class HistoryWriter::Worker : public QObject {
  public:
    Worker(HistoryWriter& owner, Rules rules, Say say)
        : owner_(owner),
          rules_(std::move(rules)),
          say_(std::move(say)),
          archive_(rules_.place),
          spool_(rules_.spoolPath) {}

    void start() {
        // Made here rather than in the constructor so that the timer belongs to the worker's
        // thread, where `start` runs.
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        connect(retry_, &QTimer::timeout, this, [this] { flush(); });
        // Minutes left in the spool by an earlier run count as waiting from the start.
        spooled_ = static_cast<qint64>(spool_.read().minutes.size());
        std::optional<qint64> newest;
        // `firstOpen_` makes `true` go to `open` only until one open succeeds.
        if (archive_.open(true)) {
            firstOpen_ = false;
            sayIfSetAside();
            const auto status = archive_.status();
            newest = status ? status->newest : std::nullopt;
            publish(status);
            archive_.close();
        }
        {
            QMutexLocker lock(&owner_.mutex_);
            owner_.state_.started = true;
            owner_.state_.newestAtStart = newest;
        }
        // Tried at once, so that a spool from before is written as soon as the archive opens.
        flush();
    }

    void take(const std::vector<MinuteRow>& rows) {
        minutes_.insert(minutes_.end(), rows.begin(), rows.end());
        flush();
    }
    void take(const EventRow& event) {
        events_.push_back(event);
        flush();
    }

    // At the program's end: one more try, unless the archive just failed; then the spool.
    void finish() {
        retry_->stop();
        if (problem_.isEmpty()) {
            flush();
        }
        if (!minutes_.empty() || !events_.empty()) {
            moveToSpool();
        }
        archive_.close();
    }

  private:
    void flush() {
        // With nothing to write the archive is not opened. The waiting count and the problem are
        // still published.
        if (minutes_.empty() && events_.empty() && !spool_.exists()) {
            publish();
            return;
        }
        if (!archive_.open(firstOpen_)) {
            return trouble(archive_.error());
        }
        firstOpen_ = false;
        sayIfSetAside();
        qint64 spooledNow = 0;
        if (spool_.exists()) {
            const HistorySpool::Contents waiting = spool_.read();
            spooledNow = static_cast<qint64>(waiting.minutes.size());
            // The spool goes before memory so that older rows are written first. If it fails,
            // memory is not tried.
            if (!write(waiting.minutes, waiting.events)) {
                return trouble(archive_.error());
            }
            // Removed only after its rows are in. If the memory rows then fail, those rows stay in
            // memory for the next try.
            spool_.remove();
            spooled_ = 0;
        }
        if (!write(minutes_, events_)) {
            return trouble(archive_.error());
        }
        if (!problem_.isEmpty()) {
            say(QStringLiteral("Archivo historico de nuevo disponible: escritas %1 filas que "
                               "esperaban")
                    .arg(spooledNow + static_cast<qint64>(minutes_.size())));
            problem_.clear();
        }
        minutes_.clear();
        events_.clear();
        publish(archive_.status());
        archive_.close();
    }

    void sayIfSetAside() {
        if (!archive_.setAside().isEmpty()) {
            say(QStringLiteral("Archivo historico dañado: apartado como %1; se empieza uno nuevo")
                    .arg(archive_.setAside()));
        }
    }

    bool write(const std::vector<MinuteRow>& minutes, const std::vector<EventRow>& events) {
        // Events are written only once the minutes have gone in.
        return (minutes.empty() || archive_.insertMinutes(minutes)) &&
               (events.empty() || archive_.insertEvents(events));
    }

    void trouble(const QString& why) {
        // Closed so that the next try opens the archive again.
        archive_.close();
        // Said only when the reason changes, not at every retry.
        if (why != problem_) {
            problem_ = why;
            say(QStringLiteral("Archivo historico %1: %2; los datos esperan")
                    .arg(archiveName(rules_.place), why));
        }
        // Only past the limit, a day of minutes by default: at 1441 waiting minutes, all of them
        // and the events move to the spool.
        if (static_cast<int>(minutes_.size()) > rules_.memoryMinutes) {
            moveToSpool();
        }
        // Each failure arms one retry. A row posted meanwhile runs `flush` on its own.
        retry_->start(rules_.retryMs);
        publish();
    }

    void moveToSpool() {
        // When the spool cannot be written the rows stay in memory, and the next trouble past the
        // limit tries again.
        if (!spool_.append(minutes_, events_)) {
            if (!spoolFailed_) {
                say(QStringLiteral("No se escribe %1: los datos siguen en memoria")
                        .arg(spool_.path()));
            }
            spoolFailed_ = true;
            return;
        }
        spoolFailed_ = false;
        spooled_ += static_cast<qint64>(minutes_.size());
        minutes_.clear();
        events_.clear();
    }

    void publish(std::optional<Archive::Status> status = std::nullopt) {
        QMutexLocker lock(&owner_.mutex_);
        if (status) {
            // Without a new status the last known one is kept.
            owner_.state_.archive = status;
        }
        owner_.state_.waiting = spooled_ + static_cast<qint64>(minutes_.size());
        owner_.state_.problem = problem_;
    }

    void say(const QString& text) {
        // Queued to the owner, so `say` runs on the thread that made the writer; `say_` is copied
        // into the call.
        QMetaObject::invokeMethod(
            &owner_, [say = say_, text] { say(text); }, Qt::QueuedConnection);
    }

    HistoryWriter& owner_;
    Rules rules_;
    Say say_;
    Archive archive_;
    HistorySpool spool_;
    QTimer* retry_ = nullptr;
    std::vector<MinuteRow> minutes_;
    std::vector<EventRow> events_;
    qint64 spooled_ = 0;
    QString problem_;
    bool firstOpen_ = true;
    // A full disk is said once, not at every retry.
    bool spoolFailed_ = false;
};

HistoryWriter::HistoryWriter(Rules rules, Say say)
    : worker_(new Worker(*this, std::move(rules), std::move(say))) {
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("zaq-historia"));
    thread_.start();
    // Queued, so `start` runs on the worker's thread once it is running.
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
}

HistoryWriter::~HistoryWriter() {
    // Blocks until `finish` has run on the worker's thread, so rows are written or spooled before
    // the thread stops. It must not be called from that thread.
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->finish(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void HistoryWriter::post(const MinuteRow& row) {
    post(std::vector<MinuteRow>{row});
}

// The rows are copied into the queued call, so the caller's vector may change afterwards.
void HistoryWriter::post(const std::vector<MinuteRow>& rows) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, rows] { w->take(rows); }, Qt::QueuedConnection);
}

void HistoryWriter::post(const EventRow& event) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, event] { w->take(event); }, Qt::QueuedConnection);
}

HistoryWriter::State HistoryWriter::state() const {
    QMutexLocker lock(&mutex_);
    return state_;
}

QString historyStateText(const HistoryWriter::State& state) {
    QString text;
    if (state.archive) {
        const Archive::Status& a = *state.archive;
        // Megabytes are the bytes divided by a million, to one decimal: 400000 bytes give 0.4.
        text = QStringLiteral("%1 filas, %2 MB").arg(a.rows).arg(a.bytes / 1e6, 0, 'f', 1);
        if (a.oldest) {
            text += QStringLiteral(", desde ") + timeText(QDateTime::fromSecsSinceEpoch(*a.oldest));
        }
    } else {
        text = QStringLiteral("sin abrir aun");
    }
    text += QStringLiteral("; en espera %1").arg(state.waiting);
    if (!state.problem.isEmpty()) {
        text += QStringLiteral(" (") + state.problem + u')';
    }
    return text;
}

}  // namespace zaq
