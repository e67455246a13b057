#include "web/WebApi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "automation/ObservatoryInterface.h"
#include "automation/WeatherService.h"
#include "base/CurrentReadings.h"
#include "control/SafetyEvaluation.h"

namespace zaq {
namespace {

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr PageFile kPageFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/web/app.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/web/style.css", "text/css; charset=utf-8"},
};

QJsonObject reading(double value, const char* unit) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("unit"), QString::fromUtf8(unit)}};
}

// The station's tenths stay tenths: 12.5, not 12.499999.
double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

}  // namespace

WebApi::Reply WebApi::get(const QString& path) const {
    if (path == QLatin1String("/api/v1/current")) {
        return {200, "application/json", QJsonDocument(current()).toJson(QJsonDocument::Compact)};
    }
    for (const PageFile& file : kPageFiles) {
        if (path == QLatin1String(file.path)) {
            QFile page(QLatin1String(file.resource));
            page.open(QIODevice::ReadOnly);
            return {200, file.type, page.readAll()};
        }
    }
    return {404, "text/plain; charset=utf-8", "No existe"};
}

QJsonObject WebApi::current() const {
    QJsonArray reasons;
    for (const VerdictReason& reason : weather_.verdictReasons()) {
        reasons.append(
            QJsonObject{{QStringLiteral("key"), SafetyEvaluation::reasonKey(reason.kind)},
                        {QStringLiteral("text"), reason.text}});
    }
    const bool heard = weather_.readingsReceived();
    return {
        {QStringLiteral("permitted"), weather_.safe() && reasons.isEmpty()},
        {QStringLiteral("reasons"), reasons},
        {QStringLiteral("roof"),
         ObservatoryInterface(weather_).read(QStringLiteral("RoofState")).toString()},
        {QStringLiteral("pendingOrder"), weather_.pendingOrder()},
        {QStringLiteral("stationSilent"), weather_.stationSilent()},
        {QStringLiteral("lastMessage"),
         heard ? QJsonValue(weather_.readings().readingsAt.toString(Qt::ISODate)) : QJsonValue()},
        {QStringLiteral("lastMessageAge"),
         heard ? QJsonValue(std::floor(weather_.secondsSinceReadings())) : QJsonValue()},
        {QStringLiteral("readings"), heard ? QJsonValue(readings()) : QJsonValue()},
    };
}

QJsonObject WebApi::readings() const {
    const CurrentReadings& r = weather_.readings();
    QJsonObject all{
        {QStringLiteral("temperature"), reading(r.temperatureX10 / 10.0, "ºC")},
        {QStringLiteral("humidity"), reading(r.humidityX10 / 10.0, "%")},
        {QStringLiteral("dewPoint"), reading(r.dewPointX10 / 10.0, "ºC")},
        {QStringLiteral("pressure"), reading(tenths(r.pressureSeaX10 / 10.0), "hPa")},
        {QStringLiteral("pressureAbsolute"), reading(tenths(r.pressureAbsX10 / 10.0), "hPa")},
        {QStringLiteral("wind"), reading(tenths(r.windKmh), "km/h")},
        {QStringLiteral("windMean"), reading(tenths(r.windMeanKmh), "km/h")},
        {QStringLiteral("windGust"), reading(tenths(r.windGustKmh), "km/h")},
        {QStringLiteral("windDirection"), reading(r.windDirectionDeg, "º")},
        {QStringLiteral("clouds"), reading(r.cloudX10 / 10.0, "%")},
        {QStringLiteral("rainSensor"), reading(r.rainSensorX10 / 10.0, "%")},
        {QStringLiteral("rainToday"), reading(tenths(r.rainTodayTenths / 10.0), "mm")},
        {QStringLiteral("skyBrightness"),
         reading(std::round(r.skyMagnitude * 100.0) / 100.0, "mag/arcsec2")},
        {QStringLiteral("supply"), reading(r.supplyTenthsV / 10.0, "V")},
    };
    if (r.skyTemperatureValid) {
        all.insert(QStringLiteral("skyTemperature"), reading(tenths(r.skyTemperatureC), "ºC"));
    }
    return all;
}

}  // namespace zaq
