#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "astro/SunPosition.h"
#include "history/MinuteRow.h"

namespace zaq {

class Archive;

// `zaq --import-history PATH…`: the station PC's monthly tables "zaq_MM_YYYY.txt", its graph
// store "zaqgraf.hex" and the datalogger's "DataLog_MM_YYYY.txt", named or found in the folders
// named, into the archive. A minute already there is not written again; a bad line is named and
// skipped, never the whole file.
class HistoryImport {
  public:
    struct Progress {
        int file = 0;
        int files = 0;
        qint64 rows = 0;
        qint64 bytesDone = 0;
        qint64 bytes = 0;
        qint64 elapsedMs = 0;
    };
    struct Summary {
        int files = 0;
        qint64 read = 0;
        qint64 added = 0;
        qint64 bad = 0;
        bool failed = false;
    };
    struct Deps {
        Archive& archive;
        std::optional<Site> site;
        std::function<void(const QString&)> say;        // bad lines, unreadable files, failures
        std::function<void(const Progress&)> progress;  // now and then, and at the end
    };

    explicit HistoryImport(Deps deps) : p_(std::move(deps)) {}

    Summary run(const QStringList& paths);

    // The rows of one file, by its name; bad lines are said as "file:line: why".
    std::vector<MinuteRow> readFile(const QString& path);

  private:
    std::vector<MinuteRow> readTable(const QString& path, bool datalog);
    std::vector<MinuteRow> readGraphStore(const QString& path);
    bool store(std::vector<MinuteRow>& rows);
    void bad(const QString& where, const QString& why);
    void report(bool force);

    Deps p_;
    Summary summary_;
    Progress progress_;
    QElapsedTimer clock_;
    qint64 lastReportMs_ = -1;
    std::set<QDate> nights_;
    qint64 oldest_ = std::numeric_limits<qint64>::max();
    qint64 newest_ = std::numeric_limits<qint64>::min();
};

// Files to import among the paths: the files themselves, and in a folder its files of the three
// kinds, in name order.
QStringList historyFiles(const QStringList& paths);
// "[#####-----] 3/12 ficheros, 120345 filas, 85000 filas/s, quedan 4 s"
QString progressText(const HistoryImport::Progress& p);
QString summaryText(const HistoryImport::Summary& s);

}  // namespace zaq
