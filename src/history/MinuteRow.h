#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cmath>
#include <limits>

namespace zaq {

struct GraphRecord;

// What the archive keeps of each minute, in the order of its columns.
enum class MinuteValue {
    Temperature,
    Humidity,
    DewPoint,
    Cloud,
    ThermalCloud,
    RainSensor,
    WindMean,
    WindMax,
    WindMin,
    WindMean10,
    ThermalWind,
    WindDirection,
    RainDay,
    RainTotal,
    PressureSea,
    PressureStation,
    SolarRadiation,
    ExpectedRadiation,
    SkyBrightness,
    LimitingMagnitude,
    SkyTemperature,
    Supply,
    Permitted,       // the panel's verdict: 1 opening permitted
    SafeUnattended,  // the unattended verdict: 1 safe
    RoofOpen,        // 1 open (also the yellow state), 0 closed
    SunAltitude,
    Count
};
inline constexpr int kMinuteValues = static_cast<int>(MinuteValue::Count);

// The column of each value, declared once for the schema, the writer and the queries.
extern const std::array<const char*, kMinuteValues> kMinuteColumns;

inline constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// A minute (span 60 s), or the five minutes of a monthly table, or a ten-minute record of the
// station's datalogger; UTC seconds. A value not known is NaN, NULL in the database.
struct MinuteRow {
    qint64 t = 0;
    int span = 60;
    std::array<double, kMinuteValues> values;

    MinuteRow() { values.fill(kUnknown); }
    double& operator[](MinuteValue v) { return values[static_cast<std::size_t>(v)]; }
    double operator[](MinuteValue v) const { return values[static_cast<std::size_t>(v)]; }
    bool known(MinuteValue v) const { return !std::isnan((*this)[v]); }
};

// An event of the observatory's stream as the archive keeps it.
struct EventRow {
    qint64 t = 0;
    QString key;
    QString text;
};

// What the live program knows of the minute beyond the graph store's record.
struct MinuteState {
    double meanWindDirection;
    double rainTotalMm;
    double skyTemperatureC;
    double supplyV;
    bool permitted;
    bool safeUnattended;
    bool roofOpen;
    double sunAltitude;
};

// The PC's local time of the archive's UTC seconds, and back, through Qt's own zone tables: the
// millions of minutes of an import never ask the C library, which looks at /etc/localtime each
// time.
QDateTime localTime(qint64 t);
qint64 utcSeconds(const QDate& date, const QTime& time);

// The record's local time as the monthly table writes it, to the second.
QDateTime recordMoment(const GraphRecord& record);
MinuteRow minuteRowOf(const GraphRecord& record, const MinuteState& state);

}  // namespace zaq
