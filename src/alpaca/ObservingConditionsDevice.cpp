/*
 * Exposes the station's current readings as an Alpaca ObservingConditions device. addSensors()
 * builds the sensor table once; each entry holds a closure that reads CurrentReadings by reference
 * and converts to interface units. The constructor registers one GET per sensor, not-implemented
 * routes for values the station lacks, and routes for AveragePeriod, Refresh, SensorDescription
 * and TimeSinceLastUpdate. Each read checks that the sensor's source exists and has reported, and
 * the source selects which WeatherService age applies. Routes hold references to elements of
 * sensors_, so that vector must not change after construction.
 */
#include "alpaca/ObservingConditionsDevice.h"

#include <cmath>

#include "automation/WeatherService.h"
#include "state/CurrentReadings.h"

namespace zaq {
namespace {

// Divides km/h into m/s: 36 km/h is 10 m/s.
constexpr double kKmhPerMs = 3.6;

// The readings kept as floats, back to the station's own resolution, so that 8.9 km/h is not
// passed on as 8.899999618530273.
double rounded(double value, double steps) {
    // Example: 8.899999618530273 with steps 10 gives round(88.99999…) / 10 = 8.9.
    return std::round(value * steps) / steps;
}

// A function-local static, built on first use and shared by the constructor and bySensorName.
const QStringList& unmeasured() {
    static const QStringList names = {QStringLiteral("RainRate"), QStringLiteral("SkyBrightness"),
                                      QStringLiteral("StarFWHM")};
    return names;
}

AlpacaOutcome notMeasured(const QString& name) {
    return AlpacaOutcome::error(alpacaerror::notImplemented,
                                QStringLiteral("La estacion ZAQ no mide ") + name);
}

AlpacaOutcome noInfraredSensor(const QString& name) {
    return AlpacaOutcome::error(
        alpacaerror::notImplemented,
        QStringLiteral("La estacion no ha enviado ninguna lectura infrarroja: sin ") + name);
}

// The interface's answer for a sensor that has never updated.
constexpr double kNeverUpdated = -1;

}  // namespace

ObservingConditionsDevice::ObservingConditionsDevice(WeatherService& weather) : weather_(weather) {
    // This must run before the loop. The routes capture references to the vector's elements, which
    // stay valid only because sensors_ is not resized afterwards.
    addSensors();
    QStringList state;
    for (const Sensor& s : sensors_) {
        // Route names are the lower-case sensor names; for example, "Temperature" is served as
        // "temperature".
        addGet(s.name.toLower(), [this, &s](const AlpacaCall&) { return read(s); });
        state << s.name;
    }
    for (const QString& name : unmeasured()) {
        addGet(
            name.toLower(), [name](const AlpacaCall&) { return notMeasured(name); }, false);
    }
    // Always reads 0.0, the only period setAveragePeriod accepts.
    addGet(QStringLiteral("averageperiod"),
           [](const AlpacaCall&) { return AlpacaOutcome::of(0.0); });
    addPut(QStringLiteral("averageperiod"),
           [this](const AlpacaCall& call) { return setAveragePeriod(call); });
    // Refresh is accepted and does nothing.
    addPut(QStringLiteral("refresh"), [](const AlpacaCall&) { return AlpacaOutcome::done(); });
    addGet(QStringLiteral("sensordescription"),
           [this](const AlpacaCall& call) { return bySensorName(call, true); });
    addGet(QStringLiteral("timesincelastupdate"),
           [this](const AlpacaCall& call) { return bySensorName(call, false); });
    // The state members are the ten sensors only; the unmeasured names are not included.
    setStateMembers(state);
}

QString ObservingConditionsDevice::description() const {
    return QStringLiteral(
        "Lecturas de la estacion meteorologica ZAQ, del ultimo mensaje de datos recibido");
}

// Tenths are divided, not multiplied by 0.1, so that 21.5 reads 21.5 and not 21.500000000000004.
void ObservingConditionsDevice::addSensors() {
    const CurrentReadings& r = weather_.readings();
    // The inner lambda captures the field by reference, so each read sees the latest value. For
    // example, temperatureX10 = 215 reads 21.5.
    const auto tenths = [](const int& x10) { return [&x10] { return x10 / 10.0; }; };
    // Sensors given no source default to LiveMessage. Pressure is rounded to whole tenths and then
    // divided, so 10132.4 reads 1013.2 hPa. Wind is rounded to 0.1 km/h before conversion, so 36.0
    // km/h reads 10 m/s.
    sensors_ = {
        {QStringLiteral("Temperature"), QStringLiteral("Temperatura ambiente, ºC"),
         tenths(r.temperatureX10), Source::Climate},
        {QStringLiteral("Humidity"), QStringLiteral("Humedad relativa, %"), tenths(r.humidityX10),
         Source::Climate},
        {QStringLiteral("DewPoint"), QStringLiteral("Punto de rocio, ºC"), tenths(r.dewPointX10),
         Source::Climate},
        {QStringLiteral("Pressure"), QStringLiteral("Presion absoluta en la estacion, hPa"),
         [&r] { return rounded(r.pressureAbsX10, 1) / 10; }},
        {QStringLiteral("CloudCover"), QStringLiteral("Nubosidad del sensor infrarrojo, %"),
         tenths(r.cloudX10)},
        {QStringLiteral("SkyQuality"), QStringLiteral("Magnitud visual del cielo, mag/arcsec²"),
         [&r] { return rounded(r.skyMagnitude, 100); }},
        {QStringLiteral("SkyTemperature"), QStringLiteral("Temperatura infrarroja del cielo, ºC"),
         [&r] { return rounded(r.skyTemperatureC, 10); }, Source::Infrared},
        {QStringLiteral("WindSpeed"), QStringLiteral("Viento del anemometro mecanico, m/s"),
         [&r] { return rounded(r.windKmh, 10) / kKmhPerMs; }},
        {QStringLiteral("WindGust"), QStringLiteral("Racha de viento, m/s"),
         [&r] { return rounded(r.windGustKmh, 10) / kKmhPerMs; }},
        // 0 is calm; a north wind is 360.
        {QStringLiteral("WindDirection"), QStringLiteral("Direccion del viento, grados"),
         [&r] {
             // Example: a windKmh of 0 gives 0 whatever the vane says; with wind, a vane at 0
             // gives 360, and 90 stays 90.
             return r.windKmh == 0 ? 0.0 : r.windDirectionDeg == 0 ? 360.0 : r.windDirectionDeg;
         }},
    };
}

const ObservingConditionsDevice::Sensor* ObservingConditionsDevice::sensor(
    const QString& name) const {
    // The match ignores case, so "dewpoint" finds DewPoint. Unmeasured and unknown names give
    // null.
    for (const Sensor& s : sensors_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

bool ObservingConditionsDevice::present(const Sensor& sensor) const {
    // Only infrared sensors can be absent; they count as present once the weather service holds a
    // sky temperature.
    return sensor.source != Source::Infrared || weather_.skyTemperature().has_value();
}

// None while the sensor has never given a reading.
std::optional<double> ObservingConditionsDevice::age(const Sensor& sensor) const {
    // Example: SkyTemperature has no age before any infrared answer. Temperature takes the climate
    // age, which may itself be none. Pressure takes the age of the last live message, if one was
    // received.
    switch (sensor.source) {
        case Source::Infrared:
            return present(sensor) ? std::optional(weather_.secondsSinceSkyTemperature())
                                   : std::nullopt;
        case Source::Climate:
            return weather_.secondsSinceClimate();
        case Source::LiveMessage:
            break;
    }
    return weather_.readingsReceived() ? std::optional(weather_.secondsSinceReadings())
                                       : std::nullopt;
}

// A reading never received is an invalid operation, not a zero; a reading the last message did
// not carry is the last one received, with its own age.
AlpacaOutcome ObservingConditionsDevice::read(const Sensor& sensor) const {
    // An absent infrared sensor is reported as not implemented before the never-sent check runs,
    // so it never reads as merely not yet sent.
    if (!present(sensor)) {
        return noInfraredSensor(sensor.name);
    }
    if (!age(sensor)) {
        return AlpacaOutcome::error(
            alpacaerror::invalidOperation,
            QStringLiteral("La estacion no ha enviado todavia ") + sensor.name);
    }
    // The closure is called only once an age exists, so a never-received zero is never served as a
    // value.
    return AlpacaOutcome::of(sensor.value());
}

// The station gives instant readings only: no period other than 0 can be kept.
AlpacaOutcome ObservingConditionsDevice::setAveragePeriod(const AlpacaCall& call) const {
    const std::optional<QString> text = call.param(QStringLiteral("AveragePeriod"));
    bool number = false;
    // A missing parameter leaves number false, so it is a bad request with empty text after the
    // colon.
    const double hours = text ? text->toDouble(&number) : 0.0;
    if (!number) {
        return AlpacaOutcome::badRequest(QStringLiteral("AveragePeriod no es un numero: ") +
                                         text.value_or(QString()));
    }
    // The comparison is exact: "0", "0.0" and "-0" pass, while "0.001" is an invalid value.
    if (hours != 0.0) {
        return AlpacaOutcome::error(alpacaerror::invalidValue,
                                    QStringLiteral("La estacion solo da lecturas instantaneas: "
                                                   "AveragePeriod debe ser 0"));
    }
    return AlpacaOutcome::done();
}

// An empty name asks for the latest update of any sensor; a sensor never updated is -1.
AlpacaOutcome ObservingConditionsDevice::bySensorName(const AlpacaCall& call,
                                                      bool description) const {
    const std::optional<QString> name = call.param(QStringLiteral("SensorName"));
    // A SensorName that is present but empty is valid input; only a missing one is a bad request.
    if (!name) {
        return AlpacaOutcome::badRequest(QStringLiteral("Falta el parametro SensorName"));
    }
    // Unmeasured names are checked first, so they answer not implemented rather than unknown
    // sensor.
    for (const QString& unmeasuredName : unmeasured()) {
        if (unmeasuredName.compare(*name, Qt::CaseInsensitive) == 0) {
            return notMeasured(unmeasuredName);
        }
    }
    // An empty name asking for a description is not handled here; it reaches sensor(""), which
    // finds nothing, so the answer is unknown sensor.
    if (name->isEmpty() && !description) {
        std::optional<double> latest;
        for (const Sensor& s : sensors_) {
            const std::optional<double> seconds = age(s);
            // The smallest age is the most recent update. Example: Temperature 30 s old and
            // Pressure 5 s old give 5; if no sensor was ever updated, the answer is -1.
            if (seconds && (!latest || *seconds < *latest)) {
                latest = seconds;
            }
        }
        return AlpacaOutcome::of(latest.value_or(kNeverUpdated));
    }
    const Sensor* s = sensor(*name);
    if (s == nullptr) {
        return AlpacaOutcome::error(alpacaerror::invalidValue,
                                    QStringLiteral("Sensor desconocido: ") + *name);
    }
    // Gives the same answer as read() for an absent infrared sensor, for both description and age.
    if (!present(*s)) {
        return noInfraredSensor(s->name);
    }
    if (description) {
        return AlpacaOutcome::of(s->description);
    }
    // A present sensor that has not reported yet gives -1 rather than an error.
    return AlpacaOutcome::of(age(*s).value_or(kNeverUpdated));
}

}  // namespace zaq
