#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <set>

#include "history/Archive.h"
#include "history/HistoryImport.h"
#include "history/WhatIf.h"
#include "support/PostgresServer.h"

namespace {

using zaq::MinuteRow;
using V = zaq::MinuteValue;

const qint64 kYearStart = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
constexpr int kYearMinutes = 365 * 24 * 60;

MinuteRow syntheticMinute(int i) {
    MinuteRow row;
    row.t = kYearStart + qint64(i) * 60;
    for (int v = 0; v < zaq::kMinuteValues; ++v) {
        row.values[static_cast<std::size_t>(v)] = (i % 997) * 0.1 + v;
    }
    row[V::SunAltitude] = (i % 1440) < 480 ? -30 : 10;
    return row;
}

// A synthetic year in batches as the import writes them, then its nights and summaries.
bool fillYear(zaq::Archive& archive) {
    std::set<QDate> nights;
    std::vector<MinuteRow> batch;
    for (int i = 0; i < kYearMinutes; ++i) {
        batch.push_back(syntheticMinute(i));
        nights.insert(zaq::nightOf(batch.back().t));
        if (batch.size() == 5000 || i == kYearMinutes - 1) {
            archive.insertMinutes(batch, false);
            batch.clear();
        }
    }
    return archive.updateNights(nights) &&
           archive.updateSummaries(kYearStart, kYearStart + qint64(kYearMinutes) * 60);
}

// The live writer's way: one minute, its night, one transaction, the file opened and closed.
void BM_ArchiveOneLiveMinute(benchmark::State& state) {
    QTemporaryDir dir;
    const zaq::ArchivePlace place{"sqlite", dir.filePath("h.sqlite"), "", "obs"};
    int i = 0;
    for (auto _ : state) {
        zaq::Archive archive(place);
        archive.open();
        archive.insertMinutes({syntheticMinute(i++)});
    }
    state.counters["rows/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArchiveOneLiveMinute)->Unit(benchmark::kMillisecond)->Iterations(500);

// A year of minutes in batches as the import writes them, then its nights: the insert rate and
// the file a year makes.
void BM_ArchiveAYearOfMinutes(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        const zaq::ArchivePlace place{"sqlite", dir.filePath("h.sqlite"), "", "obs"};
        zaq::Archive archive(place);
        archive.open();
        fillYear(archive);
        archive.close();
        state.counters["MB/year"] = QFileInfo(place.path).size() / 1e6;
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kYearMinutes) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArchiveAYearOfMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twelve monthly tables of a minute a line, as the station PC files them, into a new archive.
void BM_ImportAYearOfMonthlyTables(benchmark::State& state) {
    QTemporaryDir dir;
    for (int month = 1; month <= 12; ++month) {
        QFile table(dir.filePath(QString::asprintf("zaq_%02d_2025.txt", month)));
        table.open(QIODevice::WriteOnly);
        table.write(
            "Dia\tHora\tLluv\tNubes\tBar\tBarAbs\tPluv\tPluv.Acu\tLuzD\tLuzN\tTemp\tHrel\t"
            "T.Roc\tVel.T\tVel.Med\tVel\tDir.M\tFuente\tRiesgo\tTIR\r\n");
        for (QDateTime at(QDate(2025, month, 1), QTime(0, 0, 5)); at.date().month() == month;
             at = at.addSecs(60)) {
            table.write(at.toString("dd/MM/yyyy\tHH:mm:ss").toLatin1() +
                        "\t00\t13\t1013,6\t940,1\t000,0\t245,0\t00,0\t18,39\t15,9\t84,5\t13,4\t"
                        "10,2\t08,4\t11,5\t215\t12,4\t0\t-3,3\r\n");
        }
    }
    for (auto _ : state) {
        zaq::Archive archive({"sqlite", dir.filePath("h.sqlite"), "", "obs"});
        archive.open();
        const auto summary =
            zaq::HistoryImport({archive, zaq::Site{40.4, -3.7, 1}, [](const QString&) {}, {}})
                .run({dir.path()});
        state.counters["rows"] = double(summary.read);
        archive.close();
        QFile::remove(dir.filePath("h.sqlite"));
    }
}
BENCHMARK(BM_ImportAYearOfMonthlyTables)->Unit(benchmark::kMillisecond)->Iterations(1);

// A year of minutes in each kind of archive, made once: SQLite in a file, and a PostgreSQL server
// of the benchmark's own where Debian's postgresql is installed.
struct YearArchive {
    QTemporaryDir dir;
    std::optional<zaq::test::PostgresServer> server;
    zaq::ArchivePlace place;
    bool ready = false;

    explicit YearArchive(bool postgres) {
        place = {"sqlite", dir.filePath("h.sqlite"), "", "obs"};
        if (postgres) {
            server.emplace(dir.path());
            if (!server->started()) {
                return;
            }
            place = {"postgresql", "", server->url(), "obs"};
        }
        zaq::Archive archive(place);
        if (!archive.open()) {
            return;
        }
        // An archive a year old has long been vacuumed: the questions do not pay for the fill.
        ready = fillYear(archive) && (!server || server->sql("historia", "VACUUM ANALYZE"));
    }
};

YearArchive& yearArchive(bool postgres) {
    static YearArchive sqlite(false);
    static YearArchive pg(true);
    return postgres ? pg : sqlite;
}

// The web page's questions, as its reader asks them: a connection opened for each.
template <typename Question>
void askTheYear(benchmark::State& state, Question question) {
    YearArchive& year = yearArchive(state.range(0) == 1);
    if (!year.ready) {
        state.SkipWithError("no PostgreSQL server here");
        return;
    }
    for (auto _ : state) {
        zaq::Archive archive(year.place);
        archive.open();
        benchmark::DoNotOptimize(question(archive));
    }
}

const qint64 kYearEnd = kYearStart + qint64(kYearMinutes) * 60;

void BM_YearChartOf1000Points(benchmark::State& state) {
    askTheYear(state, [](zaq::Archive& a) { return a.series(kYearStart, kYearEnd, 1000); });
}
void BM_MonthChart(benchmark::State& state) {
    askTheYear(state,
               [](zaq::Archive& a) { return a.series(kYearEnd - 30 * 86400, kYearEnd, 1000); });
}
void BM_NightsOfAYear(benchmark::State& state) {
    askTheYear(state, [](zaq::Archive& a) {
        return a.nightsTable(QDate(2025, 1, 1), QDate(2025, 12, 31));
    });
}
void BM_WhatIfOfAYear(benchmark::State& state) {
    askTheYear(state, [](zaq::Archive& a) {
        return a.whatIf(kYearStart, kYearEnd, {70, 30, 40, 18.5, 10});
    });
}
// 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_YearChartOf1000Points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NightsOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WhatIfOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
