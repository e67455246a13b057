/*
 * Answers the web page's GET requests by path. get sends /api/v1/current, /api/v1/graphs and
 * /api/v1/safety to their JSON builders, names under /pictures/ to picture, and the page's own
 * files to the compiled-in resources in kPageFiles; any other path gets 404. current gathers the
 * weather service, verdict line, sun, banner, main window outputs and published pictures into one
 * object, and readings adds one entry per kReadings row with the station's day extremes. graphs
 * walks the chart model and asks the graph store which minutes hold readings. graphsAnswer keeps
 * the serialised graphs until the chart model's revision changes.
 */
#include "web/WebApi.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <optional>

#include "automation/ObservatoryInterface.h"
#include "automation/VerdictLine.h"
#include "automation/WeatherService.h"
#include "control/SafetyEvaluation.h"
#include "control/SunCalculator.h"
#include "forms/MainForm.h"
#include "graphs/ChartModel.h"
#include "graphs/GraphStore.h"
#include "records/Banner.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "station/StationExtremes.h"

namespace zaq {
namespace {

// Maps an exact request path to a Qt resource and the Content-Type sent with it.
struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

// get compares paths exactly, so "/index.html" is answered 404 and only "/" gives the page.
constexpr PageFile kPageFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/web/app.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/web/style.css", "text/css; charset=utf-8"},
};

// The pictures the program publishes: the cameras' and the banner, by these names only.
constexpr const char* kPictures[] = {"IPcam1.jpg", "IPcam2.jpg", "IPcam3.jpg",
                                     "IPcam4.jpg", "IPcam5.jpg", "baner.jpg"};
// picture refuses a file larger than this (16 MiB, 16777216 bytes) and reads no more than this
// many bytes.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

using Q = StationExtremes;
// readings adds neither max nor min for a field marked with this value.
constexpr int kNoExtreme = -1;

// A reading of the page: its name, unit, value as the main window shows it (none when the last
// message did not carry it), and the station's day extreme that goes with it.
struct ReadingField {
    // The name of the reading's object in the readings JSON.
    const char* key;
    const char* unit;
    // Captureless lambdas convert to this plain function pointer, which lets the table stay
    // constexpr; nullopt becomes a JSON null.
    std::optional<double> (*value)(const CurrentReadings&);
    // An index into StationExtremes' max and min arrays, or kNoExtreme.
    int extreme;
};

// The station's tenths stay tenths: 12.5, not 12.499999.
double tenths(double value) {
    // Rounds half away from zero, so -0.05 gives -0.1.
    return std::round(value * 10.0) / 10.0;
}

// Used for sky magnitude, chart points and extremes: 21.347 gives round(2134.7) / 100 = 21.35.
double hundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Climate values are stored as integer tenths: x10 = 215 gives 21.5. When the last message lacked
// climate data the value is null, not the stored number.
std::optional<double> climate(const CurrentReadings& r, int x10) {
    return r.climateInLastMessage() ? std::optional<double>(x10 / 10.0) : std::nullopt;
}

// QJsonObject keeps its keys sorted, so the page sees the readings in alphabetical order, not in
// this table's order. Rows without a check always give a number, even zero.
constexpr ReadingField kReadings[] = {
    {"temperature", "ºC", [](const CurrentReadings& r) { return climate(r, r.temperatureX10); },
     Q::Temperature},
    {"humidity", "%", [](const CurrentReadings& r) { return climate(r, r.humidityX10); },
     Q::Humidity},
    {"dewPoint", "ºC", [](const CurrentReadings& r) { return climate(r, r.dewPointX10); },
     Q::DewPoint},
    {"pressure", "hPa",
     [](const CurrentReadings& r) { return std::optional(tenths(r.pressureSeaShownHpa)); },
     Q::PressureSea},
    {"pressureAbsolute", "hPa",
     [](const CurrentReadings& r) { return std::optional(tenths(r.pressureAbsShownHpa)); },
     Q::PressureAbs},
    {"wind", "km/h", [](const CurrentReadings& r) { return std::optional(tenths(r.windKmh)); },
     Q::Wind},
    {"windMean", "km/h",
     [](const CurrentReadings& r) { return std::optional(tenths(r.windMeanKmh)); }, Q::MeanWind},
    {"windGust", "km/h",
     [](const CurrentReadings& r) { return std::optional(tenths(r.windGustKmh)); }, kNoExtreme},
    {"windThermal", "km/h",
     [](const CurrentReadings& r) { return std::optional(tenths(r.windThermalKmh)); },
     Q::ThermalWind},
    {"windDirection", "º",
     [](const CurrentReadings& r) { return std::optional(double(r.windDirectionDeg)); },
     kNoExtreme},
    {"clouds", "%", [](const CurrentReadings& r) { return std::optional(r.cloudX10 / 10.0); },
     Q::Cloud},
    {"rainSensor", "%",
     [](const CurrentReadings& r) { return std::optional(r.rainSensorX10 / 10.0); }, Q::RainSensor},
    {"rainToday", "mm",
     [](const CurrentReadings& r) { return std::optional(tenths(r.rainTodayTenths / 10.0)); },
     Q::RainToday},
    // "-" in the main window when the month's figure is not plausible.
    {"rainMonth", "mm",
     [](const CurrentReadings& r) {
         return r.rainMonthValid ? std::optional(tenths(r.rainMonthMm)) : std::nullopt;
     },
     kNoExtreme},
    {"rainYear", "mm",
     [](const CurrentReadings& r) {
         // Today's rain is held in tenths of a millimetre and is added to the stored total: 412.3
         // mm plus 57 tenths gives 418.0.
         return std::optional(tenths(r.rainTotalMm + r.rainTodayTenths / 10.0));
     },
     kNoExtreme},
    {"skyBrightness", "mag/arcsec2",
     [](const CurrentReadings& r) { return std::optional(hundredths(r.skyMagnitude)); },
     Q::SkyBrightness},
    {"daylight", "", [](const CurrentReadings& r) { return std::optional(double(r.daylight)); },
     Q::Daylight},
    {"supply", "V", [](const CurrentReadings& r) { return std::optional(r.supplyTenthsV / 10.0); },
     Q::Supply},
};

// Each channel becomes two lowercase hex digits, zero-padded: red 10, green 200, blue 255 gives
// "#0ac8ff".
QString hexColour(const Colour& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}

// Only a fixed axis carries min and max; an automatic one sends just its flag and title.
QJsonObject axisJson(const ChartAxis& axis) {
    QJsonObject json{{QStringLiteral("automatic"), axis.automatic},
                     {QStringLiteral("title"), axis.title}};
    if (!axis.automatic) {
        json.insert(QStringLiteral("min"), axis.minimum);
        json.insert(QStringLiteral("max"), axis.maximum);
    }
    return json;
}

// Point i is the minute i before the newest: a minute without readings is null, a gap.
QJsonObject seriesJson(const ChartSeries& series, const GraphStore& store) {
    QJsonArray values;
    const auto& records = store.records();
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        const double y = series.points[i].y();
        // The newest record is last, so point i pairs with records[size - 1 - i]: with 1440
        // records, point 0 reads record 1439. Points beyond the stored records count as gaps.
        const bool read = i < records.size() && hasReading(records[records.size() - 1 - i]);
        // Non-finite values also become null, because JSON has no NaN or infinity.
        values.append(read && std::isfinite(y) ? QJsonValue(hundredths(y)) : QJsonValue());
    }
    return {{QStringLiteral("title"), series.title},
            {QStringLiteral("colour"), hexColour(series.colour)},
            {QStringLiteral("axis"),
             series.axis == SeriesAxis::Right ? QStringLiteral("right") : QStringLiteral("left")},
            {QStringLiteral("values"), values}};
}

