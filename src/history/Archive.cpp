/*
 * Stores a station's minute readings, events and nightly summaries in SQLite or PostgreSQL through
 * Qt SQL, and reads them back for tables and charts. open() connects and brings the schema up to
 * kSchemaVersion. If the SQLite file is damaged, it sets the file aside and starts a fresh one.
 * Every later call uses the db_ connection it leaves open. insertMinutes writes rows in multi-row
 * statements and, when asked, refreshes in the same transaction the nights the rows touch and the
 * ten-minute and hourly summaries. Long-range reads pick the coarsest summary table that fits the
 * requested points. Failures leave their text in error_.
 */
#include "history/Archive.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <tuple>

namespace zaq {
namespace {

// Each Archive takes the next number for its connection name. Qt SQL looks up connections by name
// across the whole process, so two archives must not share one. The atomic add keeps the names
// distinct across threads.
QAtomicInt connections;

// SQLite's result codes for a damaged file and for a file that is not a database. corrupt()
// compares the last native error with them.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// What the long-range charts draw.
const std::vector<MinuteValue> kChartValues = {
    MinuteValue::Temperature,    MinuteValue::Humidity, MinuteValue::DewPoint,
    MinuteValue::PressureSea,    MinuteValue::Cloud,    MinuteValue::RainSensor,
    MinuteValue::WindMean10,     MinuteValue::WindMax,  MinuteValue::SkyBrightness,
    MinuteValue::SolarRadiation, MinuteValue::RainDay};

// The summaries of the charted values: each value's sum, count, minimum and maximum.
QString summaryColumnsSql() {
    // Each charted column becomes four: c_sum, c_n, c_min and c_max. A mean over any span is then
    // SUM(c_sum) / SUM(c_n), not a mean of means.
    QString sql =
        QStringLiteral("station TEXT NOT NULL, t BIGINT NOT NULL, minutes INTEGER NOT NULL");
    for (const MinuteValue v : kChartValues) {
        sql += QStringLiteral(
                   ", %1_sum DOUBLE PRECISION, %1_n INTEGER, %1_min DOUBLE PRECISION, "
                   "%1_max DOUBLE PRECISION")
                   .arg(QLatin1String(kMinuteColumns[static_cast<std::size_t>(v)]));
    }
    return sql + QStringLiteral(", PRIMARY KEY (station, t)");
}

// A summary's rows made from the finer table's: from the minutes, or the hours from the tens.
QString summarySql(const QString& table, const QString& from, int seconds, bool ofMinutes,
                   const QString& where) {
    // The minutes column counts the minutes behind each summary row. When summarising raw minutes
    // it is COUNT(*). When building hours from tens it is the sum of the tens' counts.
    QString names = QStringLiteral("station, t, minutes");
    // t is floored to the start of its bucket. With 600 seconds, t = 4000 becomes 3600.
    QString select =
        QStringLiteral("station, (t / %1) * %1, %2")
            .arg(seconds)
            .arg(ofMinutes ? QStringLiteral("COUNT(*)") : QStringLiteral("SUM(minutes)"));
    QString update = QStringLiteral("minutes = excluded.minutes");
    for (const MinuteValue v : kChartValues) {
        const QLatin1String c(kMinuteColumns[static_cast<std::size_t>(v)]);
        for (const char* part : {"_sum", "_n", "_min", "_max"}) {
            names += QStringLiteral(", ") + c + QLatin1String(part);
            update += QStringLiteral(", %1%2 = excluded.%1%2").arg(c, QLatin1String(part));
        }
        // From raw minutes, each column is summed, counted and given its extremes. From the tens,
        // the partial sums and counts are added and the extremes are taken of extremes. An hour
        // then holds what its sixty minutes would give.
        select += ofMinutes
                      ? QStringLiteral(", SUM(%1), COUNT(%1), MIN(%1), MAX(%1)").arg(c)
                      : QStringLiteral(", SUM(%1_sum), SUM(%1_n), MIN(%1_min), MAX(%1_max)").arg(c);
    }
    // The upsert rewrites a bucket whole. Rerunning it over a range that gained minutes refreshes
    // those summaries rather than failing on the key.
    return QStringLiteral(
               "INSERT INTO %1 (%2) SELECT %3 FROM %4 %5 GROUP BY station, t / %6 "
               "ON CONFLICT (station, t) DO UPDATE SET %7")
        .arg(table, names, select, from, where)
        .arg(seconds)
        .arg(update);
}

// Each schema version's statements, applied in order to an archive of an older one.
struct Migration {
    int version;
    std::vector<QString> statements;
};

// Gives one nullable column per entry of kMinuteColumns. Each is led by a comma so it can follow
// the key columns.
QString minuteColumnsSql() {
    QString sql;
    for (const char* column : kMinuteColumns) {
        sql += QStringLiteral(", %1 DOUBLE PRECISION").arg(QLatin1String(column));
    }
    return sql;
}

// SQLite keeps the minutes in their key's own tree, without a second one for the key.
std::vector<Migration> migrations(bool sqlite) {
    const QString rowid = sqlite ? QStringLiteral(" WITHOUT ROWID") : QString();
    // migrate() skips every step whose version is at or below the stored one, so the versions must
    // rise through this list. Version 2 fills its new tables from every stored row.
    return {
        {1,
         {QStringLiteral("CREATE TABLE minutes (station TEXT NOT NULL, t BIGINT NOT NULL, "
                         "span INTEGER NOT NULL") +
              minuteColumnsSql() + QStringLiteral(", PRIMARY KEY (station, t))") + rowid,
          QStringLiteral("CREATE TABLE events (station TEXT NOT NULL, t BIGINT NOT NULL, "
                         "key TEXT NOT NULL, text TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX events_by_time ON events (station, t)"),
          QStringLiteral("CREATE TABLE nights (station TEXT NOT NULL, night TEXT NOT NULL, "
                         "dark_hours DOUBLE PRECISION, safe_hours DOUBLE PRECISION, "
                         "open_hours DOUBLE PRECISION, mean_cloud DOUBLE PRECISION, "
                         "best_sky DOUBLE PRECISION, median_sky DOUBLE PRECISION, "
                         "rain_mm DOUBLE PRECISION, PRIMARY KEY (station, night))")}},
        // Long ranges are charted from ten-minute and hourly summaries, made from what is there.
        {2,
         {QStringLiteral("CREATE TABLE tens (%1)").arg(summaryColumnsSql()) + rowid,
          QStringLiteral("CREATE TABLE hours (%1)").arg(summaryColumnsSql()) + rowid,
          summarySql(QStringLiteral("tens"), QStringLiteral("minutes"), 600, true,
                     QStringLiteral("WHERE 1 = 1")),
          summarySql(QStringLiteral("hours"), QStringLiteral("tens"), 3600, false,
                     QStringLiteral("WHERE 1 = 1"))}},
    };
}

// NaN stands for an unknown value in memory and is written as a typed NULL. number() turns NULL
// back into kUnknown, so a value makes the round trip.
QVariant value(double v) {
    return std::isnan(v) ? QVariant(QMetaType::fromType<double>()) : QVariant(v);
}

double number(const QVariant& v) {
    return v.isNull() ? kUnknown : v.toDouble();
}

// Many rows a statement: a server answers once for them all.
constexpr std::size_t kRowsPerInsert = 50;

// The values some row knows: one unknown in every row stays NULL without being sent, as most
// of a monthly table's are.
std::vector<std::size_t> knownValues(const std::vector<MinuteRow>& rows) {
    // A column is sent only if at least one row has a number in it. When none do, each row carries
    // just station, t and span.
    std::vector<std::size_t> known;
    for (std::size_t v = 0; v < kMinuteColumns.size(); ++v) {
        if (std::any_of(rows.begin(), rows.end(),
                        [v](const MinuteRow& row) { return !std::isnan(row.values[v]); })) {
            known.push_back(v);
        }
    }
    return known;
}

// Builds one VALUES group per row, with placeholders in the same column order the binding loop
// uses. DO NOTHING leaves an existing row with the same key as it is, and that row is not counted
// as written.
QString insertMinuteSql(std::size_t rows, const std::vector<std::size_t>& known) {
    QString names = QStringLiteral("station, t, span");
    QString marks = QStringLiteral("?, ?, ?");
    for (const std::size_t v : known) {
        names += QStringLiteral(", ") + QLatin1String(kMinuteColumns[v]);
        marks += QStringLiteral(", ?");
    }
    QStringList values;
    for (std::size_t i = 0; i < rows; ++i) {
        values << u'(' + marks + u')';
    }
    return QStringLiteral("INSERT INTO minutes (%1) VALUES %2 ON CONFLICT (station, t) DO NOTHING")
        .arg(names, values.join(QStringLiteral(", ")));
}

// Above any span a row has: a minute, five, or the datalogger's ten.
constexpr qint64 kSpanLimit = 4096;

// One list serves as both nightsTable's header and its SELECT, so column i of the table is value i
// of each row.
const char* const kNightColumns[] = {"night",      "dark_hours", "safe_hours", "open_hours",
                                     "mean_cloud", "best_sky",   "median_sky", "rain_mm"};

}  // namespace

// A PostgreSQL archive is named by its URL with the password replaced by asterisks, so the name
// can go into messages. Other archives are named by their path.
QString archiveName(const ArchivePlace& place) {
    if (place.database != QLatin1String("postgresql")) {
        return place.path;
    }
    QUrl url(place.url);
    if (!url.password().isEmpty()) {
        url.setPassword(QStringLiteral("****"));
    }
    return url.toString();
}

Archive::Archive(ArchivePlace place)
    : place_(std::move(place)),
      connection_(QStringLiteral("zaq-archive-%1").arg(connections.fetchAndAddRelaxed(1))) {}

// close() also removes the named connection from Qt's registry.
Archive::~Archive() {
    close();
}

bool Archive::isOpen() const {
    return db_.isValid() && db_.isOpen();
}

// db_ is reset before removeDatabase, because Qt warns and keeps a connection while a handle to it
// is still alive.
void Archive::close() {
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }
}

