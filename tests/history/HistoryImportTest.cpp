/*
 * Runs HistoryImport twice over a directory holding a month table, a saved graph store and a
 * datalogger table, all loaded into one SQLite Archive, and checks the bad lines, progress, stored
 * rows and summary. The fixture builds the table through the program's own monthly writer, one
 * line per five-minute pass, then appends two damaged lines and writes the datalogger file by
 * hand. The test reads every stored minute back and tells the sources apart by span: 600 for the
 * datalogger's record and 300 for the table's means. The second run over the unchanged directory
 * must read as many rows as the first and add none.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "formats/DayCount.h"
#include "history/Archive.h"
#include "history/HistoryImport.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using V = MinuteValue;

// A month of March 2015 as the station PC files it, every fifth minute (the means of five), by
// the program's own writer, and its graph store with two hours of readings; one line is broken
// and the last is cut short by a power cut. The datalogger's table has a value with a point and
// spaces around it, which is read, and one with a letter after it, which is not.
class HistoryImportTest : public ::testing::Test {
  protected:
    // Each pass sets the clock, then fills graph records 1435 to 1439 with the five minutes that
    // end at it, so writeMonthlyDataLine averages them into one line. At 00:05:07, record 1435
    // holds 00:01:07 (offset −240 s) and record 1439 holds 00:05:07.
    HistoryImportTest() {
        t.app.settingsForm.CB1minuto.checked = false;
        t.app.graphStore.initGraphStore();
        t.app.graphStore.noteRecordMade();
        QDateTime at(QDate(2015, 3, 1), QTime(0, 0, 7));
        for (int i = 0; at.date().month() == 3; ++i, at = at.addSecs(300)) {
            t.clock.set(at);
            for (int r = 1435; r < 1440; ++r) {
                GraphRecord& g = t.app.graphStore.records()[static_cast<std::size_t>(r)];
                const double minute = toDayCount(at.addSecs((r - 1439) * 60));
                g.date = std::floor(minute);
                g.timeOfDay = minute - g.date;
                // The temperature rises 0.1 degrees per pass and wraps every 300 passes, covering
                // −10 to 19.9. Pass 305 gives 5 × 0.1 − 10 = −9.5, and the test recomputes this
                // from each row's time.
                g.temperature = static_cast<float>(i % 300) * 0.1f - 10;
                g.humidity = 80;
                g.pressureSeaLevel = 1013.2f;
                g.skyBrightness = 18.5f;
            }
            t.app.dataTables.writeMonthlyDataLine();
            ++written;
        }
        // The saved store is the third file the import reads. Its minutes that the table does not
        // already cover come back as extra rows.
        t.app.graphStore.saveGraphFile();
        table = t.dirPath("zaq_03_2015.txt");
        QFile file(table);
        EXPECT_TRUE(file.open(QIODevice::Append));
        // The first line has hour 25 and a text field. The second has no line end and too few
        // fields. Both count as bad.
        file.write("01/03/2015\t25:00:00\tbroken\r\n01/04/2015\t00:00:07\t00\t12");
        QFile datalog(t.dirPath("DataLog_03_2015.txt"));
        EXPECT_TRUE(datalog.open(QIODevice::WriteOnly));
        datalog.write(
            "Dia\tHora\tLluv\tNubes\tBar\tPluv\tPluv.Acu\tLuzD\tLuzN\tTemp\tHrel\tT.Roc\t"
            "Ane.M\tAne\tVeleta\tFuente \r\n"
            "02/03/2015\t12:03:00\t00\t20\t1013,2\t000,0\t245,0\t300\t18,50\t -12.5 \t65\t"
            "05,3\t005\t012\t180\t11,5\r\n"
            "02/03/2015\t12:13:00\t00\t20\t1013,2\t000,0\t245,0\t300\t18,50\t12,5x\t65\t"
            "05,3\t005\t012\t180\t11,5\r\n");
    }

    TestContext t;
    int written = 0;
    QString table;
};

TEST_F(HistoryImportTest, TheTablesComeBackAsTheMinutesWrittenAndASecondImportAddsNothing) {
    Archive archive({"sqlite", t.dirPath("historia.sqlite"), "", "obs"});
    ASSERT_TRUE(archive.open());
    QStringList said;
    std::vector<HistoryImport::Progress> progress;
    // Each call builds a fresh HistoryImport on the same archive. Reported lines go into said and
    // progress reports go into progress, so the second run's output adds to the first run's.
    const auto import = [&] {
        return HistoryImport({archive, Site{40.4, -3.7, 1},
                              [&](const QString& line) { said << line; },
                              [&](const HistoryImport::Progress& p) { progress.push_back(p); }})
            .run({t.dir.path()});
    };
    const HistoryImport::Summary first = import();
    EXPECT_EQ(first.files, 3) << "the table, the datalog's and zaqgraf.hex";
    EXPECT_EQ(first.bad, 3);
    EXPECT_EQ(said, QStringList({t.dirPath("DataLog_03_2015.txt") + ":3: linea no valida, se salta",
                                 table + ":8930: linea no valida, se salta",
                                 table + ":8931: linea no valida, se salta"}));
    ASSERT_FALSE(progress.empty());
    // The first 38 characters are a full 20-cell bar, "3/3 ficheros" and the first digit of the
    // count that follows.
    EXPECT_EQ(progressText(progress.back()).left(38), "[####################] 3/3 ficheros, 8");

    // The range 0 to 2e9 seconds takes in every stored minute.
    const std::vector<MinuteRow> rows = archive.minutes(0, 2e9);
    const qint64 march = QDateTime(QDate(2015, 3, 1), QTime(0, 0, 7)).toSecsSinceEpoch();
    std::size_t fromTable = 0;
    for (const MinuteRow& row : rows) {
        if (row.span == 600) {
            EXPECT_EQ(row.t, QDateTime(QDate(2015, 3, 2), QTime(12, 3)).toSecsSinceEpoch());
            EXPECT_EQ(row[V::Temperature], -12.5);
            EXPECT_EQ(row[V::WindDirection], 180);
            EXPECT_EQ(row[V::Supply], 11.5);
        }
        if (row.span == 300) {
            // i is the pass index recovered from the time. The equality then checks that the row
            // falls on the five-minute grid; for example, 1 March 00:10:07 gives i = 2.
            const qint64 i = (row.t - march) / 300;
            EXPECT_EQ(row.t, march + i * 300);
            // The 0.051 tolerance allows for the float storage and the one-decimal rounding in the
            // table.
            EXPECT_NEAR(row[V::Temperature], (i % 300) * 0.1 - 10, 0.051);
            EXPECT_DOUBLE_EQ(row[V::SkyBrightness], 18.5);
            EXPECT_EQ(row[V::Permitted], 1);
            EXPECT_FALSE(std::isnan(row[V::SunAltitude]));
            ++fromTable;
        }
    }
    EXPECT_EQ(fromTable, static_cast<std::size_t>(written));
    EXPECT_EQ(first.added, static_cast<qint64>(rows.size()));
    EXPECT_EQ(rows.size() - fromTable, 5u)
        << "the datalog's record, the store's minutes not in the table";
    // Every one of the 32 nights from 28 February to 31 March holds archived data.
    EXPECT_EQ(archive.nights(QDate(2015, 2, 28), QDate(2015, 3, 31)).size(), 32u);

    const HistoryImport::Summary second = import();
    EXPECT_EQ(second.read, first.read);
    EXPECT_EQ(second.added, 0);
    // All rows read in the second run are already stored, so the read count appears twice in the
    // text.
    EXPECT_EQ(summaryText(second).toStdString(),
              QString("Importados 3 ficheros: %1 filas leidas, 0 nuevas en el archivo, %1 ya "
                      "estaban; 3 lineas erroneas saltadas")
                  .arg(first.read)
                  .toStdString());
}

}  // namespace
}  // namespace zaq::test
