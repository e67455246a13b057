#pragma once

#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

namespace zaq::indi {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// What the drivers read from the program over D-Bus at one update.
struct ZaqSnapshot {
    bool reached = false;
    QString failure;  // why the program could not be read
    // NaN until the station has sent them (its thermometer may be out).
    double temperature = kUnknown;
    double humidity = kUnknown;
    double dewPoint = kUnknown;
    double pressure = 0;  // sea level, hPa
    double windKmh = 0;
    double windGustKmh = 0;
    double windDirection = 0;
    double cloudFraction = 0;
    double skyMagnitude = 0;
    double skyTemperature = kUnknown;
    double lastDataAge = kUnknown;
    bool precipitation = false;
    bool safe = false;  // the unattended verdict
    bool stationSilent = true;
    QString roofState = QStringLiteral("unknown");
    QStringList reasonKeys;   // why ZAQ does not permit opening, as the program's keys
    bool reopenWait = false;  // the unattended verdict waits out its reopening delay
    QStringList alarmKeys;
    QStringList alarms;  // the alarms' texts, in the program's Spanish

    // The alarms that concern the roof, as one line; empty when there are none.
    QString roofAlarms() const;
};

// One light of the weather status for each reason ZAQ may give for refusing to open: 1 (Alert)
// while it is one of the reasons.
struct ReasonLight {
    const char* key;  // as zaq.Observatory's VerdictReasonKeys names it
    const char* name;
    const char* label;
};
extern const std::vector<ReasonLight> kReasonLights;
// One light for each of the observatory's alarms, on (1, Alert) while it lasts.
extern const std::vector<ReasonLight> kAlarmLights;

// One parameter of the weather device and its value now; NaN leaves the last value shown.
struct WeatherValue {
    const char* name;
    double value;
};

// The standard INDI weather parameters at the station's resolution, ZAQ_SAFE (1 only when the
// program was reached, hears the station, and its own verdict is safe), ZAQ_REOPEN_WAIT, the
// reasons' and the alarms' lights.
std::vector<WeatherValue> weatherValues(const ZaqSnapshot& snapshot);

// The roof as INDI's roll-off roofs show it: parked is closed, unparked is open.
struct RoofView {
    enum class Shutter { Opened, Closed, Moving, Unknown };
    Shutter shutter = Shutter::Unknown;
    bool parked = false;
    bool moving = false;
};
RoofView roofView(const QString& roofState);

}  // namespace zaq::indi