// Returns false so callers can end with return fail(...). what alone is stored when there is no
// reason to add.
bool Archive::fail(const QString& what, const QString& why) {
    // A server's reason may span lines: the messages list takes one.
    error_ = why.isEmpty() ? what : what + QStringLiteral(": ") + why.simplified();
    return false;
}

// A failed connect or migrate is retried once, after setting the file aside, but only when the
// native error marks the SQLite file as damaged. Any other failure closes the connection and
// returns false with error_ set. setAside_ is cleared first, so afterwards it names only a file
// moved by this call.
bool Archive::open(bool checkIntegrity) {
    setAside_.clear();
    if (isOpen()) {
        return true;
    }
    if (!connect() || !migrate()) {
        if (!corrupt()) {
            close();
            return false;
        }
        setAsideFile();
        if (!connect() || !migrate()) {
            close();
            return false;
        }
    }
    // quick_check answers a single row "ok" for a sound file. Anything else, including a failed
    // query, moves the file aside and opens a new empty archive in its place.
    if (checkIntegrity && place_.database == QLatin1String("sqlite")) {
        QSqlQuery check(db_);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
            check.value(0).toString() != QLatin1String("ok")) {
            setAsideFile();
            return connect() && migrate();
        }
    }
    return true;
}

bool Archive::connect() {
    // Closing first frees the connection name so it can be added again.
    close();
    const bool sqlite = place_.database == QLatin1String("sqlite");
    if (!sqlite && place_.database != QLatin1String("postgresql")) {
        return fail(QStringLiteral("base de datos desconocida \"%1\" (sqlite o postgresql)")
                        .arg(place_.database),
                    QString());
    }
    db_ = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                    connection_);
    // addDatabase gives an invalid handle when the Qt driver for that database is not installed.
    if (!db_.isValid()) {
        return fail(QStringLiteral("falta el controlador Qt SQL de %1").arg(place_.database),
                    QString());
    }
    if (sqlite) {
        db_.setDatabaseName(place_.path);
        // Waits up to two seconds for a lock held by another connection before giving up.
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    } else {
        const QUrl url(place_.url);
        db_.setHostName(url.host());
        // Port 5432 is used when the URL names none. The database name is the URL path without its
        // leading slash, so a path "/zaq" opens "zaq".
        db_.setPort(url.port(5432));
        db_.setUserName(url.userName());
        db_.setPassword(url.password());
        db_.setDatabaseName(url.path().mid(1));
        db_.setConnectOptions(QStringLiteral("connect_timeout=5"));
    }
    if (!db_.open()) {
        // Kept so that corrupt() can decide whether open() may set the file aside.
        lastNativeError_ = db_.lastError().nativeErrorCode().toInt();
        return fail(QStringLiteral("no se abre"), db_.lastError().text());
    }
    if (sqlite) {
        // A crash loses at most the transaction being written; readers never wait on it.
        QSqlQuery(db_).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QSqlQuery(db_).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    return true;
}

