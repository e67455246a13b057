/*
 * Produces the weather for any instant: natural() builds daily and multi-day cycles plus a smooth
 * wobble from the epoch seconds and the sun's altitude, then at() layers the scenario's overrides
 * on top and derives the quantities that depend on others. Overrides sit in a map keyed by
 * quantity name; each is a fixed value, a linear ramp between two instants, or a flicker whose
 * side is chosen by the flag that nextMessage() toggles. Nothing else is kept between calls, so an
 * instant gives the same values for as long as the overrides and the flicker flag stay unchanged.
 * Humidity and dew point are coupled: a humidity override recomputes the dew point from it.
 */
#include "WeatherModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zaqsim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// Smooth pseudo-random wobble in −1…1: a sum of slow waves with unrelated periods.
double wobble(double seconds, int channel) {
    // Each channel stretches every period by 13.7% per channel number and shifts the phases, so
    // channels drift independently; the mean of four sines cannot leave −1…1.
    const double periods[] = {47.0, 173.0, 611.0, 2333.0};
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        sum += std::sin(2 * kPi * seconds / (periods[k] * (1.0 + 0.137 * channel)) +
                        channel * 1.91 + k * 0.73);
    }
    return sum / 4.0;
}

double relativeHumidity(double t, double td) {
    // Magnus-type saturation term; the ratio at dew point over air temperature is the relative
    // humidity, e.g. t = td gives 100, clamped to 99.9.
    auto saturation = [](double c) { return std::exp(17.625 * c / (243.04 + c)); };
    return std::clamp(100.0 * saturation(td) / saturation(t), 1.0, 99.9);
}

double dewPointFrom(double t, double rh) {
    // Inverse of relativeHumidity, solved for the dew point; rh is clamped to at least 1 so the
    // logarithm stays finite.
    const double g = std::log(std::clamp(rh, 1.0, 100.0) / 100.0) + 17.625 * t / (243.04 + t);
    return 243.04 * g / (17.625 - g);
}

}  // namespace

double WeatherModel::sunAltitudeDeg(const QDateTime& moment) const {
    const QDateTime utc = moment.toUTC();
    const int day = utc.date().dayOfYear();
    // Declination swings ±23.44° over the year from the day number alone.
    const double declination = 23.44 * std::sin(2 * kPi * (284 + day) / 365.0);
    const double utcHours = utc.time().msecsSinceStartOfDay() / 3'600'000.0;
    // Local solar time is UTC shifted by 15° per hour of longitude, with no finer correction: at
    // −3.7° solar noon falls near 12:15 UTC.
    const double solarHours = utcHours + site_.longitudeDeg / 15.0;
    const double hourAngle = (solarHours - 12.0) * 15.0;
    const double lat = site_.latitudeDeg * kDeg;
    const double s = std::sin(lat) * std::sin(declination * kDeg) +
                     std::cos(lat) * std::cos(declination * kDeg) * std::cos(hourAngle * kDeg);
    // The clamp keeps asin's argument in range when rounding pushes it just past ±1.
    return std::asin(std::clamp(s, -1.0, 1.0)) / kDeg;
}

