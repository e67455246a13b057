/*
 * Turns one live data message from the station into the current readings and the running sums kept
 * for averages. applyLiveMessage first takes the roof and heater letters, because readClimate
 * depends on the heater letter. It then reads each field group, adding each value to its sum, and
 * runs the follow-up hooks that refresh the panel, check safety and write the files. The readings
 * are marked valid, and stamped with the clock's tick and time, only after those hooks have run.
 */
#include "station/LiveReadings.h"

#include <cmath>
#include <numbers>

#include "forms/SettingsForm.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/ReadingSums.h"
#include "state/StationFlags.h"
#include "station/DataMessageLayout.h"
#include "station/SkyBrightness.h"
#include "station/StationHooks.h"

namespace zaq {

void LiveReadings::applyLiveMessage(const char* message) {
    readings_.roofLetter = message[datafield::roof.pos];
    readings_.heaterLetter = message[datafield::heater.pos];
    readClimate(message);
    readings_.rainSensorX10 = readField(message, datafield::rainSensor);
    sums_.rainSensorSum += static_cast<float>(readings_.rainSensorX10);
    readRain(message);
    readings_.cloudX10 = readField(message, datafield::cloud);
    sums_.cloudSum += static_cast<float>(readings_.cloudX10);
    readSupply(message);
    readings_.daylight = static_cast<float>(readField(message, datafield::daylight));
    sums_.daylightSum += readings_.daylight;
    readSky(message);
    readPressures(message);
    readWind(message);
    runFollowUp();
    // This is set after runFollowUp, so the hooks called from it still see the previous message's
    // validity and time stamps.
    readings_.readingsValid = true;
    readings_.readingsTickMs = clock_.tickMs();
    readings_.readingsAt = clock_.now();
}

// Temperature, humidity and dew point; the heater letter 'p' says they are not in this message.
void LiveReadings::readClimate(const char* message) {
    if (readings_.heaterLetter == 'p') {
        return;
    }
    readings_.temperatureX10 = readField(message, datafield::temperature);
    sums_.temperatureSum += readings_.temperatureX10;
    readings_.humidityX10 = readField(message, datafield::humidity);
    // A reading under 5.0 % is the sensor saturated: taken as 99.0 %.
    if (readings_.humidityX10 < 50) {
        // A field of 42 (4.2 %) is stored as 990. Values of 50 and above are kept as read.
        readings_.humidityX10 = 990;
    }
    sums_.humiditySum += readings_.humidityX10;
    readings_.dewPointX10 = readField(message, datafield::dewPoint);
    sums_.dewPointSum += readings_.dewPointX10;
    readings_.climateReceived = true;
    readings_.climateTickMs = clock_.tickMs();
}

void LiveReadings::readRain(const char* message) {
    const float rainToday = static_cast<float>(readField(message, datafield::rainToday));
    // The station's rain day ends around midnight: the closing day is recorded from the values
    // still stored.
    if (rainToday < readings_.rainTodayTenths && nearMidnight()) {
        followUp_.writeRainSummary();
    }
    readings_.rainTodayTenths = rainToday;
    readings_.rainTotalMm = static_cast<float>(readField(message, datafield::rainTotal));
    // Month rain is the total counter less the total at the month's start, plus today's tenths in
    // mm: 1234 − 1200 + 57 × 0.1 = 39.7. A negative result, or one of 1000 or more, clears the
    // valid flag and keeps the previous month value.
    const float month = readings_.rainTotalMm - followUp_.monthStartRainTotalMm() +
                        readings_.rainTodayTenths * 0.1f;
    readings_.rainMonthValid = month >= 0 && std::fabs(std::trunc(month)) < 1000;
    if (readings_.rainMonthValid) {
        readings_.rainMonthMm = month;
    }
}

bool LiveReadings::nearMidnight() const {
    const int hour = clock_.now().time().hour();
    // Hours 23 and 0 make a two-hour window around midnight.
    return hour == 0 || hour == 23;
}

void LiveReadings::readSupply(const char* message) {
    readings_.supplyTenthsV = byteAt(message, datafield::supply);
    // Above 8.0 V (more than 80 tenths) both supply-stop flags are cleared. At 80 or less they are
    // left as they are.
    if (readings_.supplyTenthsV > 80) {
        flags_.supplyStopAlarm = false;
        flags_.supplyStopLogged = false;
    }
}

void LiveReadings::readSky(const char* message) {
    // The exponent byte is a digit character, so '3' gives 3.
    const int exponent = byteAt(message, datafield::skyExponent) - '0';
    const int mantissa = readField(message, datafield::skyMantissa);
    readings_.skyMagnitude = skyMagnitudeFromHz(skyFrequencyHz(mantissa, exponent));
    sums_.skyMagnitudeSum += readings_.skyMagnitude;
}

void LiveReadings::readPressures(const char* message) {
    readings_.pressureSeaX10 = static_cast<float>(readField(message, datafield::pressureSea));
    // A negative sampleCount marks the first message since the sums were reset, and both pressures
    // are then shown at once. The count is set to 1 only in the second check, so this first check
    // and that one both see it negative.
    if (sums_.sampleCount < 0) {
        readings_.pressureSeaShownHpa = readings_.pressureSeaX10 * 0.1f;
        followUp_.showSeaPressure();
    }
    sums_.pressureSeaSum += readings_.pressureSeaX10 * 0.1f;
    readings_.pressureAbsX10 = static_cast<float>(readField(message, datafield::pressureAbs));
    if (sums_.sampleCount < 0) {
        sums_.sampleCount = 1;
        readings_.pressureAbsShownHpa = readings_.pressureAbsX10 * 0.1f;
        followUp_.showAbsolutePressure();
    }
    sums_.pressureAbsSum += readings_.pressureAbsX10 * 0.1f;
}

void LiveReadings::readWind(const char* message) {
    readings_.windRawX10 = readField(message, datafield::wind);
    readings_.windKmh = static_cast<float>(readings_.windRawX10) * 0.1f;
    sums_.windSum += readings_.windKmh;
    if (readings_.windKmh > readings_.windMaxKmh) {
        readings_.windMaxKmh = readings_.windKmh;
    }
    if (readings_.windKmh < readings_.windMinKmh) {
        readings_.windMinKmh = readings_.windKmh;
    }

    readings_.windMeanKmh = static_cast<float>(readField(message, datafield::windMean));
    sums_.windMeanSum += readings_.windMeanKmh;
    // A gust is kept only when the instant wind exceeds the mean by more than 1 km/h. With a mean
    // of 10, an instant of 11.5 gives 11.5, but 11.0 gives 0.
    readings_.windGustKmh =
        readings_.windMeanKmh + 1.0f < readings_.windKmh ? readings_.windKmh : 0.0f;

    readings_.windDirectionDeg = readField(message, datafield::direction);
    // The direction is summed as sine and cosine rather than degrees. So 350° and 10° add to a
    // vector pointing north, not to 360.
    const double radians = readings_.windDirectionDeg / 360.0 * 2 * std::numbers::pi;
    sums_.dirSinSum += std::sin(radians);
    sums_.dirCosSum += std::cos(radians);

    readings_.windThermalKmh = static_cast<float>(
        readPointBeforeLast(message + datafield::windThermal.pos, datafield::windThermal.width, 1));
    sums_.windThermalSum += readings_.windThermalKmh;
}

void LiveReadings::runFollowUp() {
    followUp_.refreshLivePanel();
    followUp_.evaluateSafety();
    // The five-second line is written only while the CB5sg box is checked. Periodic processing and
    // the graph file run only when minuteFlag is set.
    if (settings_.CB5sg.checked) {
        followUp_.writeFiveSecondLine();
    }
    if (flags_.minuteFlag) {
        followUp_.runPeriodicProcessing();
        followUp_.saveGraphFile();
    }
}

}  // namespace zaq