// Only SQLite files are ever treated as damaged. A PostgreSQL failure never leads to a set-aside.
bool Archive::corrupt() const {
    return place_.database == QLatin1String("sqlite") &&
           (lastNativeError_ == kSqliteCorrupt || lastNativeError_ == kSqliteNotADatabase);
}

void Archive::setAsideFile() {
    close();
    // The damaged file keeps its data under its own name plus a suffix with the local time of the
    // move.
    const QString aside = place_.path + QStringLiteral(".danado-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(place_.path, aside);
    // The old -wal and -shm files are removed so the fresh database does not start from them.
    QFile::remove(place_.path + QStringLiteral("-wal"));
    QFile::remove(place_.path + QStringLiteral("-shm"));
    setAside_ = aside;
    // Cleared so corrupt() does not report the old error again after the retry.
    lastNativeError_ = 0;
}

bool Archive::migrate() {
    QSqlQuery q(db_);
    // Records the native code as connect() does, so a damaged file found while reading the schema
    // also leads to a set-aside.
    const auto failed = [&](const QString& what) {
        lastNativeError_ = q.lastError().nativeErrorCode().toInt();
        return fail(what, q.lastError().text());
    };
    // Read first: an archive made read-only for a while still opens, and says so at writing.
    int current = 0;
    // An empty schema_version makes MAX return NULL, which reads as 0. If the table cannot be read
    // at all, it is created, and a fresh file starts here at version 0.
    if (q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && q.next()) {
        current = q.value(0).toInt();
    } else if (!q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"))) {
        return failed(QStringLiteral("no se lee su version"));
    }
    // An archive from a newer schema is refused rather than written with older statements.
    if (current > kSchemaVersion) {
        return fail(QStringLiteral("es de una version mas nueva de ZAQ (esquema %1)").arg(current),
                    QString());
    }
    for (const Migration& step : migrations(place_.database == QLatin1String("sqlite"))) {
        if (step.version <= current) {
            continue;
        }
        // Each step commits together with its version row. A failed statement rolls the step back,
        // so the next open starts again from the same version.
        db_.transaction();
        for (const QString& statement : step.statements) {
            if (!q.exec(statement)) {
                db_.rollback();
                return failed(QStringLiteral("no se actualiza su esquema"));
            }
        }
        q.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        q.addBindValue(step.version);
        if (!q.exec() || !db_.commit()) {
            db_.rollback();
            return failed(QStringLiteral("no se actualiza su esquema"));
        }
    }
    return true;
}

// Returns the count of new rows. On any failure it returns nullopt with error_ set, and the
// transaction writes nothing.
std::optional<int> Archive::insertMinutes(const std::vector<MinuteRow>& rows, bool nights) {
    if (!db_.transaction()) {
        fail(QStringLiteral("no se escribe"), db_.lastError().text());
        return std::nullopt;
    }
    const std::vector<std::size_t> known = knownValues(rows);
    QSqlQuery full(db_);
    // The 50-row statement is prepared once and reused for every full batch. A shorter last batch
    // gets its own statement. For example, 120 rows run as two batches of 50 through full and one
    // of 20 through tail.
    if (rows.size() >= kRowsPerInsert) {
        full.prepare(insertMinuteSql(kRowsPerInsert, known));
    }
    int written = 0;
    std::set<QDate> touched;
    for (std::size_t from = 0; from < rows.size(); from += kRowsPerInsert) {
        const std::size_t count = std::min(kRowsPerInsert, rows.size() - from);
        QSqlQuery tail(db_);
        QSqlQuery& q = count == kRowsPerInsert ? full : tail;
        if (count != kRowsPerInsert) {
            tail.prepare(insertMinuteSql(count, known));
        }
        for (std::size_t i = from; i < from + count; ++i) {
            const MinuteRow& row = rows[i];
            q.addBindValue(place_.station);
            q.addBindValue(row.t);
            q.addBindValue(row.span);
            for (const std::size_t v : known) {
                q.addBindValue(value(row.values[v]));
            }
            // The nights of the written minutes are collected so each is recomputed once, however
            // many of its minutes arrived.
            if (nights) {
                touched.insert(nightOf(row.t));
            }
        }
        if (!q.exec()) {
            fail(QStringLiteral("no se escribe"), q.lastError().text());
            db_.rollback();
            return std::nullopt;
        }
        // numRowsAffected is -1 when the driver cannot tell, which is counted here as 0.
        written += std::max(0, q.numRowsAffected());
    }
    const auto [oldest, newest] = std::minmax_element(
        rows.begin(), rows.end(), [](const MinuteRow& a, const MinuteRow& b) { return a.t < b.t; });
    // The empty check comes before oldest and newest are used, since on empty input both are end
    // iterators. The summaries are rebuilt over [oldest, newest + 1), and updateSummaries widens
    // that to whole hours.
    if ((nights && !rows.empty() &&
         (!updateNights(touched) || !updateSummaries(oldest->t, newest->t + 1))) ||
        !db_.commit()) {
        fail(QStringLiteral("no se escribe"), db_.lastError().text());
        db_.rollback();
        return std::nullopt;
    }
    return written;
}

// The events are written all together or not at all: the first failure rolls back the ones already
// inserted in this call.
bool Archive::insertEvents(const std::vector<EventRow>& events) {
    if (!db_.transaction()) {
        return fail(QStringLiteral("no se escribe"), db_.lastError().text());
    }
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("INSERT INTO events (station, t, key, text) VALUES (?, ?, ?, ?)"));
    for (const EventRow& e : events) {
        q.addBindValue(place_.station);
        q.addBindValue(e.t);
        q.addBindValue(e.key);
        q.addBindValue(e.text);
        if (!q.exec()) {
            fail(QStringLiteral("no se escribe"), q.lastError().text());
            db_.rollback();
            return false;
        }
    }
    if (!db_.commit()) {
        db_.rollback();
        return fail(QStringLiteral("no se escribe"), db_.lastError().text());
    }
    return true;
}