Weather WeatherModel::natural(const QDateTime& moment) const {
    const double t = static_cast<double>(moment.toSecsSinceEpoch());
    const double hour = moment.time().msecsSinceStartOfDay() / 3'600'000.0;
    const double sun = sunAltitudeDeg(moment);
    const double daylightFactor = std::max(0.0, std::sin(sun * kDeg));

    Weather w;
    // Peaks at hour 15 of the moment's own clock time, where the sine is 1 (18 °C before wobble),
    // and bottoms near 4 °C at 03:00.
    w.temperatureC = 11.0 + 7.0 * std::sin(2 * kPi * (hour - 9.0) / 24.0) + 1.2 * wobble(t, 1);
    // The dew point sits 2.5 °C below the temperature at night and up to 9.5 °C below with the sun
    // overhead, so humidity falls through the day.
    w.dewPointC = w.temperatureC - (2.5 + 7.0 * daylightFactor) - 0.8 * std::fabs(wobble(t, 2));
    w.pressureSeaHpa = 1016.0 + 5.0 * std::sin(2 * kPi * t / (3 * 86400.0)) + 0.3 * wobble(t, 3);
    const double base =
        std::max(0.0, 7.0 + 4.0 * std::sin(2 * kPi * t / 21600.0) + 3.0 * wobble(t, 4));
    w.windMeanKmh = base;
    // The gust wobble runs on seven-times-faster time, so gusts change quickly around the slower
    // mean.
    w.windKmh = std::max(0.0, base * (1.0 + 0.5 * wobble(t * 7.0, 5)));
    // May leave 0…360 here; at() wraps it after the overrides.
    w.directionDeg = 225.0 + 60.0 * std::sin(2 * kPi * t / 14400.0) + 25.0 * wobble(t, 6);
    w.cloudPct = std::clamp(12.0 + 10.0 * wobble(t, 7), 0.0, 100.0);
    // humidityPct is left at zero here; applyOverrides always computes it.
    w.rainSensorPct = 0;
    w.supplyV = 12.4 + 0.8 * daylightFactor + 0.05 * wobble(t, 8);
    return w;
}

Weather WeatherModel::at(const QDateTime& moment) const {
    Weather w = natural(moment);
    applyOverrides(w, moment);

    // The double fmod maps negatives into range: −30 gives −30 + 360 = 330.
    w.directionDeg = std::fmod(std::fmod(w.directionDeg, 360.0) + 360.0, 360.0);
    w.thermalWindKmh = overridden(QStringLiteral("thermalwind"), w.windKmh * 1.05, moment);
    // A wet sensor means rain in the gauge, unless the scenario says how much.
    const double rate = w.rainSensorPct >= 30.0 ? w.rainSensorPct / 20.0 : 0.0;
    w.rainRateMmH = overridden(QStringLiteral("rainrate"), rate, moment);

    const double sun = sunAltitudeDeg(moment);
    // Example: sun at 30° with 12% cloud gives 1000 × 0.5 × 0.91 = 455; full cloud leaves a
    // quarter of the clear value.
    const double light = 1000.0 * std::max(0.0, std::sin(sun * kDeg)) * (1.0 - 0.0075 * w.cloudPct);
    w.daylight = overridden(QStringLiteral("daylight"), std::clamp(light, 0.0, 999.0), moment);

    // Sky brightness: 21.5 on a clear dark night, brighter under clouds and with the sun.
    double sky = 21.5 - 0.02 * w.cloudPct;
    if (sun > -18.0) {
        // From astronomical twilight (−18°) to sunrise the sky brightens linearly by up to 11
        // magnitudes; below −18° only the cloud term applies.
        sky -= (std::min(sun, 0.0) + 18.0) / 18.0 * 11.0;
    }
    if (sun > 0.0) {
        // Clear sky with the sun at 60° or higher: 21.5 − 11 − 5 = 5.5.
        sky -= std::min(sun, 60.0) / 60.0 * 5.0;
    }
    w.skyMagnitude = overridden(QStringLiteral("sky"), sky, moment);
    // 0.1185 hPa per metre: at 620 m the station reads about 73.5 hPa below sea level.
    w.pressureAbsHpa = w.pressureSeaHpa - site_.altitudeM * 0.1185;
    return w;
}

// Callers are expected to check names here before ramp(), which looks them up with at() in its own
// table.
bool WeatherModel::isQuantity(const QString& name) {
    static const QStringList names = {"temperature", "dewpoint",    "humidity",  "pressure", "wind",
                                      "meanwind",    "thermalwind", "direction", "cloud",    "rain",
                                      "rainrate",    "daylight",    "sky",       "supply"};
    return names.contains(name);
}

