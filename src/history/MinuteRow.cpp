/*
 * Names each archive column in MinuteValue order. It converts between the archive's UTC seconds
 * and the PC's local time through one cached Qt zone, and builds a MinuteRow from a graph-store
 * record together with what the live program knows of that minute.
 */
#include "history/MinuteRow.h"

#include <QTimeZone>

#include "formats/DayCount.h"
#include "graphs/GraphRecord.h"

namespace zaq {

// Indexed by MinuteValue, so the names must stay in the enum's order.
const std::array<const char*, kMinuteValues> kMinuteColumns = {
    "temperature",     "humidity",       "dew_point",    "cloud",
    "thermal_cloud",   "rain_sensor",    "wind_mean",    "wind_max",
    "wind_min",        "wind_mean10",    "thermal_wind", "wind_direction",
    "rain_day",        "rain_total",     "pressure_sea", "pressure_station",
    "solar",           "solar_expected", "sky",          "limiting_magnitude",
    "sky_temperature", "supply",         "permitted",    "safe_unattended",
    "roof_open",       "sun_altitude"};

namespace {
const QTimeZone& systemZone() {
    // Built once, on first use; the language makes that first initialisation thread-safe.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}
}  // namespace

QDateTime localTime(qint64 t) {
    return QDateTime::fromSecsSinceEpoch(t, systemZone());
}

qint64 utcSeconds(const QDate& date, const QTime& time) {
    // Reads the date and time as the PC's local time and returns its UTC seconds.
    return QDateTime(date, time, systemZone()).toSecsSinceEpoch();
}

QDateTime recordMoment(const GraphRecord& record) {
    const QDateTime moment = fromDayCount(record.date + record.timeOfDay);
    // Milliseconds are dropped, so the moment falls on a whole second as the tables write it.
    return moment.addMSecs(-moment.time().msec());
}

MinuteRow minuteRowOf(const GraphRecord& r, const MinuteState& s) {
    using V = MinuteValue;
    MinuteRow row;
    row.t = recordMoment(r).toSecsSinceEpoch();
    row[V::Temperature] = r.temperature;
    row[V::Humidity] = r.humidity;
    row[V::DewPoint] = r.dewPoint;
    row[V::Cloud] = r.cloudPercent;
    row[V::ThermalCloud] = r.thermalCloud;
    row[V::RainSensor] = r.rainPercent;
    row[V::WindMean] = r.windMean;
    row[V::WindMax] = r.windMax;
    row[V::WindMin] = r.windMin;
    row[V::WindMean10] = r.windMean10;
    row[V::ThermalWind] = r.thermalWind;
    // Wind direction, rain total, sky temperature and supply come from the state, not the record.
    // The three flags become 1 or 0.
    row[V::WindDirection] = s.meanWindDirection;
    row[V::RainDay] = r.rainGauge;
    row[V::RainTotal] = s.rainTotalMm;
    row[V::PressureSea] = r.pressureSeaLevel;
    row[V::PressureStation] = r.pressureStation;
    row[V::SolarRadiation] = r.solarRadiation;
    row[V::ExpectedRadiation] = r.expectedRadiation;
    row[V::SkyBrightness] = r.skyBrightness;
    row[V::LimitingMagnitude] = r.limitingMagnitude;
    row[V::SkyTemperature] = s.skyTemperatureC;
    row[V::Supply] = s.supplyV;
    row[V::Permitted] = s.permitted ? 1 : 0;
    row[V::SafeUnattended] = s.safeUnattended ? 1 : 0;
    row[V::RoofOpen] = s.roofOpen ? 1 : 0;
    row[V::SunAltitude] = s.sunAltitude;
    return row;
}

}  // namespace zaq