// Each touched night is recomputed from all its stored minutes between nightStart and nightEnd, so
// minutes from an earlier import count too. The first failure stops the loop, so the caller can
// roll back.
bool Archive::updateNights(const std::set<QDate>& nights) {
    for (const QDate& night : nights) {
        if (!writeNight(
                nightStats(night, minutes(nightStart(night), nightEnd(night), kNightValues)))) {
            return false;
        }
    }
    return true;
}

// Upserts on (station, night), so recomputing a night replaces its earlier figures.
bool Archive::writeNight(const NightRow& n) {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral(
        "INSERT INTO nights (station, night, dark_hours, safe_hours, open_hours, mean_cloud, "
        "best_sky, median_sky, rain_mm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (station, night) DO UPDATE SET dark_hours = excluded.dark_hours, "
        "safe_hours = excluded.safe_hours, open_hours = excluded.open_hours, "
        "mean_cloud = excluded.mean_cloud, best_sky = excluded.best_sky, "
        "median_sky = excluded.median_sky, rain_mm = excluded.rain_mm"));
    for (const QVariant& v :
         {QVariant(place_.station), QVariant(n.night.toString(Qt::ISODate)), value(n.darkHours),
          value(n.safeHours), value(n.openHours), value(n.meanCloud), value(n.bestSky),
          value(n.medianSky), value(n.rainMm)}) {
        q.addBindValue(v);
    }
    return q.exec() || fail(QStringLiteral("no se escriben las noches"), q.lastError().text());
}