void WeatherModel::set(const QString& name, double value) {
    // from equals to and the end is invalid, so overridden() returns the value at any instant.
    overrides_[name] = Override{value, value, {}, {}};
}

void WeatherModel::ramp(const QString& name, double to, const QDateTime& from,
                        const QDateTime& until) {
    // The ramp starts from what the quantity shows now.
    const double start = overridden(name, std::nan(""), from);
    const Weather now = at(from);
    const std::map<QString, double> current = {{"temperature", now.temperatureC},
                                               {"dewpoint", now.dewPointC},
                                               {"humidity", now.humidityPct},
                                               {"pressure", now.pressureSeaHpa},
                                               {"wind", now.windKmh},
                                               {"meanwind", now.windMeanKmh},
                                               {"thermalwind", now.thermalWindKmh},
                                               {"direction", now.directionDeg},
                                               {"cloud", now.cloudPct},
                                               {"rain", now.rainSensorPct},
                                               {"rainrate", now.rainRateMmH},
                                               {"daylight", now.daylight},
                                               {"sky", now.skyMagnitude},
                                               {"supply", now.supplyV}};
    const double origin = std::isnan(start) ? current.at(name) : start;
    overrides_[name] = Override{origin, to, from, until};
}

void WeatherModel::flicker(const QString& name, double low, double high) {
    // from carries the low value and to the high one; the flag picks between them.
    overrides_[name] = Override{low, high, {}, {}, true};
}

void WeatherModel::release(const QString& name) {
    overrides_.erase(name);
}

double WeatherModel::overridden(const QString& name, double natural,
                                const QDateTime& moment) const {
    const auto it = overrides_.find(name);
    if (it == overrides_.end()) {
        return natural;
    }
    const Override& o = it->second;
    if (o.flicker) {
        return flickerHigh_ ? o.to : o.from;
    }
    // An invalid end means a fixed value; after a ramp's end its target is held.
    if (!o.end.isValid() || moment >= o.end) {
        return o.to;
    }
    if (moment <= o.start) {
        return o.from;
    }
    // Reached only when start < moment < end, so the divisor is positive. Example: a 300 s ramp
    // from 10 to 90 gives f = 0.2 at 60 s and returns 26.
    const double f = static_cast<double>(o.start.msecsTo(moment)) / o.start.msecsTo(o.end);
    return o.from + (o.to - o.from) * f;
}

void WeatherModel::applyOverrides(Weather& w, const QDateTime& moment) const {
    w.temperatureC = overridden(QStringLiteral("temperature"), w.temperatureC, moment);
    w.dewPointC = overridden(QStringLiteral("dewpoint"), w.dewPointC, moment);
    // Recomputed after the temperature and dew point overrides, so humidity follows either of
    // them.
    w.humidityPct = relativeHumidity(w.temperatureC, w.dewPointC);
    // A humidity override wins, and the dew point is derived back from it so the two stay
    // consistent.
    if (overrides_.count(QStringLiteral("humidity"))) {
        w.humidityPct = overridden(QStringLiteral("humidity"), w.humidityPct, moment);
        w.dewPointC = dewPointFrom(w.temperatureC, w.humidityPct);
    }
    w.pressureSeaHpa = overridden(QStringLiteral("pressure"), w.pressureSeaHpa, moment);
    w.windKmh = overridden(QStringLiteral("wind"), w.windKmh, moment);
    w.windMeanKmh = overridden(QStringLiteral("meanwind"), w.windMeanKmh, moment);
    w.directionDeg = overridden(QStringLiteral("direction"), w.directionDeg, moment);
    w.cloudPct = overridden(QStringLiteral("cloud"), w.cloudPct, moment);
    w.rainSensorPct = overridden(QStringLiteral("rain"), w.rainSensorPct, moment);
    w.supplyV = overridden(QStringLiteral("supply"), w.supplyV, moment);
}

}  // namespace zaqsim
