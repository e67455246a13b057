/*
 * Copies the 24-hour graph store into the chart model and then increments the model's revision.
 * Each series listed in kFeeds gets one point per record, and every series shares one list of time
 * labels. Index 0 is the newest record and the index grows toward the oldest, so a point's x is
 * its number of minutes before the newest record.
 */
#include "graphs/ChartRedraw.h"

#include <QTime>
#include <algorithm>
#include <cmath>

#include "formats/DateTimeText.h"
#include "graphs/ChartModel.h"
#include "graphs/GraphStore.h"

namespace zaq {
namespace {

// The point colour of the expected-radiation series, which the shared colour set does not name.
constexpr Colour kFuchsia = Colour::rgb(255, 0, 255);

// Pairs a series accessor of ChartModel with the GraphRecord field it draws. The loop reaches both
// through member pointers, so a new series needs only one row in kFeeds.
struct Feed {
    ChartSeries& (ChartModel::*series)();
    float GraphRecord::*field;
    Colour pointColour;
};

// In the order the station PC appended them.
const Feed kFeeds[] = {
    {&ChartModel::temperature, &GraphRecord::temperature, colours::black},
    {&ChartModel::dewPoint, &GraphRecord::dewPoint, colours::red},
    {&ChartModel::windMean, &GraphRecord::windMean, colours::skyBlue},
    {&ChartModel::windMean10, &GraphRecord::windMean10, colours::green},
    {&ChartModel::windMax, &GraphRecord::windMax, colours::blue},
    {&ChartModel::windMin, &GraphRecord::windMin, colours::grey},
    {&ChartModel::thermalWind, &GraphRecord::thermalWind, colours::red},
    {&ChartModel::windDirection, &GraphRecord::windDirection, colours::red},
    {&ChartModel::rainGauge, &GraphRecord::rainGauge, colours::red},
    {&ChartModel::cloud, &GraphRecord::cloudPercent, colours::grey},
    {&ChartModel::thermalCloud, &GraphRecord::thermalCloud, colours::grey},
    {&ChartModel::rain, &GraphRecord::rainPercent, colours::red},
    {&ChartModel::humidity, &GraphRecord::humidity, colours::blue},
    {&ChartModel::solarRadiation, &GraphRecord::solarRadiation, colours::green},
    {&ChartModel::skyBrightness, &GraphRecord::skyBrightness, colours::green},
    {&ChartModel::limitingMagnitude, &GraphRecord::limitingMagnitude, colours::red},
    {&ChartModel::pressureSeaLevel, &GraphRecord::pressureSeaLevel, colours::blue},
    {&ChartModel::pressureStation, &GraphRecord::pressureStation, colours::blue},
    {&ChartModel::expectedRadiation, &GraphRecord::expectedRadiation, kFuchsia},
};

}  // namespace

void redrawGraphs(const GraphStore& store, ChartModel& model) {
    const auto& records = store.records();
    constexpr int n = GraphStore::kRecords;
    // This series is emptied on each redraw and no feed refills it, so it is drawn with no points.
    model.temperature2().points.clear();
    model.pointLabels.clear();
    model.pointLabels.reserve(n);
    model.pointTimes.resize(n);
    for (int i = 0; i < n; ++i) {
        // A damaged file may hold anything here.
        const double time = records[static_cast<std::size_t>(n - 1 - i)].timeOfDay;
        // A time outside [0, 1) would give an invalid QTime, so it is shown as midnight.
        const double safe = time >= 0.0 && time < 1.0 ? time : 0.0;
        model.pointTimes[static_cast<std::size_t>(i)] = safe;
        // Rounding can reach a full day: 0.9999999999 × 86400000 rounds to 86400000. That is not a
        // valid time of day, so the value is capped one millisecond below it.
        const long ms = std::min(86399999L, std::lround(safe * 86400000.0));
        model.pointLabels << longTimeText(QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    }
    for (const Feed& feed : kFeeds) {
        ChartSeries& series = (model.*feed.series)();
        // The point colour is set again on every redraw, so a view that changed it gets it back at
        // the next redraw.
        series.pointColour = feed.pointColour;
        series.points.resize(n);
        for (int i = 0; i < n; ++i) {
            const GraphRecord& r = records[static_cast<std::size_t>(n - 1 - i)];
            // The x value is the index, not the time. A view turns indexes into times through
            // pointLabels or pointTimes.
            series.points[static_cast<std::size_t>(i)] = QPointF(i, r.*feed.field);
        }
    }
    // Views compare this counter with the one they last drew and replace their series only when it
    // has moved.
    ++model.revision;
}

}  // namespace zaq