// With no rows for the station, COUNT is 0 and MIN is NULL, so oldest and newest keep their
// defaults. SQLite's size adds the WAL file to the main file. For PostgreSQL, a failed size query
// leaves bytes at its default.
std::optional<Archive::Status> Archive::status() {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT COUNT(*), MIN(t), MAX(t) FROM minutes WHERE station = ?"));
    q.addBindValue(place_.station);
    if (!q.exec() || !q.next()) {
        fail(QStringLiteral("no se lee"), q.lastError().text());
        return std::nullopt;
    }
    Status s;
    s.rows = q.value(0).toLongLong();
    if (!q.value(1).isNull()) {
        s.oldest = q.value(1).toLongLong();
        s.newest = q.value(2).toLongLong();
    }
    if (place_.database == QLatin1String("sqlite")) {
        s.bytes =
            QFileInfo(place_.path).size() + QFileInfo(place_.path + QStringLiteral("-wal")).size();
    } else if (q.exec(QStringLiteral("SELECT pg_database_size(current_database())")) && q.next()) {
        s.bytes = q.value(0).toLongLong();
    }
    return s;
}

// Asks for every value, in the enum's order.
std::vector<MinuteRow> Archive::minutes(qint64 from, qint64 to) {
    std::vector<MinuteValue> all;
    for (int i = 0; i < kMinuteValues; ++i) {
        all.push_back(static_cast<MinuteValue>(i));
    }
    return minutes(from, to, all);
}

