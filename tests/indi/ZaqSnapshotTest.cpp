/*
 * Checks how a ZaqSnapshot becomes named INDI weather values and how a roof state string maps to a
 * RoofView. valuesOf turns the value list into a map keyed by name so each check can look up one
 * parameter. reachedAndSafe gives the base snapshot, and each case changes one or a few of its
 * fields. The roof cases run as a parameter table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ZaqSnapshot.h"

namespace zaq::indi {
namespace {

// A name that appears twice keeps its last value.
std::map<std::string, double> valuesOf(const ZaqSnapshot& s) {
    std::map<std::string, double> values;
    for (const WeatherValue& v : weatherValues(s)) {
        values[v.name] = v.value;
    }
    return values;
}

// The base snapshot: reached, station heard, said safe, cloud fraction 0.25, precipitation and 13
// km/h of wind.
ZaqSnapshot reachedAndSafe() {
    ZaqSnapshot s;
    s.reached = true;
    s.safe = true;
    s.stationSilent = false;
    s.cloudFraction = 0.25;
    s.precipitation = true;
    s.windKmh = 13;
    return s;
}

// ZAQ_SAFE is 1 only when the program was reached, hears the station and says safe; an
// unreached program gives nothing else, so the last readings stay shown.
TEST(ZaqSnapshotTest, TheCriticalParameterIsZaqsOwnVerdict) {
    // The fraction 0.25 shows as 25 % and precipitation as 1. The sky temperature is NaN because
    // it was never set. ZAQ_RAIN stays 0 because there are no reason keys.
    const auto safe = valuesOf(reachedAndSafe());
    EXPECT_EQ(safe.at("ZAQ_SAFE"), 1);
    EXPECT_EQ(safe.at("WEATHER_CLOUD_COVER"), 25);
    EXPECT_EQ(safe.at("WEATHER_RAIN"), 1);
    EXPECT_EQ(safe.at("WEATHER_WIND_SPEED"), 13);
    EXPECT_TRUE(std::isnan(safe.at("WEATHER_SKY_TEMPERATURE")));
    EXPECT_EQ(safe.at("ZAQ_RAIN"), 0);

    // A light for each of the program's reasons and alarms, none for a key it does not know,
    // and the reopening delay's.
    ZaqSnapshot refused = reachedAndSafe();
    refused.safe = false;
    refused.skyMagnitude = 15.98765;
    // "someday" is a key with no light of its own, so it must not appear among the lit values.
    refused.reasonKeys = {"rain", "sky", "someday"};
    refused.alarmKeys = {"roofNotClosed"};
    refused.reopenWait = true;
    std::map<std::string, double> lights;
    for (const auto& [name, value] : valuesOf(refused)) {
        // Keeping only nonzero ZAQ_ values leaves the lights that are on and drops the WEATHER_
        // readings.
        if (name.rfind("ZAQ_", 0) == 0 && value != 0) {
            lights[name] = value;
        }
    }
    EXPECT_EQ(lights, (std::map<std::string, double>{{"ZAQ_RAIN", 1},
                                                     {"ZAQ_SKY", 1},
                                                     {"ZAQ_ALARM_ROOF_NOT_CLOSED", 1},
                                                     {"ZAQ_REOPEN_WAIT", 1}}));
    // The sky magnitude is rounded to two decimals: 15.98765 becomes 15.99.
    EXPECT_DOUBLE_EQ(valuesOf(refused).at("WEATHER_SKY_QUALITY"), 15.99);

    ZaqSnapshot silent = reachedAndSafe();
    silent.stationSilent = true;
    EXPECT_EQ(valuesOf(silent).at("ZAQ_SAFE"), 0);
    ZaqSnapshot unsafe = reachedAndSafe();
    unsafe.safe = false;
    EXPECT_EQ(valuesOf(unsafe).at("ZAQ_SAFE"), 0);
    ZaqSnapshot unreached = reachedAndSafe();
    unreached.reached = false;
    // An unreached program gives a map with ZAQ_SAFE alone, at 0.
    EXPECT_EQ(valuesOf(unreached), (std::map<std::string, double>{{"ZAQ_SAFE", 0}}));
}

// One row of the roof table: the state text and the expected shutter, park and movement flags.
struct RoofCase {
    const char* state;
    RoofView::Shutter shutter;
    bool parked;
    bool moving;
};

class RoofViewTest : public ::testing::TestWithParam<RoofCase> {};

// Parked is closed; a roof on its way keeps the park state it is leaving.
TEST_P(RoofViewTest, ShowsTheRoofAsARollOffRoof) {
    const RoofView view = roofView(QString::fromLatin1(GetParam().state));
    EXPECT_EQ(view.shutter, GetParam().shutter);
    EXPECT_EQ(view.parked, GetParam().parked);
    EXPECT_EQ(view.moving, GetParam().moving);
}

using S = RoofView::Shutter;
// The names use the case index because the empty state cannot form a test name.
INSTANTIATE_TEST_SUITE_P(States, RoofViewTest,
                         ::testing::Values(RoofCase{"open", S::Opened, false, false},
                                           RoofCase{"open2", S::Opened, false, false},
                                           RoofCase{"closed", S::Closed, true, false},
                                           RoofCase{"opening", S::Moving, true, true},
                                           RoofCase{"closing", S::Moving, false, true},
                                           RoofCase{"unknown", S::Unknown, false, false},
                                           RoofCase{"", S::Unknown, false, false}),
                         [](const auto& info) { return "State" + std::to_string(info.index); });

}  // namespace
}  // namespace zaq::indi
