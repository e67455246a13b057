/*
 * Tests how the station's daily maximum and minimum messages, kinds 'M' and 'm' with block 1373,
 * fill StationExtremes and the main form's maximum and minimum labels. Each message is fed through
 * TestContext, so it goes through the program's own dispatcher and wiring. The checks cover the
 * text format of each label and the Windows-1252 reading of text fields. They also cover how a
 * saturated humidity sensor is stored and shown, and that other blocks or kinds change nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using Q = StationExtremes;

// Through the program's own dispatcher and wiring.
TEST(DailyExtremesTest, TheExampleAsMaximaFillsTheMaxColumn) {
    TestContext t;
    t.feed(exampleWithKind("M1373"));
    const MainForm& m = t.app.mainForm;
    // Each label has its own format; the sea-level pressure shows a point as thousands separator,
    // "1.020,0", while the rain-today label uses a point decimal, "112.0".
    const std::vector<std::pair<const Label*, QString>> shown = {{&m.LTemperaturaMax, "13,8"},
                                                                 {&m.LHumedadMax, "11,2"},
                                                                 {&m.LRocioMax, "-12,8"},
                                                                 {&m.LNubesMax, "0"},
                                                                 {&m.LLluviaMax, "8"},
                                                                 {&m.LAnemometroMecMax, "213,1"},
                                                                 {&m.LAnemometroMecMedMax, "234"},
                                                                 {&m.LAnemometroTermMax, "180,0"},
                                                                 {&m.LPluviometroMax, "112.0"},
                                                                 {&m.LBarometroMax, "1.020,0"},
                                                                 {&m.LBarometroAbsMax, "940,8"},
                                                                 {&m.LMagnitudVMax, "18,50"},
                                                                 {&m.LLuzDiaMax, "078"},
                                                                 {&m.LVFuenteMax, "11,5"}};
    for (const auto& [label, text] : shown) {
        EXPECT_EQ(label->text, text);
    }
    // Only maxima arrived, so the minimum labels keep "---" and the stored minima stay 0.
    EXPECT_EQ(m.LTemperaturaMin.text, "---");
    const StationExtremes& e = t.app.stationExtremes;
    EXPECT_TRUE(e.stationMaxReceived);
    EXPECT_FLOAT_EQ(e.max[Q::PressureSea], 1020.0f);
    EXPECT_FLOAT_EQ(e.max[Q::RainToday], 112.0f);
    EXPECT_FLOAT_EQ(e.max[Q::Supply], 11.5f);
    EXPECT_FLOAT_EQ(e.min[Q::Temperature], 0.0f);
}

// The fields shown as text are station bytes like any other: Windows-1252.
TEST(DailyExtremesTest, FieldTextsAreReadAsWindows1252) {
    TestContext t;
    // Byte 0x80 at offset 35 is the euro sign in Windows-1252.
    t.feed(withField(exampleWithKind("M1373"), 35,
                     "\x80"
                     "78"));
    EXPECT_EQ(t.app.mainForm.LLuzDiaMax.text, QString::fromUtf8("\u20AC78"));
}

struct HumidityCase {
    const char* kind;
    const char* field;
    float stored;
    const char* shown;
};

class DailyHumidityTest : public ::testing::TestWithParam<HumidityCase> {};

TEST_P(DailyHumidityTest, ASaturatedSensorIsTakenAsNearlyFull) {
    const HumidityCase& c = GetParam();
    TestContext t;
    // Humidity is at offset 50. "015" in a maxima message is stored as 99.9 but as 1.5 in a minima
    // one; "000" in a minima message gives 99.8.
    t.feed(withField(exampleWithKind(c.kind), 50, c.field));
    const bool maxima = c.kind[0] == 'M';
    const StationExtremes& e = t.app.stationExtremes;
    EXPECT_FLOAT_EQ((maxima ? e.max : e.min)[Q::Humidity], c.stored);
    EXPECT_EQ((maxima ? t.app.mainForm.LHumedadMax : t.app.mainForm.LHumedadMin).text, c.shown);
    // Only an 'M' message sets stationMaxReceived.
    EXPECT_EQ(e.stationMaxReceived, maxima);
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyHumidityTest,
                         ::testing::Values(HumidityCase{"M1373", "015", 99.9f, "99,9"},
                                           HumidityCase{"M1373", "020", 2.0f, "2,0"},
                                           HumidityCase{"m1373", "000", 99.8f, "99,8"},
                                           HumidityCase{"m1373", "015", 1.5f, "1,5"}),
                         [](const auto& info) {
                             // caseName builds each test's name from the kind and the field text.
                             return caseName(info.param.kind, info.param.field);
                         });

TEST(DailyExtremesTest, OtherBlocksAndTheTextElsewhereChangeNothing) {
    TestContext t;
    // Block 1374 is ignored, and an 'X' message with "M1373)" inside it is ignored too, so the
    // maxima keep their default values.
    t.feed(exampleWithKind("M1374"));
    t.feed(withField(exampleWithKind("X1373"), 40, "M1373)"));
    EXPECT_FALSE(t.app.stationExtremes.stationMaxReceived);
    EXPECT_EQ(t.app.mainForm.LTemperaturaMax.text, "---");
    EXPECT_EQ(t.app.stationExtremes.max, StationExtremes{}.max);
}

}  // namespace
}  // namespace zaq::test
