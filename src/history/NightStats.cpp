/*
 * Summarises one night of one station from its minute rows. The night runs from one local noon to
 * the next: nightOf, nightStart and nightEnd find that span so the caller can pick the rows for
 * nightStats. nightStats reads the rows once. Dark rows add to the hour totals, the cloud mean and
 * the sky samples, and rain is counted only where it rose into a dark row.
 */
#include "history/NightStats.h"

#include <algorithm>

#include "formats/DayCount.h"

namespace zaq {
namespace {

constexpr int kNoonSeconds = 12 * 3600;

// A row whose sun altitude is unknown is never dark, so it adds nothing to any total.
bool dark(const MinuteRow& row) {
    return row.known(MinuteValue::SunAltitude) &&
           row[MinuteValue::SunAltitude] < kAstronomicalNight;
}

// An unknown value counts as off, as does zero or below.
bool flag(const MinuteRow& row, MinuteValue v) {
    return row.known(v) && row[v] > 0;
}

// Takes the values by copy, so sorting leaves the caller's order alone; an empty list gives
// kUnknown. For {4, 1, 3, 2}: sorted to 1, 2, 3, 4, mid is 2, the count is even, so the median is
// (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) {
        return kUnknown;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

const std::vector<MinuteValue> kNightValues = {
    MinuteValue::SunAltitude, MinuteValue::SafeUnattended, MinuteValue::RoofOpen,
    MinuteValue::Cloud,       MinuteValue::SkyBrightness,  MinuteValue::RainDay};

double sunAltitudeAt(const QDateTime& local, const Site& site) {
    const double dayCount = toDayCount(local);
    return sunPositionAt(dayCount, site, daysSinceEpoch(dayCount)).altitude;
}

QDate nightOf(qint64 t) {
    // Moving the instant back twelve hours puts anything before noon in the previous evening:
    // 03:00 on the 5th becomes 15:00 on the 4th, which is the night of the 4th.
    return localTime(t - kNoonSeconds).date();
}

qint64 nightStart(const QDate& night) {
    return utcSeconds(night, QTime(12, 0));
}

qint64 nightEnd(const QDate& night) {
    return nightStart(night.addDays(1));
}

NightRow nightStats(const QDate& night, const std::vector<MinuteRow>& rows) {
    using V = MinuteValue;
    NightRow out;
    out.night = night;
    // Seconds, summed exactly, then hours.
    qint64 darkSeconds = 0, safeSeconds = 0, openSeconds = 0;
    double cloudSum = 0;
    int cloudCount = 0;
    std::vector<double> skies;
    // Points at the row just before this one, dark or not, so each rise is measured against the
    // row immediately earlier.
    const MinuteRow* previous = nullptr;
    for (const MinuteRow& row : rows) {
        // The rain gauge counts the day: only its rises are rain, its reset at a new day is not.
        if (previous != nullptr && row.known(V::RainDay) && previous->known(V::RainDay) &&
            row[V::RainDay] > (*previous)[V::RainDay] && dark(row)) {
            out.rainMm += row[V::RainDay] - (*previous)[V::RainDay];
        }
        previous = &row;
        if (!dark(row)) {
            continue;
        }
        darkSeconds += row.span;
        safeSeconds += flag(row, V::SafeUnattended) ? row.span : 0;
        openSeconds += flag(row, V::RoofOpen) ? row.span : 0;
        if (row.known(V::Cloud)) {
            cloudSum += row[V::Cloud];
            ++cloudCount;
        }
        if (row.known(V::SkyBrightness) && row[V::SkyBrightness] > 0) {
            skies.push_back(row[V::SkyBrightness]);
        }
    }
    out.darkHours = darkSeconds / 3600.0;
    out.safeHours = safeSeconds / 3600.0;
    out.openHours = openSeconds / 3600.0;
    out.meanCloud = cloudCount > 0 ? cloudSum / cloudCount : kUnknown;
    // The best sky is read before skies is moved into median. Readings of zero or below never
    // enter the list.
    out.bestSky = skies.empty() ? kUnknown : *std::max_element(skies.begin(), skies.end());
    out.medianSky = median(std::move(skies));
    return out;
}

}  // namespace zaq
