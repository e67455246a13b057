#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "history/Archive.h"
#include "history/HistorySpool.h"
#include "history/HistoryWriter.h"

namespace zaq::test {
namespace {

using V = MinuteValue;

MinuteRow minute(qint64 t, double sunAltitude) {
    MinuteRow row;
    row.t = t;
    row[V::Temperature] = 10;
    row[V::SunAltitude] = sunAltitude;
    return row;
}

struct Fixture {
    QTemporaryDir dir;
    ArchivePlace place{"sqlite", dir.filePath("historia.sqlite"), "", "obs"};
};

// One night: 3 hours of astronomical night after an hour of twilight; safe for the first two,
// the roof open for the first, cloud 10 % then 40 %, the sky darkest at 21.2, 3 mm of rain in
// the last hour and the rain gauge's reset at a new rain day counting none.
TEST(ArchiveTest, MinutesAreWrittenOnceAndTheirNightsKept) {
    Fixture f;
    Archive archive(f.place);
    ASSERT_TRUE(archive.open(true)) << archive.error().toStdString();
    const QDate night(2026, 1, 10);
    const qint64 dusk = QDateTime(night, QTime(18, 0)).toSecsSinceEpoch();
    std::vector<MinuteRow> rows;
    for (int m = 0; m < 240; ++m) {
        MinuteRow row = minute(dusk + m * 60, m < 60 ? -10 : -25);
        const int darkMinute = m - 60;
        row[V::SafeUnattended] = darkMinute < 120 ? 1 : 0;
        row[V::RoofOpen] = darkMinute < 60 ? 1 : 0;
        row[V::Cloud] = darkMinute < 90 ? 10 : 40;
        row[V::SkyBrightness] = darkMinute == 30 ? 21.2 : 20.0 + (m % 2) * 0.5;
        row[V::RainDay] = darkMinute < 120 ? 5 : darkMinute < 140 ? 7 : darkMinute < 150 ? 8 : 0;
        rows.push_back(row);
    }
    EXPECT_EQ(archive.insertMinutes(rows), 240);
    EXPECT_EQ(archive.insertMinutes(rows), 0) << "a minute offered twice is not doubled";
    const auto status = archive.status();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->rows, 240);
    EXPECT_EQ(status->oldest, dusk);
    EXPECT_EQ(status->newest, dusk + 239 * 60);

    const std::vector<NightRow> nights = archive.nights(night, night);
    ASSERT_EQ(nights.size(), 1u);
    const NightRow& n = nights[0];
    EXPECT_DOUBLE_EQ(n.darkHours, 3);
    EXPECT_DOUBLE_EQ(n.safeHours, 2);
    EXPECT_DOUBLE_EQ(n.openHours, 1);
    EXPECT_DOUBLE_EQ(n.meanCloud, 25);
    EXPECT_DOUBLE_EQ(n.bestSky, 21.2);
    EXPECT_DOUBLE_EQ(n.medianSky, 20.5);
    EXPECT_DOUBLE_EQ(n.rainMm, 3);
}

// A file that is not an archive is set aside under a new name and a new archive started; one
// of a newer program is left alone and not written.
TEST(ArchiveTest, ABrokenFileIsSetAsideAndANewerSchemaLeftAlone) {
    Fixture f;
    {
        QFile broken(f.place.path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(8192, 'x'));
    }
    {
        Archive archive(f.place);
        ASSERT_TRUE(archive.open(true)) << archive.error().toStdString();
        EXPECT_TRUE(archive.setAside().startsWith(f.place.path + ".danado-"));
        EXPECT_EQ(QFile(archive.setAside()).size(), 8192);
        EXPECT_EQ(archive.insertMinutes({minute(1000, 0)}), 1);
    }
    {
        QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        newer.setDatabaseName(f.place.path);
        ASSERT_TRUE(newer.open());
        QSqlQuery(QStringLiteral("INSERT INTO schema_version VALUES (9)"), newer).exec();
    }
    QSqlDatabase::removeDatabase("newer");
    Archive again(f.place);
    EXPECT_FALSE(again.open());
    EXPECT_EQ(again.error().toStdString(), "es de una version mas nueva de ZAQ (esquema 9)");
    EXPECT_TRUE(QFile::exists(f.place.path));
}

// Waits, with the loop turning, until the condition holds or five seconds have passed.
bool eventually(const std::function<bool()>& condition, int ms = 8000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return condition();
}

qint64 rowsIn(const ArchivePlace& place) {
    Archive archive(place);
    const auto status = archive.open() ? archive.status() : std::nullopt;
    return status ? status->rows : -1;
}

// Another program holds the archive locked: said once with SQLite's reason, the rows wait and
// arrive when the lock is gone; the loop is never held up.
TEST(HistoryWriterTest, ALockedArchiveIsSaidOnceAndItsRowsArriveWhenItIsFree) {
    Fixture f;
    ASSERT_EQ(rowsIn(f.place), 0);
    QSqlDatabase other =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(f.place.path);
    ASSERT_TRUE(other.open());
    QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), other).exec();
    QStringList said;
    {
        HistoryWriter writer({f.place, f.dir.filePath("espera"), 1440, 300},
                             [&](const QString& text) { said << text; });
        QElapsedTimer posting;
        posting.start();
        for (int m = 0; m < 3; ++m) {
            writer.post(minute(6000 + m * 60, 0));
        }
        EXPECT_LT(posting.elapsed(), 50);
        EXPECT_TRUE(eventually([&] { return writer.state().waiting == 3; }));
        QSqlQuery(QStringLiteral("COMMIT"), other).exec();
        EXPECT_TRUE(eventually([&] { return writer.state().waiting == 0; }));
        EXPECT_TRUE(eventually([&] { return said.size() == 2; }));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    EXPECT_EQ(rowsIn(f.place), 3);
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].startsWith("Archivo historico " + f.place.path + ": no se escribe: "));
    EXPECT_TRUE(said[0].contains("locked"));
    EXPECT_TRUE(said[1].startsWith("Archivo historico de nuevo disponible"));
}

// An archive that cannot be opened: beyond the memory's share the rows go to the spool, and at
// the end the rest; the next writer finds them there and writes them.
TEST(HistoryWriterTest, RowsBeyondTheMemorysShareWaitInTheSpoolAndSurviveARestart) {
    Fixture f;
    const QString spool = f.dir.filePath("espera");
    {
        HistoryWriter writer(
            {{"sqlite", f.dir.filePath("no/existe.sqlite"), "", "obs"}, spool, 2, 60000},
            [](const QString&) {});
        for (int m = 0; m < 5; ++m) {
            writer.post(minute(6000 + m * 60, 0));
        }
        writer.post(EventRow{6100, "roof", "Techo abierto"});
        EXPECT_TRUE(eventually([&] { return writer.state().waiting == 5; }));
        EXPECT_EQ(HistorySpool(spool).read().minutes.size(), 3u) << "beyond two in memory";
    }
    EXPECT_EQ(HistorySpool(spool).read().minutes.size(), 5u);
    {
        HistoryWriter writer({f.place, spool, 2, 60000}, [](const QString&) {});
        EXPECT_TRUE(eventually([&] { return !QFile::exists(spool); }));
    }
    EXPECT_EQ(rowsIn(f.place), 5);
    Archive archive(f.place);
    ASSERT_TRUE(archive.open());
    ASSERT_EQ(archive.events(0, 10000).size(), 1u);
    EXPECT_EQ(archive.events(0, 10000)[0].text, "Techo abierto");
}

}  // namespace
}  // namespace zaq::test
