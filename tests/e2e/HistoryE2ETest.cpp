/*
 * Checks zaq's history archive end to end, once for an SQLite file and once for a PostgreSQL
 * server. The archive is seeded with one row three hours old; then the simulator and zaq run with
 * the web server and history on. The archive is made unwritable for a minute, then writable again.
 * The history, nights and what-if endpoints are queried, and zaq is killed with SIGKILL. Finally
 * every line of the monthly table file is compared with its archived minute, and the gap is
 * checked for ten-minute rows.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <csignal>
#include <set>

#include "Curl.h"
#include "E2eRun.h"
#include "history/Archive.h"
#include "settings/ConfigImage.h"
#include "settings/ConfigLayout.h"
#include "support/CaseName.h"
#include "support/PostgresServer.h"

namespace zaq::test {
namespace {

// The monthly table's text of a value, as its writer formats it.
QString tableText(const char* format, double value) {
    // For example, "%04.1f" with 12.5 gives "12.5", then "12,5".
    return QString::asprintf(format, value).replace('.', ',');
}

struct Backend {
    const char* name;
    // When true, the case runs against a PostgreSQL server started in the run's directory, and the
    // case is skipped if that server cannot start.
    bool postgres;
};

class HistoryE2ETest : public ::testing::TestWithParam<Backend> {};

// Three hours after the PC was last on, a run at the station's pace: the missing hours come from
// the station's datalogger as ten-minute rows; every minute the monthly table files is in the
// archive with the same values; a minute the archive takes nothing is said once and loses nothing;
// a kill -9 loses at most the minute being written.
TEST_P(HistoryE2ETest, TheArchiveHoldsWhatTheTablesHoldThroughAReadOnlyMinuteAndAKill) {
    E2eRun run;
    std::optional<PostgresServer> server;
    // The default place is an SQLite file in the run's directory, under the station name "obs".
    ArchivePlace place{"sqlite", run.dir() + "/zaq-historia.sqlite", "", "obs"};
    if (GetParam().postgres) {
        server.emplace(run.dir());
        if (!server->started()) {
            GTEST_SKIP() << "Debian's postgresql is not installed here: the run against a real "
                            "PostgreSQL server is skipped";
        }
        place = {"postgresql", "", server->url(), "obs"};
    }
    // Seconds since the epoch, three hours ago. This is the last minute the archive has before zaq
    // starts.
    const qint64 lastOn = QDateTime::currentSecsSinceEpoch() - 3 * 3600;
    {
        // The block ends the `Archive` before zaq opens the same place.
        Archive earlier(place);
        ASSERT_TRUE(earlier.open()) << earlier.error().toStdString();
        MinuteRow row;
        // Only the time is set; every other value keeps its default.
        row.t = lastOn;
        ASSERT_TRUE(earlier.insertMinutes({row}));
    }
    // Each call opens a fresh `Archive` and returns rows strictly after `lastOn` and up to a day
    // later, with the given span. Span 60 holds live minutes and 600 holds ten-minute rows. If the
    // archive cannot be opened, the result is empty.
    const auto rows = [&](int span) {
        Archive archive(place);
        std::vector<MinuteRow> found;
        for (const MinuteRow& row : archive.open() ? archive.minutes(lastOn + 1, lastOn + 86400)
                                                   : std::vector<MinuteRow>()) {
            if (row.span == span) {
                found.push_back(row);
            }
        }
        return found;
    };
    // A minute the archive takes nothing: PostgreSQL made read-only; the SQLite file locked by
    // another program (as root, a file's mode would not stop this one).
    QProcess locker;
    // The `ASSERT`s here return only from this lambda. The failure is recorded, but the test body
    // goes on.
    const auto unwritable = [&](bool on) {
        if (server) {
            ASSERT_TRUE(server->sql("postgres", QString("ALTER DATABASE historia SET "
                                                        "default_transaction_read_only = %1")
                                                    .arg(on ? "on" : "off")));
        } else if (on) {
            // The Python child holds an exclusive SQLite transaction until it reads a line on
            // standard input. It prints "locked" once the lock is held, and that output is what
            // `waitForReadyRead` waits for.
            locker.start("/usr/bin/python3",
                         {"-c",
                          "import sqlite3, sys\n"
                          "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                          "c.execute('BEGIN EXCLUSIVE')\n"
                          "print('locked', flush=True)\n"
                          "sys.stdin.readline()\n"
                          "c.execute('COMMIT')\n",
                          place.path});
            ASSERT_TRUE(locker.waitForReadyRead(10000)) << "python3's sqlite3 holds no lock";
        } else {
            // The newline releases the child, which commits and exits.
            locker.write("\n");
            ASSERT_TRUE(locker.waitForFinished(10000));
        }
    };

    run.startSimulator(false, "at 0s temperature 12.5\nat 0s cloud 20\nat 0s rain 0\n");
    run.writeConfiguration(false, 0, true, false, [](ConfigImage& image) {
        image.writeChar(cfglayout::kDataInterval, '1');
    });
    QFile ini(run.dir() + "/zaq.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // zaq.ini now exists, so `startZaq` keeps it and adds no Safety default. Web port 0 makes zaq
    // print its real port, which `portSaid` reads later.
    ini.write(
        QString("[Web]\nEnabled=true\nPort=0\n\n[History]\nDatabase=%1\nUrl=%2\nStation=obs\n")
            .arg(place.database, place.url)
            .toUtf8());
    ini.close();
    run.startZaq(run.ttyLink());

    // The wait lasts up to 100 s from zaq's start, for the first live minute.
    run.runFor(100000, [&] { return !rows(60).empty(); });
    ASSERT_EQ(rows(60).size(), 1u) << "the first minute";
    unwritable(true);
    // This is a full minute with the archive unwritable; the deadline is made relative by adding
    // `elapsed()`.
    run.runFor(run.elapsed() + 60000);
    const std::size_t duringReadOnly = rows(60).size();
    unwritable(false);
    // With the archive writable again, the run continues up to 80 s more, until at least three
    // live minutes exist.
    run.runFor(run.elapsed() + 80000, [&] { return rows(60).size() >= 3; });

    // The web page asks the archive: the minutes as JSON and CSV, the nights, "Simular limites".
    const Curl web(run.portSaid("Web: http://127.0.0.1:"));
    // Starting a minute before `lastOn` puts the seeded row inside the range.
    const QDateTime from = QDateTime::fromSecsSinceEpoch(lastOn - 60);
    // To a minute ahead: a minute written as the question leaves is asked for too.
    const QString range = from.toString("yyyy-MM-ddTHH:mm") + "&to=" +
                          QDateTime::currentDateTime().addSecs(120).toString("yyyy-MM-ddTHH:mm");
    const Answer chart = web.get("/api/v1/history?points=1000&from=" + range);
    ASSERT_EQ(chart.status, 200) << chart.body.toStdString();
    // The chart is asked for up to 1000 points, so each archived minute should be its own bucket.
    const QJsonArray buckets = chart.json()["rows"].toArray();
    Archive archive(place);
    ASSERT_TRUE(archive.open());
    std::set<qint64> archivedMinutes;
    for (const MinuteRow& row : archive.minutes(0, 4e9)) {
        // Rows are keyed by minute, so the seed, the ten-minute rows and the live minutes each
        // count once per distinct minute.
        archivedMinutes.insert(row.t / 60);
    }
    // At least 3 live minutes, 17 ten-minute rows and the seeded row: 21 in all.
    EXPECT_GE(archivedMinutes.size(), 3u + 17 + 1);
    EXPECT_EQ(buckets.size(), archivedMinutes.size()) << "a point for every archived minute";
    const Answer csv = web.get("/api/v1/history?format=csv&points=1000&from=" + range);
    EXPECT_EQ(csv.status, 200);
    EXPECT_TRUE(csv.body.startsWith("t,minutes,temperature_mean,temperature_min,"));
    // The CSV has one CRLF-terminated line per bucket plus the header.
    EXPECT_EQ(csv.body.count("\r\n"), buckets.size() + 1);
    EXPECT_EQ(web.get("/api/v1/nights?from=" + range).status, 200);
    const Answer whatIf = web.get("/api/v1/whatif?cloud=70&delay=0&from=" + range);
    EXPECT_EQ(whatIf.status, 200);
    EXPECT_EQ(whatIf.json()["columns"].toArray().size(), 4);
    // An out-of-range cloud value is refused with status 400 and a plain-text reason.
    const Answer bad = web.get("/api/v1/whatif?cloud=170");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(bad.body, "cloud=170 no es un numero de 0 a 100");
    // A non-negative result means zaq ended within 2 s of SIGKILL. The checks below read what was
    // collected and written before the kill.
    ASSERT_GE(run.signalZaq(SIGKILL, 2000), 0);

    EXPECT_EQ(duringReadOnly, 1u) << "nothing is written while the archive takes nothing";
    EXPECT_EQ(run.outputCountEndingWith("; los datos esperan"), 1) << "said once";
    EXPECT_EQ(run.outputCountEndingWith(" filas que esperaban"), 1) << "and its end";

    // Every line the monthly table holds has its minute in the archive, with its values.
    const std::vector<MinuteRow> minutes = rows(60);
    // This is the first zaq_*.txt file in the directory. If there is none, the name is empty and
    // the open below fails the test.
    QFile table(run.dir() + "/" + QDir(run.dir()).entryList({"zaq_*.txt"}).value(0));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromLatin1(table.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << "the header and two minutes";
    // Each table line after the header must have a live minute in the archive. At most the minute
    // being written at the kill may be missing from the table.
    EXPECT_GE(minutes.size(), static_cast<std::size_t>(lines.size() - 1))
        << "the kill lost no minute the table has";
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split('\t');
        // Fields 0 and 1 are the date and time in local time. Their epoch seconds must equal a
        // row's `t` exactly.
        const qint64 t =
            QDateTime(QDate::fromString(f[0], "dd/MM/yyyy"), QTime::fromString(f[1], "HH:mm:ss"))
                .toSecsSinceEpoch();
        const auto row = std::find_if(minutes.begin(), minutes.end(),
                                      [&](const MinuteRow& m) { return m.t == t; });
        ASSERT_NE(row, minutes.end()) << "no row for " << line.toStdString();
        using V = MinuteValue;
        // The archived values are reformatted in the table's own formats. The first two are
        // two-digit integers, and the rest use comma decimals through `tableText`.
        const QStringList archived{QString::asprintf("%02d", int((*row)[V::RainSensor])),
                                   QString::asprintf("%02d", int((*row)[V::Cloud])),
                                   tableText("%06.1f", (*row)[V::PressureSea]),
                                   tableText("%05.1f", (*row)[V::PressureStation]),
                                   tableText("%05.1f", (*row)[V::RainDay]),
                                   tableText("%05.1f", (*row)[V::RainTotal]),
                                   tableText("%04.1f", (*row)[V::SolarRadiation]),
                                   tableText("%05.2f", (*row)[V::SkyBrightness]),
                                   tableText("%04.1f", (*row)[V::Temperature]),
                                   tableText("%04.1f", (*row)[V::Humidity]),
                                   tableText("%04.1f", (*row)[V::DewPoint]),
                                   tableText("%04.1f", (*row)[V::ThermalWind]),
                                   tableText("%04.1f", (*row)[V::WindMean10]),
                                   tableText("%04.1f", (*row)[V::WindMax])};
        // These 14 values are compared with table fields 2 to 15, joined by tabs.
        EXPECT_EQ(archived.join('\t').toStdString(), f.mid(2, 14).join('\t').toStdString());
    }

    // The three hours the PC was off, from the station's datalogger.
    const std::vector<MinuteRow> tenMinutes = rows(600);
    std::printf("[ figures  ] %zu live minutes, %zu ten-minute rows from the datalogger\n",
                minutes.size(), tenMinutes.size());
    // The three hours before zaq started must come back as at least 17 ten-minute rows.
    EXPECT_GE(tenMinutes.size(), 17u);
    for (const MinuteRow& row : tenMinutes) {
        // Every ten-minute row lies before the first live minute.
        EXPECT_LT(row.t, minutes.front().t);
        EXPECT_GT(row[MinuteValue::Supply], 5);
    }
}

// The two cases are named through `caseName`, from the backend names.
INSTANTIATE_TEST_SUITE_P(Databases, HistoryE2ETest,
                         ::testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace zaq::test