// "  Calentador OFF", "Timer RUN", "on:22:15": as the main window's outputs panel shows them.
QJsonArray outputs(const MainForm& main) {
    QJsonArray shown;
    for (const QString& text :
         {main.PCalentar.text, main.LFuncionRele.text, main.Lhon.text, main.Lhoraoff.text}) {
        // Blank labels are left out and the rest are sent trimmed, in this fixed order.
        if (!text.trimmed().isEmpty()) {
            shown.append(text.trimmed());
        }
    }
    return shown;
}

// Blank text becomes null, so the page can tell "nothing" apart from text.
QJsonValue textOrNull(const QString& text) {
    return text.trimmed().isEmpty() ? QJsonValue() : QJsonValue(text.trimmed());
}

}  // namespace

// Routes are tried in this order. path.mid(10) removes the 10-character "/pictures/" prefix, so
// "/pictures/IPcam1.jpg" asks for "IPcam1.jpg".
WebApi::Reply WebApi::get(const QString& path) const {
    if (path == QLatin1String("/api/v1/current")) {
        return {200, "application/json", QJsonDocument(current()).toJson(QJsonDocument::Compact)};
    }
    if (path == QLatin1String("/api/v1/graphs")) {
        // Unlike the other JSON routes, this body comes from a cache kept across calls.
        return {200, "application/json", graphsAnswer()};
    }
    if (path == QLatin1String("/api/v1/safety")) {
        return {200, "application/json", QJsonDocument(safety()).toJson(QJsonDocument::Compact)};
    }
    if (path.startsWith(QLatin1String("/pictures/"))) {
        return picture(path.mid(10));
    }
    for (const PageFile& file : kPageFiles) {
        if (path == QLatin1String(file.path)) {
            QFile page(QLatin1String(file.resource));
            page.open(QIODevice::ReadOnly);
            return {200, file.type, page.readAll()};
        }
    }
    // Every path that matched nothing above ends here.
    return {404, "text/plain; charset=utf-8", "No existe"};
}

