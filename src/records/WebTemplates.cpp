/*
 * Writes two upload templates into the graphs directory from the current readings, the day's
 * extremes, the month and year records and the graph store. Each writer first calls
 * createWhenMissing, which creates an empty file and announces it if none exists, and then
 * replaces the whole file with freshly built text. The Meteoclimatic writer also needs a station
 * code from cod_meteoclimatic.txt and gives up without one; it also sets the rain gauge chart's
 * hint. The Awekas writer derives a pressure tendency and the last hour's rain from records
 * further back in the store.
 */
#include "records/WebTemplates.h"

#include <QFile>

#include "formats/DateTimeText.h"
#include "formats/NumberFormat.h"
#include "formats/TextFile.h"
#include "formats/Windows1252.h"
#include "graphs/ChartModel.h"
#include "graphs/GraphStore.h"
#include "records/MonthYearExtremes.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "station/StationExtremes.h"

namespace zaq {
namespace {

using Q = StationExtremes;

// Only this many bytes of the code file are read; after decoding, the first kCodeCharacters
// characters become the template's code block.
constexpr qint64 kCodeBytes = 68;
constexpr int kCodeCharacters = 63;
constexpr int kEotAfter = 60;
// Slot counts passed to recordsBack: kThreeHours for the pressure change, kOneHour for the rain.
constexpr int kThreeHours = 180;
constexpr int kOneHour = 60;

QString decimal(double value) {
    return QString::asprintf("%0.1f", value);
}

// "Falling Rapidly" … "Rising Rapidly" for the three-hour change of the sea-level pressure.
QString tendencyWord(double t) {
    // Traced through these bounds: -1 and 1 are Steady, -1.5 and -2 are Falling Slowly, 2 is
    // Rising Slowly, and 2.5 is Rising Rapidly.
    if (t < -2) {
        return QStringLiteral("Falling Rapidly");
    }
    if (t < -1) {
        return QStringLiteral("Falling Slowly");
    }
    if (t <= 1) {
        return QStringLiteral("Steady");
    }
    return t <= 2 ? QStringLiteral("Rising Slowly") : QStringLiteral("Rising Rapidly");
}

const GraphRecord& recordsBack(const GraphStore& store, int minutes) {
    // Counts back from the store's last slot: minutes 180 reads slot kRecords − 181, so minutes
    // must be below kRecords.
    return store.records()[static_cast<std::size_t>(GraphStore::kRecords - 1 - minutes)];
}

}  // namespace

double WebTemplates::monthRainMm() const {
    const CurrentReadings& r = p_.readings;
    // The running total, less its value at the month's start, plus today's tenths. For example,
    // total 130.0, month start 100.0 and 25 tenths give 32.5 mm.
    return r.rainTotalMm - p_.records.monthStartRainMm + r.rainTodayTenths * 0.1;
}

double WebTemplates::yearRainMm() const {
    // Unlike monthRainMm, nothing is subtracted: the running total plus today's rain is what the
    // year lines report.
    return p_.readings.rainTodayTenths * 0.1 + p_.readings.rainTotalMm;
}

// Valid with "*COD=" and "*EOT" beginning after its 60th character, counted in the file's bytes.
// A file that exists but cannot be opened counts as valid and empty.
std::optional<QString> WebTemplates::stationCode() {
    QFile file(p_.programDirectory + QStringLiteral("cod_meteoclimatic.txt"));
    if (!file.exists()) {
        return QStringLiteral("*COD=Codigo-Meteoclimatic\n");
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    const QString text = decodeWindows1252(file.read(kCodeBytes));
    const qsizetype cod = text.indexOf(QStringLiteral("*COD="));
    const qsizetype eot = text.indexOf(QStringLiteral("*EOT"));
    if (cod >= 0 && eot >= kEotAfter) {
        // Its line ends become the template's own.
        return text.left(kCodeCharacters).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // The incorrect-file message is added once per object, while the positions message below is
    // added on every failed call.
    if (!codeFileReported_) {
        codeFileReported_ = true;
        p_.messages.addMessage(QStringLiteral("Fichero cod_meteoclimatic.txt incorrecto."));
    }
    // Used only for the message: it finds "EOT" even without its star. Both positions are shown
    // counted from 1, so a mark that is absent shows as 0.
    const qsizetype eotWord = text.indexOf(QStringLiteral("EOT"));
    p_.messages.addMessage(QStringLiteral("pos:") + QString::number(cod + 1) +
                           QStringLiteral(" EOT: ") + QString::number(eotWord + 1));
    return std::nullopt;
}

// Returns false only when the file was missing and could not be created. An existing file is left
// untouched here for the caller to replace.
bool WebTemplates::createWhenMissing(const QString& path, const QString& announce) {
    if (QFile::exists(path)) {
        return true;
    }
    if (!replaceTextFile(path, QString())) {
        return false;
    }
    p_.messages.addMessage(announce + path);
    return true;
}

void WebTemplates::writeMeteoclimaticTemplate() {
    const auto code = stationCode();
    // Without a valid code nothing is written, not even the empty file.
    if (!code) {
        return;
    }
    const QString path = p_.config.graphsDirectory + QStringLiteral("meteoclimatic.htm");
    if (!createWhenMissing(path, QStringLiteral("Iniciado Fichero Meteoclimatic: "))) {
        return;
    }
    const CurrentReadings& r = p_.readings;
    const StationExtremes& d = p_.day;
    QString text = QStringLiteral(
                       "<HTML>\n<HEAD>\n<TITLE>Plantilla Meteoclimatic</TITLE>\n</HEAD>\n<BODY>\n"
                       "*VER=DATA2\n") +
                   *code + QStringLiteral("*UPD=") + timeText(p_.clock.now());
    const auto line = [&text](const QByteArray& key, const QString& value) {
        text += u'\n' + QString::fromLatin1(key) + value;
    };
    // "%04.1f" pads to four characters: temperatureX10 of 53 gives "05.3", while -125 gives
    // "-12.5".
    line("*TMP=", QString::asprintf("%04.1f", r.temperatureX10 * 0.1));
    line("*WND=", decimal(r.windKmh));
    line("*AZI=", QString::number(r.windDirectionDeg));
    line("*BAR=", decimal(r.pressureSeaX10 * 0.1));
    line("*HUM=", decimal(r.humidityX10 * 0.1));
    line("*SUN=", decimal(r.daylight));
    line("*UVI=", QStringLiteral(" "));
    line("*DHTM=", decimal(d.max[Q::Temperature]));
    line("*DLTM=", decimal(d.min[Q::Temperature]));
    line("*DHHM=", decimal(d.max[Q::Humidity]));
    line("*DLHM=", decimal(d.min[Q::Humidity]));
    line("*DHBR=", decimal(d.max[Q::PressureSea]));
    line("*DLBR=", decimal(d.min[Q::PressureSea]));
    line("*DGST=", decimal(d.max[Q::Wind]));
    line("*DSUN=", QStringLiteral(" "));
    line("*DHUV=", QStringLiteral(" "));
    line("*DPCP=", decimal(r.rainTodayTenths * 0.1));
    line("*WRUN=", QStringLiteral(" "));
    // The month and year blocks share the same ten key suffixes and differ only in the prefix
    // letter given to recordKey. Each block reads its records through the pointer and uses its own
    // rain total.
    for (const auto& [prefix, g, rain] : {std::tuple{'M', &p_.records.month, monthRainMm()},
                                          std::tuple{'Y', &p_.records.year, yearRainMm()}}) {
        line(recordKey(prefix, "HTM"), decimal(g->highTemperature));
        line(recordKey(prefix, "LTM"), decimal(g->lowTemperature));
        line(recordKey(prefix, "HHM"), decimal(g->highHumidity));
        line(recordKey(prefix, "LHM"), decimal(g->lowHumidity));
        line(recordKey(prefix, "HBR"), decimal(g->highPressure));
        line(recordKey(prefix, "LBR"), decimal(g->lowPressure));
        line(recordKey(prefix, "GST"), decimal(g->strongestWind));
        line(recordKey(prefix, "SUN"), QString());  // the key alone, unlike the day's
        line(recordKey(prefix, "HUV"), QString());
        line(recordKey(prefix, "PCP"), decimal(rain));
    }
    text += QStringLiteral("\n*EOT*\n</BODY>\n</HTML>");
    replaceTextFile(path, text);
    // The chart hint uses the same month total as the month's PCP line, but formatted by
    // formatGeneral instead of with one fixed decimal.
    p_.charts.charts[ChartModel::RainGauge].hint =
        QStringLiteral("Este mes: ") + formatGeneral(monthRainMm()) + QStringLiteral("mm");
}

void WebTemplates::writeAwekasTemplate() {
    const QString path = p_.config.graphsDirectory + QStringLiteral("awekas_wl.htm");
    if (!createWhenMissing(path, QStringLiteral("Iniciado Fichero Awekas: "))) {
        return;
    }
    const CurrentReadings& r = p_.readings;
    const GraphRecord& newest = p_.store.newest();
    double change = newest.pressureSeaLevel - recordsBack(p_.store, kThreeHours).pressureSeaLevel;
    // A store still empty three hours back is no change.
    if (change > 40) {
        change = 0;
    }
    // The gauge value of the newest record less the value kOneHour slots back.
    const double lastHourRain = newest.rainGauge - recordsBack(p_.store, kOneHour).rainGauge;
    const QDateTime now = p_.clock.now();
    // The list order is the template's line order. The hour and minute are not zero-padded, so
    // 9:05 becomes "9:5".
    QStringList lines = {QStringLiteral("AWEKAS_Template_start"),
                         QString::asprintf("%04.1f", r.temperatureX10 * 0.1),
                         decimal(r.humidityX10 * 0.1),
                         decimal(r.pressureSeaX10 * 0.1),
                         decimal(r.rainTodayTenths * 0.1),
                         decimal(r.windMeanKmh),
                         QString::number(r.windDirectionDeg),
                         QStringLiteral("%1:%2").arg(now.time().hour()).arg(now.time().minute()),
                         timeText(now).left(10),
                         tendencyWord(change)};
    for (int i = 11; i <= 17; ++i) {
        lines << QStringLiteral("-");
    }
    lines << decimal(r.windGustKmh) << QStringLiteral("---") << QStringLiteral("---")
          << decimal(lastHourRain);
    QString text = lines.join(u'\n') + u'\n';
    // Every dot in the values, the date text included, becomes a comma; the units appended next
    // are left as written.
    text.replace(u'.', u',');
    text += QStringLiteral("---\nºC\n%\nkm/h\nhPa\nmm\nW/m²\nmm/h\nindex\nTemplate_V1.5\n");
    replaceTextFile(path, text);
}

}  // namespace zaq
