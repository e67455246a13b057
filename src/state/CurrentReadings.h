#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace zaq {

// The station's live values, from the last live data message. Values marked ×10 stay unscaled.
struct CurrentReadings {
    char roofLetter = 0;
    char heaterLetter = 0;
    int supplyTenthsV = 0;
    int rainSensorX10 = 0;
    int cloudX10 = 0;
    float pressureSeaX10 = 0;
    float pressureAbsX10 = 0;
    float rainTodayTenths = 0;
    float rainTotalMm = 0;
    float rainMonthMm = 0;
    bool rainMonthValid = false;  // the last message gave a plausible month figure
    float daylight = 0;
    float skyMagnitude = 0;
    int temperatureX10 = 0;
    int humidityX10 = 0;
    int dewPointX10 = 0;
    // A message with heater letter 'p' carries no temperature, humidity or dew point: the three
    // values above are then the last real ones, received at this tick.
    bool climateReceived = false;
    qint64 climateTickMs = 0;
    // The pressures as the main window shows them: the first message's, then each minute's mean.
    float pressureSeaShownHpa = 0;
    float pressureAbsShownHpa = 0;
    float windThermalKmh = 0;
    float windMeanKmh = 0;
    int windRawX10 = 0;
    float windKmh = 0;
    float windGustKmh = 0;
    float windMaxKmh = 0;
    // The lowest wind of the minute starts above any reading.
    static constexpr float kWindMinStart = 500.0f;
    float windMinKmh = kWindMinStart;
    int windDirectionDeg = 0;
    float skyTemperatureC = 0;
    bool skyTemperatureValid = false;  // the station has answered with an infrared reading
    bool readingsValid = false;
    qint64 readingsTickMs = 0;        // the clock's tick when the last live message arrived
    QDateTime readingsAt;             // and the time of day it arrived
    qint64 skyTemperatureTickMs = 0;  // the clock's tick of the last infrared reading

    // The one rule every surface follows for the temperature, humidity and dew point: they are
    // current only when the last live message carried them.
    bool climateInLastMessage() const { return readingsValid && heaterLetter != 'p'; }
};

}  // namespace zaq
