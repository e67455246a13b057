#pragma once

#include <QDate>
#include <vector>

#include "astro/SunPosition.h"
#include "history/MinuteRow.h"

namespace zaq {

// One night of one station: the hours of astronomical night (the sun below −18°), of them the
// hours the unattended verdict was safe and the roof open, and in those hours the mean cloud
// cover, the best (darkest) and median sky brightness and the rain that fell.
struct NightRow {
    QDate night;  // the evening's date
    double darkHours = 0;
    double safeHours = 0;
    double openHours = 0;
    double meanCloud = kUnknown;
    double bestSky = kUnknown;
    double medianSky = kUnknown;
    double rainMm = 0;
};

inline constexpr double kAstronomicalNight = -18;

// The sun's altitude at a local instant, by the program's own solar theory evaluated at that
// instant (not at the PC clock's now), so that imported years get their own nights.
double sunAltitudeAt(const QDateTime& local, const Site& site);

// The values a night's statistics read.
extern const std::vector<MinuteValue> kNightValues;

// A night runs from the evening's local noon to the next noon.
QDate nightOf(qint64 t);
qint64 nightStart(const QDate& night);
qint64 nightEnd(const QDate& night);
// The rows of one night, oldest first.
NightRow nightStats(const QDate& night, const std::vector<MinuteRow>& rows);

}  // namespace zaq
