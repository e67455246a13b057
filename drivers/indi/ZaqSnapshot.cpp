/*
 * Turns a ZaqSnapshot into what the INDI drivers show. weatherValues gives named numeric values:
 * the weather readings, a combined safe flag, and one 0/1 light per entry of kReasonLights and
 * kAlarmLights. roofView maps the program's roof state text to a shutter state with parked and
 * moving flags. roofAlarms picks out the roof-related alarm texts for showRoof.
 */
#include "ZaqSnapshot.h"

#include <cmath>

#include "state/ObservatoryEvents.h"
#include "state/ReasonKeys.h"

namespace zaq::indi {

// Each entry is a key, the INDI value name and a label. The lights are appended in this order.
const std::vector<ReasonLight> kReasonLights = {
    {reasonkeys::kRain, "ZAQ_RAIN", "Lluvia"},
    {reasonkeys::kSupply, "ZAQ_SUPPLY", "Alimentacion"},
    {reasonkeys::kClouds, "ZAQ_CLOUDS", "Nubes"},
    {reasonkeys::kSky, "ZAQ_SKY", "Brillo del cielo"},
    {reasonkeys::kWind, "ZAQ_WIND", "Viento"},
    {reasonkeys::kMeanWind, "ZAQ_MEAN_WIND", "Viento medio"},
    {reasonkeys::kThermalWind, "ZAQ_THERMAL_WIND", "Viento termico"},
    {reasonkeys::kSilent, "ZAQ_SILENT", "Estacion sin datos"},
    {reasonkeys::kSupplyStop, "ZAQ_SUPPLY_STOP", "STOP por alimentacion"},
};

const std::vector<ReasonLight> kAlarmLights = {
    {eventkeys::kRoofNotClosed, "ZAQ_ALARM_ROOF_NOT_CLOSED", "Techo sin cerrar"},
    {eventkeys::kRoofOpenUnsafe, "ZAQ_ALARM_ROOF_OPEN_UNSAFE", "Techo abierto e inseguro"},
    {eventkeys::kStationSilent, "ZAQ_ALARM_STATION_SILENT", "Estacion sin responder"},
    {eventkeys::kDataStale, "ZAQ_ALARM_DATA_STALE", "Datos sin actualizar"},
    {eventkeys::kSupplyLow, "ZAQ_ALARM_SUPPLY_LOW", "Fuente baja"},
};

QString ZaqSnapshot::roofAlarms() const {
    QStringList texts;
    // The two lists are paired by index, and pairing stops at the shorter one.
    for (qsizetype i = 0; i < alarmKeys.size() && i < alarms.size(); ++i) {
        if (alarmKeys[i] == QLatin1String(eventkeys::kRoofNotClosed) ||
            alarmKeys[i] == QLatin1String(eventkeys::kRoofOpenUnsafe)) {
            texts << alarms[i];
        }
    }
    // Two roof alarms "a" and "b" give "a; b". With none, the result is empty.
    return texts.join(QStringLiteral("; "));
}

std::vector<WeatherValue> weatherValues(const ZaqSnapshot& s) {
    if (!s.reached) {
        // An unreachable program reports only ZAQ_SAFE, as 0.
        return {{"ZAQ_SAFE", 0}};
    }
    // A silent station is never reported safe, even when the safe flag is set.
    const bool safe = !s.stationSilent && s.safe;
    std::vector<WeatherValue> values = {
        {"WEATHER_TEMPERATURE", s.temperature},
        {"WEATHER_HUMIDITY", s.humidity},
        {"WEATHER_DEWPOINT", s.dewPoint},
        {"WEATHER_PRESSURE", s.pressure},
        {"WEATHER_WIND_SPEED", s.windKmh},
        {"WEATHER_WIND_GUST", s.windGustKmh},
        {"WEATHER_WIND_DIRECTION", s.windDirection},
        {"WEATHER_CLOUD_COVER", s.cloudFraction * 100},
        {"WEATHER_SKY_QUALITY", std::round(s.skyMagnitude * 100) / 100},
        {"WEATHER_SKY_TEMPERATURE", s.skyTemperature},
        {"WEATHER_RAIN", s.precipitation ? 1.0 : 0.0},
        {"ZAQ_SAFE", safe ? 1.0 : 0.0},
        {"ZAQ_REOPEN_WAIT", s.reopenWait ? 1.0 : 0.0},
    };
    for (const ReasonLight& light : kReasonLights) {
        values.push_back({light.name, s.reasonKeys.contains(QLatin1String(light.key)) ? 1.0 : 0.0});
    }
    for (const ReasonLight& light : kAlarmLights) {
        values.push_back({light.name, s.alarmKeys.contains(QLatin1String(light.key)) ? 1.0 : 0.0});
    }
    return values;
}

RoofView roofView(const QString& roofState) {
    using Shutter = RoofView::Shutter;
    // "open" and "open2" both count as opened.
    if (roofState == QLatin1String("open") || roofState == QLatin1String("open2")) {
        return {Shutter::Opened, false, false};
    }
    if (roofState == QLatin1String("closed")) {
        return {Shutter::Closed, true, false};
    }
    if (roofState == QLatin1String("opening")) {
        return {Shutter::Moving, true, true};
    }
    if (roofState == QLatin1String("closing")) {
        return {Shutter::Moving, false, true};
    }
    // Any other text, including the empty state from an unreachable program, is Unknown.
    return {Shutter::Unknown, false, false};
}

}  // namespace zaq::indi