// Only the requested values are selected. Result column i + 2 fills values[i], after t and span,
// and the other values stay as a new MinuteRow holds them. A failed query returns no rows and sets
// error_.
std::vector<MinuteRow> Archive::minutes(qint64 from, qint64 to,
                                        const std::vector<MinuteValue>& values) {
    QString columns = QStringLiteral("t, span");
    for (const MinuteValue v : values) {
        columns +=
            QStringLiteral(", ") + QLatin1String(kMinuteColumns[static_cast<std::size_t>(v)]);
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM minutes WHERE station = ? AND t >= ? AND t < ? "
                             "ORDER BY t")
                  .arg(columns));
    q.addBindValue(place_.station);
    q.addBindValue(from);
    q.addBindValue(to);
    std::vector<MinuteRow> rows;
    if (!q.exec()) {
        fail(QStringLiteral("no se lee"), q.lastError().text());
        return rows;
    }
    while (q.next()) {
        MinuteRow row;
        row.t = q.value(0).toLongLong();
        row.span = q.value(1).toInt();
        for (std::size_t i = 0; i < values.size(); ++i) {
            row[values[i]] = number(q.value(static_cast<int>(i) + 2));
        }
        rows.push_back(row);
    }
    return rows;
}

// A failed query gives an empty list and leaves error_ unchanged.
std::vector<EventRow> Archive::events(qint64 from, qint64 to) {
    QSqlQuery q(db_);
    q.prepare(
        QStringLiteral("SELECT t, key, text FROM events WHERE station = ? AND t >= ? AND "
                       "t < ? ORDER BY t"));
    q.addBindValue(place_.station);
    q.addBindValue(from);
    q.addBindValue(to);
    std::vector<EventRow> rows;
    if (q.exec()) {
        while (q.next()) {
            rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
        }
    }
    return rows;
}

