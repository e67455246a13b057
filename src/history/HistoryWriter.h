#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "history/Archive.h"
#include "history/MinuteRow.h"

namespace zaq {

// The archive's one writer, on its own thread with its own connection, so that the program's
// loop never waits on a database. Rows are written as they come; while the archive cannot take
// them (down, locked, read-only, full) that is said once with its reason and they wait: in
// memory up to a day of minutes, then in the spool file, written when the archive is back.
class HistoryWriter : public QObject {
  public:
    struct Rules {
        ArchivePlace place;
        QString spoolPath;
        int memoryMinutes = 24 * 60;
        int retryMs = 15000;
    };
    struct State {
        // The archive's newest minute when the writer started, before anything was written.
        bool started = false;
        std::optional<qint64> newestAtStart;
        std::optional<Archive::Status> archive;
        qint64 waiting = 0;  // rows in memory and in the spool
        QString problem;     // why the rows wait, empty while all is written
    };
    using Say = std::function<void(const QString&)>;

    // Say runs on the thread that made the writer.
    HistoryWriter(Rules rules, Say say);
    // What could not be written goes to the spool.
    ~HistoryWriter() override;

    void post(const MinuteRow& row);
    void post(const EventRow& event);
    void post(const std::vector<MinuteRow>& rows);
    State state() const;

    class Worker;

  private:
    QThread thread_;
    Worker* worker_;
    mutable QMutex mutex_;
    State state_;
};

// "1.234 filas, 0,4 MB, desde 01/03/2015 0:00:00; en espera 0", and why rows wait.
QString historyStateText(const HistoryWriter::State& state);

}  // namespace zaq
