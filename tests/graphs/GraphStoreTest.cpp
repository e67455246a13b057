/*
 * Tests GraphStore, which keeps 1440 one-minute GraphRecords with slot 1439 the newest. The tests
 * fill it from five-minute day blocks placed against a reference minute of the day, stamp it with
 * the last day's times, save and reload it as a raw 149760-byte file, and redraw it into the chart
 * model. TestContext supplies a fake clock, the application objects, a temporary directory and the
 * logged message lines. A parameterised suite runs under Madrid's time zone and checks that
 * day-count instants keep the wall clock on the two clock-change days.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>
#include <ctime>
#include <optional>
#include <random>

#include "formats/DayCount.h"
#include "graphs/ChartRedraw.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

// Every test here starts at 2015-03-05 10:00 on the fake clock, after the configuration and the
// settings fields have been loaded.
class GraphStoreTest : public ::testing::Test {
  protected:
    GraphStoreTest() {
        t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(10, 0)));
        t.app.configFile.loadConfiguration();
        t.app.pcSettings.fillFields();  // the site: 40° N, 3° O
    }
    GraphStore& store() { return t.app.graphStore; }
    // Slot 0 is the oldest minute and slot 1439 the newest.
    const GraphRecord& at(int slot) { return store().records()[static_cast<std::size_t>(slot)]; }
    // Only temperatureX10 is set on the block. 600 is the reference minute of the day, 10:00,
    // which matches the fake clock. A block index times five gives its minute, so block 119 is
    // minute 595, which is 09:55.
    void refill(int block, int temperatureX10) {
        BlockRecord record;
        record.temperatureX10 = temperatureX10;
        store().refillFromDayRecord(block, record, 600);
    }
    TestContext t;
};

// A block before the reference fills five slots ending just before the newest slot. A block at the
// reference is clamped to slot 1439 alone. A block after the reference belongs to yesterday and
// lands near the old end. Slots 4 and 10 stay zero, so no block spills past its five minutes.
TEST_F(GraphStoreTest, BlocksArePlacedAgainstTheReferenceMinute) {
    refill(119, 119);  // 09:55, today
    refill(120, 120);  // 10:00, today: the newest slot, clamped
    refill(121, 121);  // 10:05, yesterday's
    // Temperature 119 tenths is read back as 11.9 in each of the five slots.
    for (int slot = 1434; slot <= 1438; ++slot) {
        EXPECT_FLOAT_EQ(at(slot).temperature, 11.9f) << slot;
    }
    EXPECT_FLOAT_EQ(at(1439).temperature, 12.0f);
    for (int slot = 5; slot <= 9; ++slot) {
        EXPECT_FLOAT_EQ(at(slot).temperature, 12.1f) << slot;
    }
    EXPECT_FLOAT_EQ(at(4).temperature, 0.0f);
    EXPECT_FLOAT_EQ(at(10).temperature, 0.0f);
}

TEST_F(GraphStoreTest, ARefillWritesTheValuesOfTheBlock) {
    BlockRecord r;
    parseBlockMessage(exampleWithKind("t0119").constData(), r);
    store().refillFromDayRecord(119, r, 600);
    const GraphRecord& g = at(1434);
    EXPECT_FLOAT_EQ(g.humidity, 11.2f);
    EXPECT_FLOAT_EQ(g.dewPoint, -12.8f);
    EXPECT_FLOAT_EQ(g.rainPercent, 8.0f);
    EXPECT_FLOAT_EQ(g.windMean, 213.1f);
    EXPECT_FLOAT_EQ(g.windMax, 213.1f);
    EXPECT_FLOAT_EQ(g.windMin, 0.0f);
    EXPECT_FLOAT_EQ(g.windMean10, 234.0f);
    EXPECT_FLOAT_EQ(g.thermalWind, 180.0f);
    EXPECT_FLOAT_EQ(g.windDirection, 180.0f);
    EXPECT_FLOAT_EQ(g.directionCopy, 180.0f);
    EXPECT_FLOAT_EQ(g.rainGauge, 112.0f);
    EXPECT_FLOAT_EQ(g.pressureSeaLevel, 1020.0f);
    EXPECT_FLOAT_EQ(g.pressureStation, 940.8f);
    EXPECT_FLOAT_EQ(g.solarRadiation, 78.0f);
    // The limiting magnitude is derived from the stored sky brightness through the same function
    // that LimitingMagnitudeTest checks.
    EXPECT_NEAR(g.limitingMagnitude, limitingMagnitude(g.skyBrightness), 1e-6);
    EXPECT_GT(g.expectedRadiation, 0.0f);  // 09:55 in March, sun up
}

// Of the two blocks fed as messages, only one error line is logged. The direct refill with block
// -1 adds a second line, so refillFromDayRecord reports an out-of-range block itself and not only
// the message parser.
TEST_F(GraphStoreTest, ABlockPastTheDayIsRefusedWithAMessage) {
    t.feed(exampleWithKind("00288"));
    t.feed(exampleWithKind("00289"));
    EXPECT_THAT(t.lines(), ::testing::ElementsAre("Error, posicion fuera de ultimas 24h."));
    refill(-1, 5);
    EXPECT_EQ(t.lines().size(), 2);
}

// The three values rise with sky brightness: 18 gives about 3.97, 21 about 6.12 and 22 about 6.62.
TEST(LimitingMagnitudeTest, NakedEyeLimitFromSkyBrightness) {
    EXPECT_NEAR(limitingMagnitude(21.0), 6.1155, 5e-5);
    EXPECT_NEAR(limitingMagnitude(18.0), 3.9681, 5e-5);
    EXPECT_NEAR(limitingMagnitude(22.0), 6.6247, 5e-5);
}

// A slot's instant is its date plus its timeOfDay as a day count. Slot 0 is set exactly a day
// before the clock and slot 1439 one minute before it.
TEST_F(GraphStoreTest, InitStampsTheLastDayUpToAMinuteAgo) {
    store().initGraphStore();
    EXPECT_EQ(fromDayCount(at(0).date + at(0).timeOfDay),
              QDateTime(QDate(2015, 3, 4), QTime(10, 0)));
    EXPECT_EQ(fromDayCount(at(1439).date + at(1439).timeOfDay),
              QDateTime(QDate(2015, 3, 5), QTime(9, 59)));
}

TEST_F(GraphStoreTest, SaveThenLoadIsByteIdentical) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100, 1100);
    for (GraphRecord& r : store().records()) {
        // This walks every float field from temperature to thermalWindCopy as one run of memory,
        // so it only works while those fields are contiguous floats in GraphRecord.
        for (float* f = &r.temperature; f <= &r.thermalWindCopy; ++f) {
            *f = value(random);
        }
        r.date = 42068;
        r.timeOfDay = 0.25;
    }
    store().saveGraphFile();
    QFile file(t.dirPath("zaqgraf.hex"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // 149760 bytes is 1440 records of 104 bytes each. The file is compared byte for byte with the
    // in-memory array, so the saved format is the records' raw memory image.
    ASSERT_EQ(saved.size(), 149760);
    EXPECT_EQ(std::memcmp(saved.constData(), store().records().data(), 149760), 0);

    // A second context that loads a copy of the file must end up with the same bytes in memory.
    TestContext other;
    QFile::copy(t.dirPath("zaqgraf.hex"), other.dirPath("zaqgraf.hex"));
    other.app.graphStore.loadGraphFile();
    EXPECT_EQ(std::memcmp(other.app.graphStore.records().data(), store().records().data(), 149760),
              0);
}

TEST_F(GraphStoreTest, AFileOfTheWrongSizeIsRefusedWithAMessage) {
    QFile file(t.dirPath("zaqgraf.hex"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, '\x7F'));
    file.close();
    store().initGraphStore();
    EXPECT_THAT(t.lines(),
                ::testing::ElementsAre("Fichero zaqgraf.hex de tamaño incorrecto, no cargado."));
    EXPECT_FLOAT_EQ(at(0).temperature, 0.0f);
    EXPECT_EQ(at(0).date, 42067);
}

// requestDayDump queues "(@t0000)" for the station and restamps every slot's time, but it leaves
// the stored values, such as the 7.5 in slot 100, untouched.
TEST_F(GraphStoreTest, RequestDayDumpRestampsTheTimesAndAsksTheStation) {
    at(100);
    store().records()[100].temperature = 7.5f;
    store().requestDayDump(t.app.queue);
    EXPECT_EQ(t.app.queue.top(), "(@t0000)");
    EXPECT_FLOAT_EQ(at(100).temperature, 7.5f);
    EXPECT_EQ(fromDayCount(at(1439).date + at(1439).timeOfDay),
              QDateTime(QDate(2015, 3, 5), QTime(9, 59)));
}

// Each of the 19 fed series gets one point per slot. temperature2 stays empty. The x labels run
// from the newest minute at 0 back to 24 hours ago.
TEST_F(GraphStoreTest, ARedrawOfAFreshStoreDrawsZerosWithTheLastDaysTimes) {
    store().initGraphStore();
    redrawGraphs(store(), t.app.chartModel);
    ChartModel& m = t.app.chartModel;
    int fed = 0;
    for (const Chart& chart : m.charts) {
        for (const ChartSeries& s : chart.series) {
            if (!s.points.empty()) {
                ++fed;
                EXPECT_EQ(s.points.size(), 1440u) << s.title.toStdString();
                EXPECT_EQ(s.points.front().y(), 0.0);
            }
        }
    }
    EXPECT_EQ(fed, 19);
    EXPECT_TRUE(m.temperature2().points.empty());
    ASSERT_EQ(m.pointLabels.size(), 1440);
    EXPECT_EQ(m.pointLabels.front(), "9:59:00");  // x = 0 is the newest minute
    EXPECT_EQ(m.pointLabels.back(), "10:00:00");  // 24 hours ago
    EXPECT_EQ(m.humidity().pointColour, colours::blue);
}

// Feeding a sky-temperature message switches on the thermal-cloud series, which starts inactive.
TEST_F(GraphStoreTest, ASkyTemperatureActivatesTheThermalCloudSeries) {
    EXPECT_FALSE(t.app.chartModel.thermalCloud().active);
    t.feed("(>101 -12.0)");
    EXPECT_TRUE(t.app.chartModel.thermalCloud().active);
}

// Instants made from day counts are wall-clock arithmetic: on the two change days of Madrid the
// sun's UT and a stored block's time must not move by the hour the clock jumps.
struct ChangeDayCase {
    // The case's name also names the test instance.
    const char* name;
    // day and time give the instant checked on a change day. At noon on that day the fake clock is
    // set.
    QDate day;
    QTime time;
    // This number is written into EHorasTU before the sun position is asked for.
    int hoursFromUt;
};

// Sets TZ to Europe/Madrid for each test and restores the earlier value afterwards. tzset is
// called after each change so that the C library's local-time functions read the new variable.
class DaylightSavingTest : public ::testing::TestWithParam<ChangeDayCase> {
  protected:
    void SetUp() override {
        const QByteArray before = qgetenv("TZ");
        // A null QByteArray means TZ was not set at all. Keeping nullopt makes TearDown unset the
        // variable instead of leaving it set to an empty value.
        savedTz_ = before.isNull() ? std::nullopt : std::optional(before);
        qputenv("TZ", "Europe/Madrid");
        ::tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            qputenv("TZ", *savedTz_);
        } else {
            qunsetenv("TZ");
        }
        ::tzset();
    }
    std::optional<QByteArray> savedTz_;
};

TEST_P(DaylightSavingTest, TheSunAndTheRefillKeepTheWallClock) {
    const ChangeDayCase& c = GetParam();
    TestContext t;
    t.clock.set(QDateTime(c.day, QTime(12, 0)));
    t.app.settingsForm.EHorasTU.text = QString::number(c.hoursFromUt);
    t.app.settingsForm.ELatGrad.text = "40";
    t.app.settingsForm.ELatMin.text = "25";
    t.app.settingsForm.Ens.text = "N";
    t.app.settingsForm.ELongHoras.text = "3";
    t.app.settingsForm.ELongMin.text = "40";
    t.app.settingsForm.Eeo.text = "O";
    // In UTC no time of the day is skipped or repeated: the same wall clock, without a change.
    const auto local = t.app.sun.sunPosition(QDateTime(c.day, c.time));
    const auto wall = t.app.sun.sunPosition(QDateTime(c.day, c.time, QTimeZone::utc()));
    ASSERT_TRUE(local && wall);
    EXPECT_DOUBLE_EQ(local->altitude, wall->altitude) << c.name;

    QTime refilledAt;
    // The callback receives the instant the store computes for the refilled block. It records that
    // instant's time and returns an expected radiation of 0.
    GraphStore store(t.dirPath("g.hex"), t.clock, t.app.messages, [&](const QDateTime& instant) {
        refilledAt = instant.time();
        return std::optional(0.0);
    });
    // For 03:30 this gives 12600000 / 300000 = block 42, which is minute 210. The reference minute
    // is 720, noon on the fake clock.
    store.refillFromDayRecord(c.time.msecsSinceStartOfDay() / 300'000, BlockRecord{}, 12 * 60);
    EXPECT_EQ(refilledAt, c.time) << c.name;
}

// Spring and Autumn each run once, and the case name is used as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Madrid, DaylightSavingTest,
    ::testing::Values(ChangeDayCase{"Spring", QDate(2015, 3, 29), QTime(3, 30), 1},
                      ChangeDayCase{"Autumn", QDate(2015, 10, 25), QTime(3, 30), 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zaq::test
