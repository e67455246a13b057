/*
 * Checks how updateExtremes() merges the station's day maxima and minima into the month and year
 * records. The records are kept in the one-line extremas.txt file and archived when the month
 * changes. The fixture fixes the clock and a plausible day through day(), which also raises
 * stationMaxReceived. An update consumes that flag, and the tests check what is written, logged or
 * left alone. Further cases cover implausible days, a failing archive, an unreadable file and a
 * restart that reads the records back from an existing file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/TestContext.h"

namespace zaq::test {
namespace {

using Q = StationExtremes;

// A plausible day of the station, and the rain it reports.
class ExtremesFileTest : public ::testing::Test {
  protected:
    ExtremesFileTest() {
        t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(9, 7, 21)));
        day(13.8f, -2.5f, 95, 40, 1020.0f, 1010.5f, 21.3f);
        t.app.readings.rainTotalMm = 245;
        // 1120 tenths are 112.0 mm for the day. The year's rain in the first written line is
        // therefore 245 + 112 = 357.0.
        t.app.readings.rainTodayTenths = 1120;
    }
    // Sets temperature, humidity and sea-level pressure highs and lows plus the wind high, then
    // raises stationMaxReceived. The update checks that flag and clears it once it has used the
    // day.
    void day(float highT, float lowT, float highH, float lowH, float highP, float lowP,
             float wind) {
        StationExtremes& d = t.app.stationExtremes;
        d.max[Q::Temperature] = highT;
        d.min[Q::Temperature] = lowT;
        d.max[Q::Humidity] = highH;
        d.min[Q::Humidity] = lowH;
        d.max[Q::PressureSea] = highP;
        d.min[Q::PressureSea] = lowP;
        d.max[Q::Wind] = wind;
        d.stationMaxReceived = true;
    }
    QString file() const { return t.dirPath("extremas.txt"); }
    void update() { t.app.extremesFile.updateExtremes(); }
    // The month and year records that updates change. The tests read them to prove what was kept
    // or restarted.
    const MonthYearExtremes& records() const { return t.app.monthYearExtremes; }

    TestContext t;
};

// With no file present, the month and year records both start from the day. That is why each M key
// equals its Y key in the expected line, except rain.
TEST_F(ExtremesFileTest, TheFirstUpdateWithoutAFileTakesTheDayAndWritesTheLine) {
    update();
    EXPECT_THAT(t.lines(), ::testing::Contains("Inicializado fichero: " + file()));
    EXPECT_FALSE(t.app.stationExtremes.stationMaxReceived);
    EXPECT_EQ(fileContents(file()),
              "*MES=03 *MHTM=013.8\t*MLTM=-02.5\t*MHHM=095.0\t*MLHM=040.0\t*MHBR=1020.0\t"
              "*MLBR=1010.5\t*MGST=021.3\t*MPCP=245.0\t*YHTM=013.8\t*YLTM=-02.5\t*YHHM=095.0\t"
              "*YLHM=040.0\t*YHBR=1020.0\t*YLBR=1010.5\t*YGST=021.3\t*YPCP=357.0\r\n");
    // The month's rain on the main panel counts from the month-start total.
    EXPECT_FLOAT_EQ(t.app.liveFollowUp.monthStartRainTotalMm(), 245.0f);
}

// The 60-second tick's conditions, then the plausibility stops: nothing written either way.
TEST_F(ExtremesFileTest, ImplausibleDaysLeaveTheRecordsAndTheFile) {
    // The first update writes the baseline line that the refused days must leave in place.
    update();
    const QByteArray before = fileContents(file());
    // A day low humidity of 3 is below 5, so the update logs a refusal and writes nothing.
    day(30.0f, -9.0f, 99, 3, 1030.0f, 1000.0f, 50.0f);
    update();
    EXPECT_THAT(t.lines(), ::testing::Contains(
                               "05/03/2015 9:07:21 HUMEDAD < 5, no se creó archivo para web."));
    // A day low pressure of 480 is below 500, so that update is refused too.
    day(30.0f, -9.0f, 99, 30, 1030.0f, 480.0f, 50.0f);
    update();
    EXPECT_THAT(t.lines(), ::testing::Contains(
                               "05/03/2015 9:07:21 BAROMETRO < 500, no se creó archivo para web."));
    EXPECT_EQ(fileContents(file()), before);
    // The month low humidity stays at 40 from the first day, because the refused day's 3 was never
    // merged.
    EXPECT_FLOAT_EQ(records().month.lowHumidity, 40.0f);
    // At the minute tick a day minimum humidity of 8 or a pressure of 950 is no reason to try.
    day(30.0f, -9.0f, 99, 8, 1030.0f, 1000.0f, 50.0f);
    t.app.timers.tick60s();
    // The flag is still raised, which shows the minute tick did not call the update for this day
    // rather than consuming it.
    EXPECT_TRUE(t.app.stationExtremes.stationMaxReceived);
}

// One month-boundary case: the two clock dates and the expected archive file name. monthStartAfter
// is the month-start rain total once the new month begins.
struct MonthCase {
    const char* name;
    QDate first;
    QDate second;
    const char* archive;
    float yearHighAfter;  // the year's high temperature after the second update
    float monthStartAfter;
};

class MonthChangeTest : public ExtremesFileTest, public ::testing::WithParamInterface<MonthCase> {};

// The first update at month end writes the ended month. The second, just after midnight on the
// first of the next month, archives it and restarts the month from the new day.
TEST_P(MonthChangeTest, TheEndedMonthIsArchivedAndItsRecordsRestart) {
    const MonthCase& c = GetParam();
    t.clock.set(QDateTime(c.first, QTime(12, 0)));
    update();
    const QByteArray ended = fileContents(file());
    t.clock.set(QDateTime(c.second, QTime(0, 5)));
    t.app.readings.rainTotalMm = 260;
    day(9.0f, 1.0f, 90, 50, 1015.0f, 1012.0f, 10.0f);
    update();
    EXPECT_EQ(fileContents(t.dirPath(c.archive)), ended) << c.name;
    EXPECT_THAT(t.lines(),
                ::testing::Contains("Salvado fichero de max-min mensual: " + t.dirPath(c.archive)));
    EXPECT_FLOAT_EQ(records().month.highTemperature, 9.0f);
    // The year high survives a month change (13.8) but restarts at a new year (9.0). Month-start
    // rain takes the current total of 260 in April and 0 in January.
    EXPECT_FLOAT_EQ(records().year.highTemperature, c.yearHighAfter);
    EXPECT_FLOAT_EQ(records().monthStartRainMm, c.monthStartAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthChangeTest,
    ::testing::Values(MonthCase{"MarchToApril", QDate(2015, 3, 31), QDate(2015, 4, 1),
                                "extremas03.txt", 13.8f, 260.0f},
                      MonthCase{"DecemberToJanuary", QDate(2015, 12, 31), QDate(2016, 1, 1),
                                "extremas12.txt", 9.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The archive cannot be written: said so, never reported as saved.
TEST_F(ExtremesFileTest, AFailedMonthlyArchiveIsReportedAndNeverCalledSaved) {
    t.clock.set(QDateTime(QDate(2015, 3, 31), QTime(12, 0)));
    update();
    // Points the data directory at a subdirectory that does not exist, so the archive cannot be
    // created.
    t.app.config.dataDirectory = t.dirPath("no-such-directory/");
    t.clock.set(QDateTime(QDate(2015, 4, 1), QTime(0, 5)));
    update();
    const QString archive = t.dirPath("no-such-directory/extremas03.txt");
    // The failure line carries the clock stamp with the hour unpadded ("0:05:00").
    EXPECT_THAT(t.lines(), ::testing::Contains("01/04/2015 0:05:00 No es posible salvar fichero de "
                                               "max-min mensual: " +
                                               archive));
    EXPECT_THAT(
        t.lines(),
        ::testing::Not(::testing::Contains("Salvado fichero de max-min mensual: " + archive)));
}

// An extremas.txt that cannot be read: nothing written over it, archived or published until a
// reading succeeds; then the records it holds go on.
TEST_F(ExtremesFileTest, AnUnreadableFileIsNeitherOverwrittenNorPublishedUntilItReads) {
    // A directory named extremas.txt makes every read and write of the file fail, with no special
    // permissions needed.
    ASSERT_TRUE(QDir(t.dir.path()).mkdir("extremas.txt"));  // opens for no one, not even root
    update();
    update();
    // Each of the two updates logs the failure once.
    EXPECT_EQ(t.lines().count("Fichero extremas.txt no accesible: " + file()), 2);
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_FALSE(QFile::exists(t.dirPath("extremas00.txt")));
    EXPECT_FALSE(QFile::exists(t.dirPath("meteoclimatic.htm")));

    ASSERT_TRUE(QDir(t.dir.path()).rmdir("extremas.txt"));
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // A partial file holding only two keys. The next update keeps both values: 45.0 beats the
    // day's 13.8 as month high temperature, and 20.0 is below 40 as year low humidity.
    written.write("*MES=03 *MHTM=045.0\t*YLHM=020.0\t\r\n");
    written.close();
    update();
    EXPECT_THAT(fileContents(file()).toStdString(), ::testing::HasSubstr("*MHTM=045.0\t"));
    EXPECT_THAT(fileContents(file()).toStdString(), ::testing::HasSubstr("*YLHM=020.0\t"));
}

// A missing key keeps its reset value, and values wider than the old fixed widths come back
// whole; the stored month is the file's, so no archive is made.
TEST_F(ExtremesFileTest, ARestartRecoversTheFileEvenWithAKeyMissingAndWideValues) {
    // Values such as -400.0, 1000.0 and 20000.0 are wider than the usual fields. The file's month
    // is 03, the same as the clock's, so a restart must not archive it.
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(
        "*MES=03 *MHTM=045.0\t*MLTM=-400.0\t*MHHM=1000.0\t*MLHM=030.0\t*MHBR=1050.0\t"
        "*MLBR=20000.0\t*MPCP=1234.5\t*YHTM=045.0\t*YLTM=-20.0\t*YHHM=1000.0\t"
        "*YLHM=020.0\t*YHBR=1060.0\t*YLBR=0950.0\t*YGST=120.0\t*YPCP=2000.0\r\n");
    written.close();
    day(13.8f, -2.5f, 95, 40, 1020.0f, 1010.5f, -5.0f);
    update();
    EXPECT_THAT(t.lines(), ::testing::Contains("Recuperadas max-min de: " + file()));
    EXPECT_FALSE(QFile::exists(t.dirPath("extremas03.txt")));
    const QByteArray line = fileContents(file());
    EXPECT_THAT(line.toStdString(), ::testing::HasSubstr("*MHTM=045.0\t*MLTM=-400.0\t"));
    EXPECT_THAT(line.toStdString(), ::testing::HasSubstr("*MHHM=1000.0\t*MLHM=030.0\t"));
    // The day's 1010.5 replaces the stored 20000.0 as month low pressure. The file has no MGST
    // key, so the month gust written is the day's -05.0.
    EXPECT_THAT(line.toStdString(), ::testing::HasSubstr("*MLBR=1010.5\t*MGST=-05.0\t"));
    EXPECT_THAT(line.toStdString(), ::testing::HasSubstr("*MPCP=1234.5\t"));
    // The stored year gust of 120.0 stays, because the day's -5.0 does not exceed it.
    EXPECT_THAT(line.toStdString(), ::testing::HasSubstr("*YLBR=0950.0\t*YGST=120.0\t"));
}

}  // namespace
}  // namespace zaq::test
