/*
 * Exposes the weather service as a D-Bus observatory interface. One fixed table of sixteen
 * properties, each with its type signature, description and change-signal flag, feeds both the
 * introspection XML and readAll, so the two always list the same properties in the same order.
 * read turns each property name into a value drawn from WeatherService, using NaN for numbers not
 * yet known. The two methods, OpenRoof and CloseRoof, go to the service's checked roof commands.
 */
#include "automation/ObservatoryInterface.h"

#include <array>
#include <cmath>
#include <limits>

#include "automation/WeatherInterface.h"
#include "automation/WeatherService.h"
#include "control/SafetyEvaluation.h"
#include "state/CurrentReadings.h"
#include "state/RoofState.h"
#include "state/SafetyState.h"

namespace zaq {
namespace {

// type is a D-Bus signature: b boolean, s string, d double, as array of strings. emitsChanged is
// false only for LastDataAge.
struct Property {
    const char* name;
    const char* type;
    const char* help;
    bool emitsChanged = true;  // false for what changes every moment
};

// The array size must match the entry count; the order here is the order of the XML and of
// readAll's loop.
constexpr std::array<Property, 16> kProperties{{
    {"Master", "b", "True if this PC commands the station (PC Master)"},
    {"RoofState", "s", "open, open2 (second open state), closed, opening, closing or unknown"},
    {"StationSilent", "b", "True while the station is reported not answering"},
    {"LastDataAge", "d", "Seconds since the last live data message (NaN before the first)", false},
    {"SkyTemperature", "d", "Infrared sky temperature, deg.C (NaN until the station sends one)"},
    {"WindGust", "d", "Wind gust, km/h"},
    {"WindSpeed", "d", "Mechanical anemometer, km/h, to the station's tenth"},
    {"Temperature", "d",
     "Air temperature, deg.C, the last the station sent (NaN until it sends one)"},
    {"Humidity", "d", "Relative humidity, %, to the station's tenth (NaN until it sends one)"},
    {"DewPoint", "d", "Dew point, deg.C, to the station's tenth (NaN until it sends one)"},
    {"SafeUnattended", "b",
     "The verdict for what acts unattended: unsafe at once, safe again only after the reopening "
     "delay of unbroken permission"},
    {"SafeAgainAt", "s", "While that delay runs, when it will be safe (ISO 8601); empty otherwise"},
    {"VerdictReasons", "as",
     "Why opening is not permitted, in the program's Spanish (empty if it is)"},
    {"VerdictReasonKeys", "as",
     "The same reasons as keys: rain, supply, clouds, sky, wind, meanwind, thermalwind, silent, "
     "supplystop"},
    {"Alarms", "as", "The observatory's alarms now, each as \"text (desde hh:mm:ss)\""},
    {"AlarmKeys", "as",
     "The same alarms as keys: roofNotClosed, roofOpenUnsafe, stationSilent, dataStale, "
     "supplyLow"},
}};

// The value a double property reads before its source has reported, so clients test with isnan
// rather than a sentinel number.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The XML nests at two, four and six spaces. Every property gets a Description annotation, and
// only those with emitsChanged false get EmitsChangedSignal set to "false".
QString ObservatoryInterface::interfaceXml() {
    QString xml =
        QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(kObservatoryInterface));
    for (const char* method : {"OpenRoof", "CloseRoof"}) {
        xml += QStringLiteral("    <method name=\"%1\"/>\n").arg(QLatin1String(method));
    }
    for (const Property& p : kProperties) {
        xml +=
            QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"read\">\n")
                .arg(QLatin1String(p.name), QLatin1String(p.type)) +
            introspectionAnnotation(6, "org.freedesktop.DBus.Description", QLatin1String(p.help)) +
            (p.emitsChanged
                 ? QString()
                 : introspectionAnnotation(6, "org.freedesktop.DBus.Property.EmitsChangedSignal",
                                           QStringLiteral("false"))) +
            QStringLiteral("    </property>\n");
    }
    return xml + QStringLiteral("  </interface>\n");
}

// A linear, case-sensitive search through the table.
bool ObservatoryInterface::hasProperty(const QString& name) {
    for (const Property& p : kProperties) {
        if (name == QLatin1String(p.name)) {
            return true;
        }
    }
    return false;
}

