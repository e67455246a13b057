/*
 * Checks the tab-separated station tables and the other record files the app writes, by comparing
 * file bytes and log lines. Each test drives a TestContext, with the clock fixed and the graph
 * store initialised and marked as holding records from this run. A test either fills graph records
 * directly through fill() or feeds example station messages through t.feed(). It then calls one
 * writer and reads the result back with fileContents(). The newest minute sits at record index
 * 1439: the monthly line written from it is stamped one minute before the clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>

#include "formats/DayCount.h"
#include "support/CaseName.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

// Column header shared by the monthly, five-second and current-data tables. The monthly table adds
// a "\tTIR" column after it, and every line ends in CR LF.
const QByteArray kTableHeader =
    "Dia\tHora\tLluv\tNubes\tBar\tBarAbs\tPluv\tPluv.Acu\tLuzD\tLuzN\tTemp\tHrel\tT.Roc\tVel.T\t"
    "Vel.Med\tVel\tDir.M\tFuente\tRiesgo";

class DataFilesTest : public ::testing::Test {
  protected:
    DataFilesTest() {
        // A fixed clock makes the file names and time stamps in the expected text deterministic.
        // The monthly file takes its month and year from this clock.
        t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(9, 5, 3)));
        t.app.graphStore.initGraphStore();
        // The records the tests fill stand for minutes made in this run.
        t.app.graphStore.noteRecordMade();
    }
    // Returns a reference into the store itself, so fill() changes what the writers read. The
    // index is cast to size_t because the store is indexed with an unsigned type.
    GraphRecord& record(int i) { return t.app.graphStore.records()[static_cast<std::size_t>(i)]; }
    // A plain minute: 5 °C, 80 %, 1013.2 hPa …
    void fill(GraphRecord& g, float temperature, float windMax) {
        g.temperature = temperature;
        g.humidity = 80;
        g.dewPoint = 1.6f;
        g.pressureSeaLevel = 1013.2f;
        g.pressureStation = 940.1f;
        g.rainGauge = 1.5f;
        g.cloudPercent = 12.7f;
        g.rainPercent = 3.9f;
        g.solarRadiation = 78;
        g.skyBrightness = 18.5f;
        g.thermalWind = 4.4f;
        g.windMean10 = 3;
        g.windMax = windMax;
        g.windDirection = 225;
    }
    // Owns the app, the fake clock, the prompter and the temporary directory that dirPath()
    // resolves against.
    TestContext t;
};

// Two writes append to the same monthly file, which gets its header once. The second line differs
// in temperature (-3,3) and in the risk column, which becomes 1 once limitsExceeded is set.
// Readings outside the record also appear: rainTotalMm 245 as "245,0", supplyTenthsV 125 as
// "12,5", and sky temperature -3.3 in the TIR column.
TEST_F(DataFilesTest, TheMonthlyFileWithCadaMinutoHasTheNewestRecord) {
    fill(record(1439), 5.0f, 7.5f);
    t.app.readings.rainTotalMm = 245;
    t.app.readings.supplyTenthsV = 125;
    t.app.readings.skyTemperatureC = -3.3f;
    t.app.dataTables.writeMonthlyDataLine();
    fill(record(1439), -3.3f, 7.5f);
    t.app.safety.limitsExceeded = true;
    t.app.dataTables.writeMonthlyDataLine();
    EXPECT_EQ(fileContents(t.dirPath("zaq_03_2015.txt")),
              kTableHeader + "\tTIR\r\n" +
                  "05/03/2015\t09:04:03\t03\t12\t1013,2\t940,1\t001,5\t245,0\t78,0\t18,50\t05,0\t"
                  "80,0\t01,6\t04,4\t03,0\t07,5\t000\t12,5\t0\t-3,3\r\n"
                  "05/03/2015\t09:04:03\t03\t12\t1013,2\t940,1\t001,5\t245,0\t78,0\t18,50\t-3,3\t"
                  "80,0\t01,6\t04,4\t03,0\t07,5\t000\t12,5\t1\t-3,3\r\n");
}

// With the one-minute box cleared, a line summarises records 1435 to 1439. Temperature is their
// mean, (0+1+2+3+4)/5 = 2, and wind is their maximum, taken from the 21.5 put at index 1437.
TEST_F(DataFilesTest, EveryFifthMinuteTheMeansOfFiveAndTheHighestWind) {
    t.app.settingsForm.CB1minuto.checked = false;
    for (int i = 1435; i < 1440; ++i) {
        fill(record(i), static_cast<float>(i - 1435), i == 1437 ? 21.5f : 3.0f);
    }
    t.app.dataTables.writeMonthlyDataLine();
    const QList<QByteArray> lines = fileContents(t.dirPath("zaq_03_2015.txt")).split('\n');
    ASSERT_GE(lines.size(), 2);
    const QList<QByteArray> cols = lines[1].trimmed().split('\t');
    EXPECT_EQ(cols[10], "02,0");  // (0+1+2+3+4)/5
    EXPECT_EQ(cols[15], "21,5");
}

// Summed in double precision these five would give 01,8.
TEST_F(DataFilesTest, TheMeansOfFiveAreFloatSums) {
    t.app.settingsForm.CB1minuto.checked = false;
    // The exact sum is 9.25 and the mean 1.85, which lies on the rounding boundary. The
    // accumulation precision therefore decides between "01,8" and "01,9".
    const float temperatures[] = {-19.85f, 19.5f, 21.6f, -3.9f, -8.1f};
    for (int i = 0; i < 5; ++i) {
        fill(record(1435 + i), temperatures[i], 3.0f);
    }
    t.app.dataTables.writeMonthlyDataLine();
    const QList<QByteArray> lines = fileContents(t.dirPath("zaq_03_2015.txt")).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1].split('\t')[10], "01,9");
}

// A real station speaks every 5 s: its first messages can come after the first 4-second tick,
// so no periodic processing has run by the first minute. No line of zeros may be written then.
TEST(MonthlyTableTest, ALateFirstMessageWritesNoLineOfZeros) {
    TestContext t;
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(9, 5, 3)));
    t.app.settingsForm.CBmaster.checked = false;
    t.app.settingsForm.CB1minuto.checked = true;
    t.app.graphStore.initGraphStore();
    // The periodic processing runs once with no data, which reproduces a station whose first
    // message comes late.
    t.app.timers.tick4s();
    for (int i = 0; i < 3; ++i) {
        t.feed(exampleDataMessage());
    }
    // Three messages without the minute's processing are not enough to write a line, so the file
    // must not exist yet.
    t.app.timers.tick60s();
    EXPECT_FALSE(QFile::exists(t.dirPath("zaq_03_2015.txt")));
    t.feed(exampleDataMessage());  // the minute's processing
    t.app.timers.tick60s();
    const QList<QByteArray> lines = fileContents(t.dirPath("zaq_03_2015.txt")).split('\n');
    // Three pieces after splitting on '\n': the header, one data line and the empty text after the
    // last line end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].split('\t')[10], "13,8");
}

// The five-second file is named for day, month and year, and it is announced once, when created.
// Two writes give one header and two identical lines. Its time is written without a leading zero
// on the hour ("9:05:03"), unlike the monthly table.
TEST_F(DataFilesTest, TheFiveSecondFileIsAnnouncedWhenCreated) {
    t.feed(exampleDataMessage());
    t.app.dataTables.writeFiveSecondLine();
    t.app.dataTables.writeFiveSecondLine();
    const QString name = t.dirPath("5sg_05_03_2015.txt");
    EXPECT_TRUE(t.lines().contains("Creado fichero para datos cada 5sg: " + name));
    EXPECT_EQ(
        fileContents(name),
        kTableHeader + "\r\n" +
            QByteArray("05/03/2015\t9:05:03\t08\t00\t1020,0\t940,8\t112,0\t245,0\t07,8\t18,50\t"
                       "13,8\t11,2\t-12,8\t180,0\t234,0\t213,1\t000\t11,5\t1\r\n")
                .repeated(2));
}

// The current-data file is rewritten rather than appended, so two writes leave a header and one
// line. Rain total is 000,0 and risk is 0 because this test sets neither.
TEST_F(DataFilesTest, TheCurrentDataFileHoldsTheHeaderAndOneLine) {
    fill(record(1439), 5.0f, 7.5f);
    t.app.dataTables.writeCurrentDataFile();
    t.app.dataTables.writeCurrentDataFile();
    EXPECT_EQ(fileContents(t.dirPath("zaqdf.txt")),
              kTableHeader + "\r\n" +
                  "05/03/2015\t09:04:03\t03\t12\t1013,2\t940,1\t001,5\t000,0\t78,0\t18,50\t05,0\t"
                  "80,0\t01,6\t04,4\t03,0\t07,5\t225\t00,0\t0\r\n");
}

// One queued command, a station marked as silent and 101 pump ticks with no answer. After that the
// current-data file must exist and end with risk 1.
TEST_F(DataFilesTest, ASilentStationRewritesTheCurrentDataFileWithRiskOne) {
    t.app.queue.enqueueCommand("( )");
    t.app.flags.stationSpoke = false;
    for (int i = 0; i < 101; ++i) {
        t.app.link.pumpTick();
    }
    const QByteArray text = fileContents(t.dirPath("zaqdf.txt"));
    EXPECT_TRUE(text.endsWith("\t1\r\n")) << text.toStdString();
}

// The clarity record is fixed-width: 104 bytes with a NUL at the end, checked column by column at
// set offsets.
TEST_F(DataFilesTest, TheClarityRecordOfTheExampleColumnByColumn) {
    t.app.config.limits.cloudPercent = 30;
    t.feed(withField(withField(exampleDataMessage(), 5, "000 000"), 39,
                     "01230 +123 810 +091 0000 003 0040"));
    // 19.5 mag/arcsec² needs about 2.0 Hz: 2030 mHz with exponent 0.
    t.app.readings.skyMagnitude = 19.5f;
    t.app.clarity.writeClarityFile();
    const QByteArray r = fileContents(t.dirPath("cdf.txt"));
    ASSERT_EQ(r.size(), 104);
    EXPECT_EQ(r.left(22), "2015-03-05 09:05:03.00");
    EXPECT_EQ(r.mid(23, 1), "C");
    EXPECT_EQ(r.mid(25, 1), "K");
    EXPECT_EQ(r.mid(27, 7), "-33.3  ");
    EXPECT_EQ(r.mid(34, 6), "12.3  ");
    EXPECT_EQ(r.mid(40, 8), "12.3    ");
    EXPECT_EQ(r.mid(48, 7), "04.0   ");
    EXPECT_EQ(r.mid(55, 4), "081 ");
    EXPECT_EQ(r.mid(59, 4), "09.1");
    EXPECT_EQ(r.mid(70, 3), "0 0");
    EXPECT_EQ(r.mid(74, 5), "00005");
    // The day-count column uses the same toDayCount() conversion of the clock time, printed as
    // %12.5f.
    EXPECT_EQ(r.mid(80, 12), QString::asprintf("%12.5f", toDayCount(t.clock.now())).toLatin1());
    EXPECT_EQ(r.mid(93, 7), "1 1 1 1");
    EXPECT_EQ(r[103], '\0');
    EXPECT_TRUE(t.lines().contains("Creado fichero simple de datos en: " + t.dirPath("cdf.txt")));
}

// One row of the cloud table. cloud is the text put into message field 9, and condition is the
// byte expected at offset 93 of the composed record.
struct CloudCase {
    const char* cloud;
    char condition;
};

// Reuses the DataFilesTest fixture so each case starts from the same clock and graph store.
class ClarityCloudTest : public DataFilesTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(ClarityCloudTest, ConditionsForACloudLimitOf30) {
    t.app.config.limits.cloudPercent = 30;
    t.feed(withField(exampleDataMessage(), 9, GetParam().cloud));
    // composeRecord() builds the record without writing cdf.txt. Offset 93 is the first condition
    // byte checked in the file test above.
    EXPECT_EQ(t.app.clarity.composeRecord()[93], GetParam().condition) << GetParam().cloud;
}

// With the limit at 30, the value 300 is where the condition turns from '1' to '2'. A value of 450
// gives a blank and 750 gives '3'.
INSTANTIATE_TEST_SUITE_P(Cases, ClarityCloudTest,
                         ::testing::Values(CloudCase{"299", '1'}, CloudCase{"300", '2'},
                                           CloudCase{"399", '2'}, CloudCase{"450", ' '},
                                           CloudCase{"750", '3'}),
                         [](const auto& info) { return caseName("cloud", info.param.cloud); });

TEST_F(DataFilesTest, TheEasyWeatherLineCountsItsWritesAndEndsWithASeparator) {
    fill(record(1439), 5.0f, 7.5f);
    // Index 1379 is 60 records before the newest. With gauges of 1.0 there and 1.5 at 1439, the
    // line carries 0.5.
    record(1379).rainGauge = 1.0f;
    t.feed(exampleDataMessage());
    t.app.easyWeather.writeEasyWeatherFile();
    const QByteArray first = fileContents(t.dirPath("easyweather.txt"));
    EXPECT_TRUE(
        first.startsWith("0001, 2015-3-5 09:05:03, 2015-3-5 09:05:03, 5, 12, 18.5, 11, "
                         "13.8, -12.8, 1.6, 940.1, 1013.2, 0.8, 3, 2.1, 7, 9,  S, 0, 245.0, "
                         "0.0, 0.5, 1.5, 0, 357.0, 245.0, 0, 0, 0, 0, 0, 0, 0, 0, 000000, "))
        << first.toStdString();
    // The line ends with sixteen "00 " groups and a ", " separator, with no line end.
    EXPECT_TRUE(first.endsWith(QByteArray("00 ").repeated(16) + ", "));
    EXPECT_FALSE(first.contains('\n'));
    // The second write starts the file with count 0002, so each write replaces the previous line
    // rather than adding one.
    t.app.easyWeather.writeEasyWeatherFile();
    EXPECT_TRUE(fileContents(t.dirPath("easyweather.txt")).startsWith("0002, "));
}

// 124 tenths are written as 12.4 for the day. The running figure is 300 + 12.4 = 312.4, written as
// the whole number 312 after two tabs.
TEST_F(DataFilesTest, TheRainSummaryLineCarriesTheDayAndTheYearSoFar) {
    t.app.readings.rainTodayTenths = 124;
    t.app.readings.rainTotalMm = 300;
    t.app.rainSummary.writeRainSummary();
    EXPECT_EQ(fileContents(t.dirPath("pluviometria.txt")),
              "RESUMEN DE DATOS PLUVIOMETRICOS \r\n"
              "Datos completos si el PC permanece encendido 24h. \r\n"
              "Caso contrario, consultar historico a la estacion. \r\n" +
                  QByteArray(51, '-') + "\r\nFecha       l/m2    Acumulados\r\n" +
                  QByteArray(36, '-') + "\r\n05/03/2015\t12.4\t\t312\r\n");
}

TEST_F(DataFilesTest, TheNewRainDayWritesTheSummaryFromTheClosingDay) {
    // One minute before midnight, so the next message belongs to the new rain day.
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(23, 59)));
    t.feed(withField(exampleDataMessage(), 25, "0124 0300"));
    t.feed(withField(exampleDataMessage(), 25, "0000 0312"));
    // The summary line is dated on the closing day and carries that day's 12.4, not the new day's
    // zero.
    EXPECT_TRUE(
        fileContents(t.dirPath("pluviometria.txt")).endsWith("05/03/2015\t12.4\t\t312\r\n"));
}

}  // namespace
}  // namespace zaq::test
