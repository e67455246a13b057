#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "history/Archive.h"
#include "history/HistoryImport.h"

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
        archive.updateNights(nights);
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

}  // namespace