// open_ok is sent as the number 1 or 0, not as a JSON boolean. The timestamp is the weather
// service's clock converted to UTC.
QJsonObject WebApi::safety() const {
    const WeatherService& weather = d_.weather;
    return {{QStringLiteral("timestamp_utc"),
             weather.now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))},
            {QStringLiteral("roof_status"),
             QJsonObject{{QStringLiteral("open_ok"), weather.safeUnattended() ? 1 : 0},
                         {QStringLiteral("reasons"), weather.unattendedReasons()}}}};
}

QJsonObject WebApi::current() const {
    WeatherService& weather = d_.weather;
    QJsonArray reasons;
    // Each reason pairs a key from SafetyEvaluation with its display text.
    for (const VerdictReason& reason : weather.verdictReasons()) {
        reasons.append(
            QJsonObject{{QStringLiteral("key"), SafetyEvaluation::reasonKey(reason.kind)},
                        {QStringLiteral("text"), reason.text}});
    }
    QJsonArray alarms;
    for (const ObservatoryAlarm& alarm : weather.alarms()) {
        alarms.append(QJsonObject{{QStringLiteral("key"), alarm.key},
                                  {QStringLiteral("text"), alarm.text},
                                  {QStringLiteral("since"), alarm.since.toString(Qt::ISODate)}});
    }
    const VerdictLine::Verdict verdict = VerdictLine::verdictOf(weather);
    // Until readings have arrived, the message time, its age and all readings are sent as null
    // rather than as default values.
    const bool heard = weather.readingsReceived();
    // safeAgainAt and sunAltitude are null when unset. lastMessageAge is floored to whole seconds,
    // so 12.9 gives 12. graphsRevision is the same number graphsAnswer caches against, so it shows
    // when /api/v1/graphs has changed.
    return {
        {QStringLiteral("permitted"), verdict.permitted},
        {QStringLiteral("safeUnattended"), weather.safeUnattended()},
        {QStringLiteral("safeAgainAt"),
         weather.safeAgainAt() ? QJsonValue(weather.safeAgainAt()->toString(Qt::ISODate))
                               : QJsonValue()},
        {QStringLiteral("verdict"), verdict.text},
        {QStringLiteral("reasons"), reasons},
        {QStringLiteral("alarms"), alarms},
        {QStringLiteral("roof"),
         ObservatoryInterface(weather).read(QStringLiteral("RoofState")).toString()},
        {QStringLiteral("pendingOrder"), weather.pendingOrder()},
        {QStringLiteral("stationSilent"), weather.stationSilent()},
        {QStringLiteral("lastMessage"),
         heard ? QJsonValue(weather.readings().readingsAt.toString(Qt::ISODate)) : QJsonValue()},
        {QStringLiteral("lastMessageAge"),
         heard ? QJsonValue(std::floor(weather.secondsSinceReadings())) : QJsonValue()},
        {QStringLiteral("lastMessageText"), VerdictLine::lastMessageText(weather)},
        {QStringLiteral("readings"), heard ? QJsonValue(readings()) : QJsonValue()},
        {QStringLiteral("sunAltitude"),
         d_.sun.lastAltitude() ? QJsonValue(tenths(*d_.sun.lastAltitude())) : QJsonValue()},
        {QStringLiteral("sky"), textOrNull(d_.banner.skyWord())},
        {QStringLiteral("outputs"), outputs(d_.main)},
        {QStringLiteral("pictures"), pictures()},
        {QStringLiteral("graphsRevision"), d_.charts.revision},
    };
}