// Open is told apart by the reported roof: SecondOpen reads "open2". Error, and any motion not
// listed, reads "unknown".
QString ObservatoryInterface::roofStateName() const {
    switch (service_.roofMotion()) {
        case WeatherService::RoofMotion::Open:
            return service_.reportedRoof() == RoofState::SecondOpen ? QStringLiteral("open2")
                                                                    : QStringLiteral("open");
        case WeatherService::RoofMotion::Closed:
            return QStringLiteral("closed");
        case WeatherService::RoofMotion::Opening:
            return QStringLiteral("opening");
        case WeatherService::RoofMotion::Closing:
            return QStringLiteral("closing");
        case WeatherService::RoofMotion::Error:
            break;
    }
    return QStringLiteral("unknown");
}

// Readings kept in tenths are divided here: temperatureX10 215 reads 21.5. WindSpeed is rounded to
// one decimal, so 12.34 reads 12.3. The three climate values stay NaN until climateReceived is
// set. A name not in the table gives an invalid QVariant.
QVariant ObservatoryInterface::read(const QString& name) const {
    const CurrentReadings& r = service_.readings();
    if (name == QLatin1String("Master"))
        return service_.master();
    if (name == QLatin1String("RoofState"))
        return roofStateName();
    if (name == QLatin1String("StationSilent"))
        return service_.stationSilent();
    if (name == QLatin1String("LastDataAge"))
        return service_.readingsReceived() ? service_.secondsSinceReadings() : kUnknown;
    if (name == QLatin1String("SkyTemperature"))
        return service_.skyTemperature().value_or(kUnknown);
    if (name == QLatin1String("WindGust"))
        return static_cast<double>(r.windGustKmh);
    if (name == QLatin1String("WindSpeed"))
        return std::round(r.windKmh * 10.0) / 10.0;
    if (name == QLatin1String("Temperature"))
        return r.climateReceived ? r.temperatureX10 / 10.0 : kUnknown;
    if (name == QLatin1String("Humidity"))
        return r.climateReceived ? r.humidityX10 / 10.0 : kUnknown;
    if (name == QLatin1String("DewPoint"))
        return r.climateReceived ? r.dewPointX10 / 10.0 : kUnknown;
    if (name == QLatin1String("SafeUnattended"))
        return service_.safeUnattended();
    if (name == QLatin1String("SafeAgainAt")) {
        const std::optional<QDateTime> at = service_.safeAgainAt();
        return at ? at->toString(Qt::ISODate) : QString();
    }
    // Each pair shares one builder, whose flag picks stable keys instead of display text.
    if (name == QLatin1String("VerdictReasons") || name == QLatin1String("VerdictReasonKeys"))
        return reasonList(name == QLatin1String("VerdictReasonKeys"));
    if (name == QLatin1String("Alarms") || name == QLatin1String("AlarmKeys"))
        return alarmList(name == QLatin1String("AlarmKeys"));
    return {};
}

QStringList ObservatoryInterface::reasonList(bool keys) const {
    QStringList list;
    for (const VerdictReason& reason : service_.verdictReasons()) {
        list << (keys ? SafetyEvaluation::reasonKey(reason.kind) : reason.text);
    }
    return list;
}

QStringList ObservatoryInterface::alarmList(bool keys) const {
    QStringList list;
    for (const ObservatoryAlarm& alarm : service_.alarms()) {
        list << (keys ? alarm.key : WeatherService::alarmText(alarm));
    }
    return list;
}

// With onlyThoseSignalled true LastDataAge is left out, so fifteen entries remain; with false all
// sixteen are read.
QVariantMap ObservatoryInterface::readAll(bool onlyThoseSignalled) const {
    QVariantMap all;
    for (const Property& p : kProperties) {
        if (p.emitsChanged || !onlyThoseSignalled) {
            all.insert(QLatin1String(p.name), read(QLatin1String(p.name)));
        }
    }
    return all;
}

bool ObservatoryInterface::hasMethod(const QString& name) {
    return name == QLatin1String("OpenRoof") || name == QLatin1String("CloseRoof");
}

// Any name other than OpenRoof takes the close branch, so a name is expected to have passed
// hasMethod first.
void ObservatoryInterface::call(const QString& method) {
    if (method == QLatin1String("OpenRoof")) {
        service_.openRoofChecked();
    } else {
        service_.closeRoofChecked();
    }
}

}  // namespace zaq