// Reads as many columns per row as the table names, so the SELECT must list them in the same
// order.
std::optional<HistoryTable> Archive::answer(QSqlQuery& q, HistoryTable table) {
    if (!q.exec()) {
        fail(QStringLiteral("no se lee"), q.lastError().text());
        return std::nullopt;
    }
    while (q.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < table.columns.size(); ++i) {
            row.push_back(q.value(i));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::optional<HistoryTable> Archive::series(qint64 from, qint64 to, int points) {
    // The seconds each point must cover, rounded up and never below a minute. A points value of 0
    // or less divides by 1. For example, a year (31536000 s) in 1000 points gives a span of 31536
    // s.
    const qint64 span = std::max<qint64>(60, (to - from + points - 1) / std::max(points, 1));
    // The coarsest table whose rows fit whole in a bucket: a year reads 8760 hours, not 525600
    // minutes.
    const qint64 level = span >= 3600 ? 3600 : span >= 600 ? 600 : 60;
    // The bucket is the span rounded up to whole rows of the chosen table. In the example, level
    // 3600 gives a bucket of 32400 s, which is nine hours.
    const qint64 bucket = (span + level - 1) / level * level;
    // from is floored to the table's level so the buckets start on a row boundary. Grouping counts
    // from there with (t - first) / bucket.
    const qint64 first = from / level * level;
    HistoryTable table;
    table.columns << QStringLiteral("t") << QStringLiteral("minutes");
    // Raw minutes use plain AVG, MIN and MAX. The summaries divide their sums by their counts, and
    // NULLIF turns a bucket with no known value into NULL rather than a division by zero.
    QString select =
        level == 60 ? QStringLiteral("MIN(t), COUNT(*)") : QStringLiteral("MIN(t), SUM(minutes)");
    for (const MinuteValue v : kChartValues) {
        const QLatin1String c(kMinuteColumns[static_cast<std::size_t>(v)]);
        select += level == 60 ? QStringLiteral(", AVG(%1), MIN(%1), MAX(%1)").arg(c)
                              : QStringLiteral(
                                    ", SUM(%1_sum) / NULLIF(SUM(%1_n), 0), MIN(%1_min), "
                                    "MAX(%1_max)")
                                    .arg(c);
        table.columns << c + QStringLiteral("_mean") << c + QStringLiteral("_min")
                      << c + QStringLiteral("_max");
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE station = ? AND t >= ? AND t < ? "
                             "GROUP BY (t - %3) / %4 ORDER BY 1")
                  .arg(select, level == 3600  ? QStringLiteral("hours")
                               : level == 600 ? QStringLiteral("tens")
                                              : QStringLiteral("minutes"))
                  .arg(first)
                  .arg(bucket));
    q.addBindValue(place_.station);
    q.addBindValue(first);
    q.addBindValue(to);
    return answer(q, std::move(table));
}

bool Archive::updateSummaries(qint64 from, qint64 to) {
    // Widened to whole hours so each hour is summarised from its complete set of tens. For
    // example, from 4000 to 7300 becomes 3600 to 10800. Tens are rebuilt before hours because the
    // hours read the tens.
    const qint64 first = from / 3600 * 3600;
    const qint64 last = (to + 3599) / 3600 * 3600;
    const QString where =
        QStringLiteral("WHERE station = ? AND t >= %1 AND t < %2").arg(first).arg(last);
    for (const auto& [table, finer, seconds] :
         {std::tuple{"tens", "minutes", 600}, std::tuple{"hours", "tens", 3600}}) {
        QSqlQuery q(db_);
        q.prepare(
            summarySql(QLatin1String(table), QLatin1String(finer), seconds, seconds == 600, where));
        q.addBindValue(place_.station);
        if (!q.exec()) {
            return fail(QStringLiteral("no se resumen las horas"), q.lastError().text());
        }
    }
    return true;
}

std::optional<std::vector<WhatIfNight>> Archive::whatIf(qint64 from, qint64 to,
                                                        const ProposedLimits& limits) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Each minute in one number, its time, span and three judgements: a server sends a year's
    // minutes as text, and each value read costs the client as much as the server.
    q.prepare(QStringLiteral("SELECT (t * %3 + CASE WHEN span < %3 THEN span ELSE %3 - 1 END) * 8 "
                             "+ CASE WHEN %1 THEN 1 ELSE 0 END + CASE "
                             "WHEN sun_altitude < %2 THEN 2 ELSE 0 END + CASE WHEN "
                             "safe_unattended > 0 THEN 4 ELSE 0 END FROM minutes WHERE station = "
                             "? AND t >= ? AND t < ?")
                  .arg(permittedSql(limits))
                  .arg(kAstronomicalNight)
                  .arg(kSpanLimit));
    // In the packed number, each row's t is multiplied by kSpanLimit and its span is capped at
    // kSpanLimit - 1, so the span never spills into the time. The sum is then multiplied by 8 to
    // leave three flag bits.
    q.addBindValue(place_.station);
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec()) {
        fail(QStringLiteral("no se lee"), q.lastError().text());
        return std::nullopt;
    }
    std::vector<qint64> packed;
    while (q.next()) {
        packed.push_back(q.value(0).toLongLong());
    }
    // Put in time order here, the time being the number's highest part: a server told to
    // order a year sorts it or walks its index, and either costs more than the whole answer.
    if (!std::is_sorted(packed.begin(), packed.end())) {
        std::sort(packed.begin(), packed.end());
    }
    std::vector<WhatIfMinute> minutes;
    minutes.reserve(packed.size());
    // A row with t = 100, span 1 and no flags arrives as (100 × 4096 + 1) × 8 = 3276808. Here p /
    // 8 = 409601 splits into t 100 and span 1. Bits 1, 2 and 4 are the permitted test,
    // sun_altitude below kAstronomicalNight, and safe_unattended.
    for (const qint64 p : packed) {
        const qint64 timeAndSpan = p / 8;
        minutes.push_back({timeAndSpan / kSpanLimit, static_cast<int>(timeAndSpan % kSpanLimit),
                           (p & 1) != 0, (p & 2) != 0, (p & 4) != 0});
    }
    return zaq::whatIf(minutes, limits.reopenDelayMinutes);
}

