#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <set>
#include <vector>

#include "history/MinuteRow.h"
#include "history/NightStats.h"
#include "history/WhatIf.h"

namespace zaq {

// Where the archive lives: an SQLite file or a PostgreSQL server shared by several stations,
// each under its own name.
struct ArchivePlace {
    QString database;  // "sqlite" or "postgresql"
    QString path;      // the SQLite file
    QString url;       // postgresql://user:password@host:port/database
    QString station;

    bool operator==(const ArchivePlace&) const = default;
};

// A query's answer as the web page serves it: named columns and rows of values (numbers, texts,
// or null where there is none).
struct HistoryTable {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

// One connection to the archive, on the thread that made it: the schema brought up to date at
// opening, minutes and events written once whatever is offered twice, the nights kept.
class Archive {
  public:
    explicit Archive(ArchivePlace place);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens and brings the schema up to date. A file that is not an SQLite database, or a
    // corrupt one (checked when asked), is set aside under a new name and a new one started: said
    // in setAside(). False with error() when the archive cannot be used now.
    bool open(bool checkIntegrity = false);
    void close();
    bool isOpen() const;
    QString error() const { return error_; }
    QString setAside() const { return setAside_; }

    // The rows not yet there are written in one transaction; the number written, or empty on
    // failure (nothing written). The nights and summaries of the rows are brought up to date
    // unless deferred.
    std::optional<int> insertMinutes(const std::vector<MinuteRow>& rows, bool updateNights = true);
    bool insertEvents(const std::vector<EventRow>& events);
    bool updateNights(const std::set<QDate>& nights);

    struct Status {
        qint64 rows = 0;
        qint64 bytes = 0;
        std::optional<qint64> oldest;
        std::optional<qint64> newest;
    };
    std::optional<Status> status();
    std::vector<MinuteRow> minutes(qint64 from, qint64 to);
    // Only these values; the others stay unknown.
    std::vector<MinuteRow> minutes(qint64 from, qint64 to, const std::vector<MinuteValue>& values);
    std::vector<EventRow> events(qint64 from, qint64 to);
    std::vector<NightRow> nights(const QDate& from, const QDate& to);

    // The charted values of the range in at most `points` buckets of whole minutes, each with
    // its minutes counted and every value's mean, minimum and maximum: the database aggregates,
    // from the minutes, or for long ranges from its ten-minute and hourly summaries.
    std::optional<HistoryTable> series(qint64 from, qint64 to, int points);
    std::optional<HistoryTable> nightsTable(const QDate& from, const QDate& to);
    // The range's minutes replayed against the limits, night by night.
    std::optional<std::vector<WhatIfNight>> whatIf(qint64 from, qint64 to,
                                                   const ProposedLimits& limits);
    // The ten-minute and hourly summaries of the whole hours of the range, made again from its
    // minutes.
    bool updateSummaries(qint64 from, qint64 to);

    static constexpr int kSchemaVersion = 2;

  private:
    bool connect();
    bool migrate();
    bool fail(const QString& what, const QString& why);
    bool corrupt() const;
    void setAsideFile();
    bool writeNight(const NightRow& night);
    // The query's rows under the table's columns.
    std::optional<HistoryTable> answer(QSqlQuery& q, HistoryTable table);

    ArchivePlace place_;
    QString connection_;
    QSqlDatabase db_;
    QString error_;
    QString setAside_;
    int lastNativeError_ = 0;
};

// "postgresql://zaq:****@127.0.0.1:5432/zaq": the password never shown.
QString archiveName(const ArchivePlace& place);

}  // namespace zaq
