/*
 * Tests runPeriodicProcessing, which turns the accumulated ReadingSums into the newest
 * GraphRecord, shifts the store by one slot, and updates panels, chart axes and titles. It also
 * writes the text files and starts the sums and wind extremes again. With no samples it only
 * lowers the minute flag. The last test checks that a raised minute flag makes the next live
 * message run the processing and save the store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "formats/DayCount.h"
#include "support/CaseName.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

class PeriodicProcessingTest : public ::testing::Test {
  protected:
    PeriodicProcessingTest() {
        // At 02:00 there is no expected radiation, so radiation percentages come out as zero.
        t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(2, 0)));  // night: no expected radiation
        t.app.graphStore.initGraphStore();
        // One sample is enough for a run to process the sums instead of skipping them.
        sums().sampleCount = 1;
    }
    ReadingSums& sums() { return t.app.sums; }
    const GraphRecord& newest() { return t.app.graphStore.newest(); }
    void run() { t.app.periodic.runPeriodicProcessing(); }
    // Sets the sample count to the number of angles and adds each angle's sine and cosine after
    // converting degrees to radians.
    void directions(std::initializer_list<int> degrees) {
        sums().sampleCount = static_cast<int>(degrees.size());
        for (const int d : degrees) {
            sums().dirSinSum += std::sin(d / 360.0 * 2 * M_PI);
            sums().dirCosSum += std::cos(d / 360.0 * 2 * M_PI);
        }
    }
    TestContext t;
};

TEST_F(PeriodicProcessingTest, IntegerMeansAreTruncatedBeforeScaling) {
    sums().sampleCount = 2;
    sums().temperatureSum = -45;
    sums().pressureSeaSum = 2040.0f;
    sums().pressureAbsSum = 1881.6f;
    run();
    EXPECT_FLOAT_EQ(newest().temperature, -2.2f);
    EXPECT_FLOAT_EQ(newest().pressureSeaLevel, 1020.0f);
    EXPECT_EQ(t.app.mainForm.PBarometro.text, "1.020,0");
    EXPECT_EQ(t.app.mainForm.PBarometroAbs.text, "940,8");
}

// The sums keep their 99 and zaqdf.txt is not written, so nothing but the flag changes.
TEST_F(PeriodicProcessingTest, WithoutSamplesOnlyTheMinuteFlagIsLowered) {
    sums().sampleCount = 0;
    sums().temperatureSum = 99;
    t.app.flags.minuteFlag = true;
    run();
    EXPECT_FALSE(t.app.flags.minuteFlag);
    EXPECT_EQ(sums().temperatureSum, 99);
    EXPECT_FALSE(QFile::exists(t.dirPath("zaqdf.txt")));
}

struct HighCase {
    int highRecords;
    double axis;
};

class PressureAxisTest : public PeriodicProcessingTest,
                         public ::testing::WithParamInterface<HighCase> {};

TEST_P(PressureAxisTest, ThreeRecordsAbove1030WidenTheAxes) {
    for (int i = 0; i < GetParam().highRecords; ++i) {
        // Each high record goes into a different slot: 100, 400 and 700.
        t.app.graphStore.records()[static_cast<std::size_t>(100 + i * 300)].pressureSeaLevel = 1031;
    }
    run();
    const Chart& p = t.app.chartModel.charts[ChartModel::Pressure];
    // Two high records keep the top at 1030. Three raise both axes to 1040, while the bottom stays
    // 990.
    EXPECT_EQ(p.left.maximum, GetParam().axis);
    EXPECT_EQ(p.right.maximum, GetParam().axis);
    EXPECT_EQ(p.left.minimum, 990);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressureAxisTest,
                         ::testing::Values(HighCase{2, 1030}, HighCase{3, 1040}),
                         [](const auto& info) { return caseName(info.param.highRecords, "high"); });

TEST_F(PeriodicProcessingTest, TheDayRatioIsCappedAt150Percent) {
    // Truncating the day count keeps only its date part, so all 40 records count as today's.
    const double today = std::trunc(toDayCount(t.clock.now()));
    for (int i = 1400; i < 1440; ++i) {
        GraphRecord& r = t.app.graphStore.records()[static_cast<std::size_t>(i)];
        r.date = today;
        r.solarRadiation = 160;
        r.expectedRadiation = 100;
    }
    run();
    // The ratio is 160 / 100 = 160%, which is shown as the cap of 150%. The accumulated 107
    // matches 40 × 160 / 60 ≈ 106.7 rounded.
    EXPECT_EQ(t.app.mainForm.LRadSolacuPorcent.text, "150%");
    EXPECT_EQ(t.app.mainForm.PRadSolacumulada.text, "107");  // 40 minutes of 160 W/m²
}

TEST_F(PeriodicProcessingTest, NoExpectedRadiationGivesZeroPercent) {
    run();
    EXPECT_EQ(t.app.mainForm.LRadSolacuPorcent.text, "0%");
}

// Averaging the sines and cosines gives north here. A plain average of the degrees would give 180.
TEST_F(PeriodicProcessingTest, MeanDirectionAcrossNorthIsNorth) {
    directions({350, 10, 350, 10});
    run();
    EXPECT_NEAR(t.app.periodic.meanWindDirection(), 0.0, 1e-6);
}

TEST_F(PeriodicProcessingTest, MeanDirectionAcrossSouthIsSouth) {
    directions({170, 190});
    run();
    EXPECT_NEAR(t.app.periodic.meanWindDirection(), 180.0, 1e-6);
}

struct CloudCase {
    float skyTemperature;
    float thermalCloud;
};

class ThermalCloudTest : public PeriodicProcessingTest,
                         public ::testing::WithParamInterface<CloudCase> {};

TEST_P(ThermalCloudTest, FromTheSkyTemperatureBelowTheAir) {
    // With one sample, a sum of 100 tenths gives an air temperature of 10.0 °C. A sky at -10 gives
    // a thermal cloud of 40, and a sky at -30 gives -20.
    sums().temperatureSum = 100;  // 10.0 °C
    t.app.readings.skyTemperatureC = GetParam().skyTemperature;
    run();
    EXPECT_FLOAT_EQ(newest().thermalCloud, GetParam().thermalCloud);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThermalCloudTest,
                         ::testing::Values(CloudCase{-10.0f, 40.0f}, CloudCase{-30.0f, -20.0f}),
                         [](const auto& info) {
                             return caseName("sky", info.param.skyTemperature);
                         });

TEST_F(PeriodicProcessingTest, TitlesFollowThePanelsAndTheDaysDarkestSky) {
    MainForm& m = t.app.mainForm;
    m.PPluviometro.text = "1,2";
    m.PPluvioAcumuladoMes.text = "30,5";
    m.PPluvioAcumulado.text = "245";
    m.LAnemometroMecMax.text = "45,3";
    m.PDirNSEO.text = "NE";
    run();
    ChartModel& c = t.app.chartModel;
    EXPECT_EQ(c.rainGauge().title, "Pluviometro mm  Hoy: 1,2  Mes: 30,5  Año: 245");
    EXPECT_EQ(c.windMax().title, "V.Max (45,3)");
    EXPECT_EQ(c.windDirection().title, "Veleta (NE)");
    // Until LMagnitudVMin is set, the sky-brightness title is padded with spaces instead of a
    // minimum.
    EXPECT_EQ(c.skyBrightness().title, "Brillo Cielo (mag/arc sg2)           ");
    m.LMagnitudVMin.text = "21,00";
    // The first run reset the sample count, so a sample is added again for the second run.
    sums().sampleCount = 1;
    run();
    EXPECT_EQ(c.skyBrightness().title, "Brillo Cielo(mag/arcsg2) (min. 21,00)");
    // 6,1 is limitingMagnitude(21.0) shown with one decimal.
    EXPECT_EQ(c.limitingMagnitude().title, "Magnitud V lim.  (NELM) (max.6,1)");
}

// After the shift, the old newest record moves to slot 1438 while reserved stays with its slot.
// The new slot 1439 holds windMean 30 / 3 = 10, the readings' extremes and the clock's instant.
// Max is reset to 0 and min to 500, so the next readings replace both.
TEST_F(PeriodicProcessingTest, TheStoreShiftsTheNewestRecordIsNowAndTheSumsStartAgain) {
    t.app.graphStore.records()[1439].temperature = 5.0f;
    t.app.graphStore.records()[1439].reserved = 1.0f;
    t.app.graphStore.records()[1438].reserved = 2.0f;
    sums().windSum = 30;
    sums().sampleCount = 3;
    t.app.readings.windMaxKmh = 14;
    t.app.readings.windMinKmh = 6;
    run();
    const auto& r = t.app.graphStore.records();
    EXPECT_FLOAT_EQ(r[1438].temperature, 5.0f);
    EXPECT_FLOAT_EQ(r[1438].reserved, 2.0f);  // stays with its slot
    EXPECT_FLOAT_EQ(r[1439].windMean, 10.0f);
    EXPECT_FLOAT_EQ(r[1439].windMax, 14.0f);
    EXPECT_FLOAT_EQ(r[1439].windMin, 6.0f);
    EXPECT_EQ(fromDayCount(r[1439].date + r[1439].timeOfDay), t.clock.now());
    EXPECT_EQ(sums().sampleCount, 0);
    EXPECT_EQ(sums().windSum, 0.0f);
    EXPECT_FLOAT_EQ(t.app.readings.windMaxKmh, 0.0f);
    EXPECT_FLOAT_EQ(t.app.readings.windMinKmh, 500.0f);
    EXPECT_TRUE(QFile::exists(t.dirPath("zaqdf.txt")));
    EXPECT_TRUE(QFile::exists(t.dirPath("easyweather.txt")));
    EXPECT_TRUE(QFile::exists(t.dirPath("cdf.txt")));
    // Point 0 is the new newest slot, so point 1 is the shifted record with its 5.0.
    EXPECT_EQ(t.app.chartModel.temperature().points[1].y(), 5.0);  // redrawn
}

TEST_F(PeriodicProcessingTest, TheMinuteFlagRunsItAtTheNextLiveMessageAndSavesTheStore) {
    // A negative count stands for the start of the program.
    sums().sampleCount = -2;  // as at start
    t.app.flags.minuteFlag = true;
    t.feed("(CAs 080 000 10200 09408 1120 0245 078 11003 +138 112 -128 1800 234 2131 180 a0200)");
    EXPECT_FALSE(t.app.flags.minuteFlag);
    EXPECT_FLOAT_EQ(newest().temperature, 13.8f);
    // The live message supplies the temperature of 13.8, and processing it saves a store file of
    // the full 149760 bytes.
    EXPECT_EQ(QFile(t.dirPath("zaqgraf.hex")).size(), 149760);
}

}  // namespace
}  // namespace zaq::test
