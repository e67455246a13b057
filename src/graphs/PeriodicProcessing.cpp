/*
 * Turns the samples summed since the last run into a new newest record of the 24-hour store, then
 * refreshes what depends on it. runPeriodicProcessing averages the sums over sampleCount and
 * shifts every record one place older. It then writes the averages into the newest slot and
 * updates the mean wind direction, the chart titles and the day's solar energy. After that it
 * writes the files, clears the sums and redraws the charts. The sums, readings, main form and
 * chart model are shared through p_. The order matters: the store must shift before the newest
 * slot is overwritten, and the sums are cleared only after the steps that read them.
 */
#include "graphs/PeriodicProcessing.h"

#include <algorithm>
#include <cmath>

#include "formats/DayCount.h"
#include "formats/NumberFormat.h"
#include "formats/UserNumber.h"
#include "forms/MainForm.h"
#include "graphs/ChartModel.h"
#include "graphs/ChartRedraw.h"
#include "graphs/GraphStore.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/ReadingSums.h"
#include "state/StationFlags.h"

namespace zaq {
namespace {
// 180 / π, which turns the radians from asin and acos into degrees.
constexpr double kToDegrees = 57.29577951308232;
constexpr float kHighPressure = 1030.0f;
// Three or more records above kHighPressure raise the top of both pressure axes from 1030 to 1040.
constexpr int kHighRecordsForWideAxis = 3;
// Caps the shown percentage of measured against expected radiation.
constexpr double kMaxDayPercent = 150.0;
}  // namespace

bool PeriodicProcessing::runPeriodicProcessing() {
    // The flag is cleared before the sample check, so it is consumed even when no sample arrived.
    p_.flags.minuteFlag = false;
    const int n = p_.sums.sampleCount;
    // With no samples there is nothing to average and no division by zero is tried. The store is
    // not shifted, so such a run adds no record.
    if (n < 1) {
        return false;
    }
    // The shown pressures are the averages of the summed samples, as are the record's pressures
    // further on.
    p_.readings.pressureSeaShownHpa = p_.sums.pressureSeaSum / n;
    p_.readings.pressureAbsShownHpa = p_.sums.pressureAbsSum / n;
    p_.main.PBarometro.text = formatNumber(p_.readings.pressureSeaShownHpa, 5, 1);
    p_.main.PBarometroAbs.text = formatNumber(p_.readings.pressureAbsShownHpa, 4, 1);
    // Shifting first leaves the previous newest record still in the last slot, where writeNewest
    // then overwrites it.
    const DaySums day = shiftStore();
    writeNewest(n);
    computeMeanDirection(n);
    setTitles();
    showSolarEnergy(day);
    p_.writeFiles();
    resetSums();
    // Redrawing last means the charts include the record written in this run.
    redrawGraphs(p_.store, p_.model);
    return true;
}

// Every record moves one place older; today's radiation is summed on the way, and the records
// above 1030 hPa decide the pressure axes.
PeriodicProcessing::DaySums PeriodicProcessing::shiftStore() {
    auto& records = p_.store.records();
    const double dayAgo = toDayCount(p_.clock.now().addDays(-1));
    DaySums day;
    int high = 0;
    // Each slot takes the next one's record, so the oldest minute is dropped and the last slot is
    // left as it was.
    for (std::size_t j = 0; j + 1 < records.size(); ++j) {
        // The reserved field belongs to the slot, not to the minute, so it is saved and put back
        // around the copy.
        const float reserved = records[j].reserved;
        records[j] = records[j + 1];
        records[j].reserved = reserved;
        // Dates are whole days. With now at 45001.5, dayAgo is 45000.5, so records dated 45001 are
        // summed and those dated 45000 are not.
        if (records[j].date > dayAgo) {
            day.measured += records[j].solarRadiation;
            day.expected += records[j].expectedRadiation;
        }
        if (records[j].pressureSeaLevel > kHighPressure) {
            ++high;
        }
    }
    // Both axes get the same top, so the sea-level and station pressures stay on one scale.
    const double top = high >= kHighRecordsForWideAxis ? 1040 : 1030;
    p_.model.charts[ChartModel::Pressure].left.maximum = top;
    p_.model.charts[ChartModel::Pressure].right.maximum = top;
    return day;
}

void PeriodicProcessing::writeNewest(int n) {
    const ReadingSums& s = p_.sums;
    const CurrentReadings& r = p_.readings;
    GraphRecord& g = p_.store.newest();
    const QDateTime now = p_.clock.now();
    const double count = toDayCount(now);
    g.date = std::trunc(count);
    g.timeOfDay = count - std::trunc(count);
    // Wind, cloud, rain sensor, pressure, light and sky values are averaged in floating point.
    // Only the tenths-based temperature, dew point and humidity use the integer division below.
    g.windMean = s.windSum / static_cast<float>(n);
    g.windMean10 = s.windMeanSum / static_cast<float>(n);
    g.windMax = r.windMaxKmh;
    g.windMin = r.windMinKmh;
    g.thermalWind = s.windThermalSum / static_cast<float>(n);
    // The expected radiation is taken for the moment of writing. A minute with no expected value
    // gets 0.
    g.expectedRadiation = static_cast<float>(p_.expected(now).value_or(0.0));
    g.windDirection = static_cast<float>(r.windDirectionDeg);
    g.thermalWindCopy = g.thermalWind;
    // Integer division first, as the station PC did: −45 over 2 is −2.2.
    g.temperature = static_cast<float>((s.temperatureSum / n) * 0.1);
    g.dewPoint = static_cast<float>((s.dewPointSum / n) * 0.1);
    g.humidity = static_cast<float>((s.humiditySum / n) * 0.1);
    g.rainGauge = r.rainTodayTenths * 0.1f;
    g.cloudPercent = s.cloudSum / static_cast<float>(n) * 0.1f;
    g.rainPercent = s.rainSensorSum / static_cast<float>(n) * 0.1f;
    // An estimate from the gap between air and sky temperature. For example, 10 °C against a sky
    // at -15 °C gives 100 - 25 × 3 = 25.
    g.thermalCloud = 100.0f - (g.temperature - r.skyTemperatureC) * 3.0f;
    g.pressureSeaLevel = s.pressureSeaSum / static_cast<float>(n);
    g.pressureStation = s.pressureAbsSum / static_cast<float>(n);
    g.solarRadiation = s.daylightSum / static_cast<float>(n);
    g.skyBrightness = s.skyMagnitudeSum / static_cast<float>(n);
    g.limitingMagnitude = limitingMagnitude(g.skyBrightness);
    // Tells the store a new minute is in place.
    p_.store.noteRecordMade();
}

// The sines and cosines of the sampled directions are averaged. When the mean cosine is positive,
// the angle comes from the mean sine. For example, a mean sine of -0.5 gives asin = -30°, which
// becomes 330°. Clamping keeps rounding just past ±1 from making asin or acos return NaN.
void PeriodicProcessing::computeMeanDirection(int n) {
    const double s = p_.sums.dirSinSum / n;
    const double c = p_.sums.dirCosSum / n;
    if (c > 0) {
        meanWindDirection_ = std::asin(std::clamp(s, -1.0, 1.0)) * kToDegrees;
        if (meanWindDirection_ < 0) {
            meanWindDirection_ += 360.0;
        }
        // A sine a hair below zero is still north: 0°, not 360°.
        if (meanWindDirection_ >= 360.0) {
            meanWindDirection_ -= 360.0;
        }
    } else {
        meanWindDirection_ = std::acos(std::clamp(s, -1.0, 1.0)) * kToDegrees + 90.0;
    }
}

void PeriodicProcessing::setTitles() {
    const MainForm& m = p_.main;
    ChartModel& model = p_.model;
    model.rainGauge().title = QStringLiteral("Pluviometro mm  Hoy: ") + m.PPluviometro.text +
                              QStringLiteral("  Mes: ") + m.PPluvioAcumuladoMes.text +
                              QStringLiteral("  Año: ") + m.PPluvioAcumulado.text;
    // "---" stands for no darkest value yet. In that case both sky titles keep their previous
    // text.
    const QString darkest = m.LMagnitudVMin.text;
    if (darkest != QStringLiteral("---")) {
        model.skyBrightness().title =
            QStringLiteral("Brillo Cielo(mag/arcsg2) (min. ") + darkest + u')';
        // The limiting magnitude is worked out from the darkest sky brightness shown. Text that
        // does not parse counts as 0.
        const double nelm = limitingMagnitude(parseUserDecimal(darkest).value_or(0.0));
        model.limitingMagnitude().title =
            QStringLiteral("Magnitud V lim.  (NELM) (max.") + formatNumber(nelm, 3, 1) + u')';
    }
    model.windMax().title = QStringLiteral("V.Max (") + m.LAnemometroMecMax.text + u')';
    model.windDirection().title = QStringLiteral("Veleta (") + m.PDirNSEO.text + u')';
}

// Every record is one minute, so the day's energy is the sum over 60 in Wh/m².
void PeriodicProcessing::showSolarEnergy(const DaySums& day) {
    // With no expected radiation the percentage is 0 rather than a division by zero. For example,
    // 30000 measured against 40000 expected shows 75% and 500 Wh/m².
    double percent = day.expected > 0 ? day.measured * 100.0 / day.expected : 0.0;
    percent = std::min(percent, kMaxDayPercent);
    p_.main.PRadSolacumulada.text = formatNumber(day.measured / 60.0, 5, 0);
    p_.main.LRadSolacuPorcent.text = formatNumber(percent, 3, 0) + u'%';
}

void PeriodicProcessing::resetSums() {
    // Every sum returns to its default before the next run starts adding.
    p_.sums = ReadingSums{};
    p_.sums.sampleCount = 0;
    p_.readings.windMaxKmh = 0;
    // The extremes restart for the next run: the maximum from 0, the minimum from kWindMinStart,
    // so the next samples replace both.
    p_.readings.windMinKmh = CurrentReadings::kWindMinStart;
}

}  // namespace zaq
