#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "history/Archive.h"
#include "history/WhatIf.h"

namespace zaq::test {
namespace {

using V = MinuteValue;

// Two hours of minutes, the temperature rising a degree a minute from 0, asked in at most ten
// points: six of twenty minutes from the ten-minute summaries; in at most 200, every minute. The
// means, minima and maxima are the database's.
TEST(HistoryQueriesTest, ARangeIsAggregatedToItsPointsByTheDatabase) {
    QTemporaryDir dir;
    Archive archive({"sqlite", dir.filePath("h.sqlite"), "", "obs"});
    ASSERT_TRUE(archive.open());
    const qint64 start = 1'800'000'000;
    std::vector<MinuteRow> rows;
    for (int m = 0; m < 120; ++m) {
        MinuteRow row;
        row.t = start + m * 60;
        row[V::Temperature] = m;
        rows.push_back(row);
    }
    ASSERT_EQ(archive.insertMinutes(rows), 120);
    const auto table = archive.series(start, start + 7200, 10);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 6u);
    const auto column = [&](const char* name) { return table->columns.indexOf(name); };
    const auto& third = table->rows[2];
    EXPECT_EQ(third[column("t")].toLongLong(), start + 40 * 60);
    EXPECT_EQ(third[column("minutes")].toLongLong(), 20);
    EXPECT_DOUBLE_EQ(third[column("temperature_mean")].toDouble(), 49.5);
    EXPECT_DOUBLE_EQ(third[column("temperature_min")].toDouble(), 40);
    EXPECT_DOUBLE_EQ(third[column("temperature_max")].toDouble(), 59);
    EXPECT_TRUE(third[column("humidity_mean")].isNull()) << "a value never read is no zero";
    const auto minutes = archive.series(start, start + 7200, 200);
    ASSERT_TRUE(minutes);
    ASSERT_EQ(minutes->rows.size(), 120u);
    EXPECT_DOUBLE_EQ(minutes->rows[119][column("temperature_max")].toDouble(), 119);
}

// A dark night of four hours, in minutes or in a monthly table's five-minute means: clear but for
// a cloud of 75 % from the first hour's end for ten minutes, and a gap of twenty minutes without
// data in the third hour.
struct WhatIfCase {
    const char* name;
    ProposedLimits limits;
    double wouldSafeHours;
    int span = 60;
};

class WhatIfTest : public ::testing::TestWithParam<WhatIfCase> {};

TEST_P(WhatIfTest, TheArchivedNightIsJudgedAgainstTheProposedLimits) {
    std::vector<MinuteRow> rows;
    const qint64 dusk = QDateTime(QDate(2026, 1, 10), QTime(20, 0)).toSecsSinceEpoch();
    const int step = GetParam().span / 60;
    for (int m = step; m <= 240; m += step) {
        if (m > 130 && m <= 150) {
            continue;
        }
        MinuteRow row;
        row.t = dusk + m * 60;
        row.span = GetParam().span;
        row[V::Cloud] = m > 60 && m <= 70 ? 75 : 10;
        row[V::RainSensor] = 0;
        row[V::WindMax] = 12;
        row[V::SkyBrightness] = 20.5;
        row[V::SunAltitude] = -30;
        row[V::SafeUnattended] = m > 80 ? 1 : 0;
        rows.push_back(row);
    }
    QTemporaryDir dir;
    Archive archive({"sqlite", dir.filePath("h.sqlite"), "", "obs"});
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(archive.insertMinutes(rows));
    const auto judged = archive.whatIf(dusk, dusk + 86400, GetParam().limits);
    ASSERT_TRUE(judged) << archive.error().toStdString();
    const std::vector<WhatIfNight>& nights = *judged;
    ASSERT_EQ(nights.size(), 1u);
    EXPECT_EQ(nights[0].night, QDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(nights[0].darkHours, 220 / 60.0);
    EXPECT_DOUBLE_EQ(nights[0].safeHours, (160 - 20) / 60.0);
    EXPECT_NEAR(nights[0].wouldSafeHours, GetParam().wouldSafeHours, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WhatIfTest,
    ::testing::Values(
        // 60 clear minutes; after the cloud's 10 and after the gap, safe again from the tenth
        // clear minute on (minutes 80 to 130, 160 to 240).
        WhatIfCase{"Cloud70Delay10", {70, {}, {}, {}, 10}, (60 + 51 + 81) / 60.0},
        WhatIfCase{"Cloud80Delay10", {80, {}, {}, {}, 10}, (130 + 81) / 60.0},
        WhatIfCase{"Cloud70AtOnce", {70, {}, {}, {}, 0}, (60 + 60 + 90) / 60.0},
        WhatIfCase{"WindLimitBelowTheWind", {{}, {}, 10, {}, 10}, 0},
        WhatIfCase{"SkyLimitDarkerThanTheSky", {{}, {}, {}, 21, 10}, 0},
        // Safe again at the second clear mean after the cloud and after the gap.
        WhatIfCase{
            "FiveMinuteMeansCloud70Delay10", {70, {}, {}, {}, 10}, (60 + 55 + 85) / 60.0, 300}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zaq::test