// Nights are stored as ISO text, which sorts like dates, and both ends of the range are included.
std::optional<HistoryTable> Archive::nightsTable(const QDate& from, const QDate& to) {
    HistoryTable table;
    for (const char* column : kNightColumns) {
        table.columns << QLatin1String(column);
    }
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT %1 FROM nights WHERE station = ? AND night >= ? AND "
                             "night <= ? ORDER BY night")
                  .arg(table.columns.join(QStringLiteral(", "))));
    q.addBindValue(place_.station);
    q.addBindValue(from.toString(Qt::ISODate));
    q.addBindValue(to.toString(Qt::ISODate));
    return answer(q, std::move(table));
}

// NULL figures come back as kUnknown, and a failed query gives an empty list without setting
// error_.
std::vector<NightRow> Archive::nights(const QDate& from, const QDate& to) {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral(
        "SELECT night, dark_hours, safe_hours, open_hours, mean_cloud, best_sky, median_sky, "
        "rain_mm FROM nights WHERE station = ? AND night >= ? AND night <= ? ORDER BY night"));
    q.addBindValue(place_.station);
    q.addBindValue(from.toString(Qt::ISODate));
    q.addBindValue(to.toString(Qt::ISODate));
    std::vector<NightRow> rows;
    if (q.exec()) {
        while (q.next()) {
            rows.push_back({QDate::fromString(q.value(0).toString(), Qt::ISODate),
                            number(q.value(1)), number(q.value(2)), number(q.value(3)),
                            number(q.value(4)), number(q.value(5)), number(q.value(6)),
                            number(q.value(7))});
        }
    }
    return rows;
}

}  // namespace zaq