// Each kReadings row becomes {value, unit}. The day's max and min are added only once the station
// has answered for them, each rounded to hundredths.
QJsonObject WebApi::readings() const {
    const CurrentReadings& r = d_.weather.readings();
    QJsonObject all;
    const StationExtremes& e = d_.extremes;
    for (const ReadingField& field : kReadings) {
        const std::optional<double> value = field.value(r);
        QJsonObject reading{{QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue()},
                            {QStringLiteral("unit"), QString::fromUtf8(field.unit)}};
        if (field.extreme != kNoExtreme) {
            // The kNoExtreme check just above keeps the -1 marker from being cast into an index.
            const auto at = static_cast<std::size_t>(field.extreme);
            if (e.maximaAnswered) {
                reading.insert(QStringLiteral("max"), hundredths(e.max[at]));
            }
            if (e.minimaAnswered) {
                reading.insert(QStringLiteral("min"), hundredths(e.min[at]));
            }
        }
        all.insert(QLatin1String(field.key), reading);
    }
    // skyTemperature is added only when the weather service has a value, so the key can be
    // missing, whereas a table reading without a value is present as null.
    if (const std::optional<double> sky = d_.weather.skyTemperature()) {
        all.insert(QStringLiteral("skyTemperature"),
                   QJsonObject{{QStringLiteral("value"), tenths(*sky)},
                               {QStringLiteral("unit"), QStringLiteral("ºC")}});
    }
    return all;
}

// Inactive series and series without points are left out, so a chart can come with an empty series
// list. times holds one label per point and is shared by every chart.
QJsonObject WebApi::graphs() const {
    QJsonArray charts;
    for (const Chart& chart : d_.charts.charts) {
        QJsonArray series;
        for (const ChartSeries& s : chart.series) {
            if (s.active && !s.points.empty()) {
                series.append(seriesJson(s, d_.store));
            }
        }
        charts.append(QJsonObject{{QStringLiteral("title"), chart.title},
                                  {QStringLiteral("left"), axisJson(chart.left)},
                                  {QStringLiteral("right"), axisJson(chart.right)},
                                  {QStringLiteral("series"), series}});
    }
    return {{QStringLiteral("revision"), d_.charts.revision},
            {QStringLiteral("times"), QJsonArray::fromStringList(d_.charts.pointLabels)},
            {QStringLiteral("charts"), charts}};
}

// Made once a redraw: every open page asks for it at the same moment, when the minute's redraw
// reaches it, and twenty of them must not hold up the station's link.
QByteArray WebApi::graphsAnswer() const {
    // The isEmpty check makes the first call build the answer even when the chart revision still
    // equals the initial 0.
    if (graphsAnswerRevision_ != d_.charts.revision || graphsAnswer_.isEmpty()) {
        graphsAnswer_ = QJsonDocument(graphs()).toJson(QJsonDocument::Compact);
        graphsAnswerRevision_ = d_.charts.revision;
    }
    return graphsAnswer_;
}

// Those published so far, each with the time it was written, so a browser fetches it again
// only when it changes.
QJsonArray WebApi::pictures() const {
    // A name is listed only while its file exists. The t parameter is the modification time in
    // milliseconds, so a rewritten file gets a new url; picture receives only the path, never the
    // query.
    QJsonArray published;
    for (const char* name : kPictures) {
        const QFileInfo file(d_.config.graphsDirectory + QLatin1String(name));
        if (file.isFile()) {
            const QDateTime written = file.lastModified();
            published.append(
                QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                            {QStringLiteral("url"), QStringLiteral("/pictures/%1?t=%2")
                                                        .arg(QLatin1String(name))
                                                        .arg(written.toMSecsSinceEpoch())},
                            {QStringLiteral("time"), written.toString(Qt::ISODate)}});
        }
    }
    return published;
}

// The name must equal one of kPictures exactly, so the request path never becomes a file path:
// "../x" or "IPcam1.jpg/.." fall through to 404. A file that cannot be opened or is larger than
// kMaxPictureBytes is also answered 404.
WebApi::Reply WebApi::picture(const QString& name) const {
    for (const char* fixed : kPictures) {
        if (name != QLatin1String(fixed)) {
            continue;
        }
        QFile file(d_.config.graphsDirectory + name);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPictureBytes) {
            // The read is capped at the limit even if the file grows after its size is checked.
            return {200, "image/jpeg", file.read(kMaxPictureBytes)};
        }
    }
    return {404, "text/plain; charset=utf-8", "No existe"};
}

}  // namespace zaq
