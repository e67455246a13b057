/*
 * Keeps the month's and the year's records in the shared MonthYearExtremes and folds the station's
 * daily extremes into them. The records are high and low temperature, humidity and sea-level
 * pressure, plus the strongest gust. An update first recovers the records from the file when
 * needed. On a change of month it archives the file and resets. After a plausibility check it
 * folds the day into the month and the month into the year, then rewrites the file as one line of
 * key=value fields. writeTemplates is called only when that write succeeds and the humidity
 * records are in range. recoveryState_ blocks all writing while recovery has not succeeded.
 */
#include "records/ExtremesFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <optional>

#include "formats/DateTimeText.h"
#include "formats/TextFile.h"
#include "records/MonthYearExtremes.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "station/FieldReader.h"
#include "station/StationExtremes.h"

namespace zaq {
namespace {

using Q = StationExtremes;
using Records = MonthYearExtremes::Records;

// Lines written with much wider values than the usual ones still fit.
constexpr qint64 kMostBytesRead = 4096;

// The value after a key, up to the tab (or blank) that ends it; empty when the key is missing.
std::optional<double> valueAfter(const QByteArray& line, const char* key) {
    // Example: for key "*MHTM=" in "*MHTM=031.5\t...", the text "031.5" is handed to readDecimal.
    const qsizetype at = line.indexOf(key);
    if (at < 0) {
        return std::nullopt;
    }
    const qsizetype start = at + static_cast<qsizetype>(qstrlen(key));
    qsizetype end = start;
    while (end < line.size() && std::strchr("\t \r\n", line[end]) == nullptr) {
        ++end;
    }
    return readDecimal(line.constData() + start, static_cast<int>(end - start));
}

// The record keeps its value when the key is missing or readDecimal gives nothing.
void take(float& value, const QByteArray& line, const char* key) {
    if (const auto read = valueAfter(line, key)) {
        value = static_cast<float>(*read);
    }
}

void raise(float& record, float value) {
    if (value > record) {
        record = value;
    }
}

void lower(float& record, float value) {
    if (value < record) {
        record = value;
    }
}

}  // namespace

void ExtremesFile::updateExtremesWhenDue() {
    const StationExtremes& d = p_.station;
    if (d.stationMaxReceived && d.min[Q::Humidity] > 8 && d.min[Q::PressureSea] > 950) {
        updateExtremes();
    }
}

void ExtremesFile::BIniExtremasClick() {
    // State 1 forces a new recovery even after an earlier one succeeded.
    recoveryState_ = 1;
    updateExtremes();
}

void ExtremesFile::updateExtremes() {
    // Cleared first so the tick waits for fresh maxima even when this update returns early.
    p_.station.stationMaxReceived = false;
    const int month = p_.clock.now().date().month();
    if (recoveryState_ < 3) {
        recover();
    }
    // Records not recovered from a file that exists are never written over it or published.
    if (recoveryState_ < 3) {
        return;
    }
    // A file without "*MES=" leaves storedMonth at 0, so the first update archives it as
    // "extremas00.txt".
    if (month != p_.records.storedMonth) {
        changeMonth(month);
    }
    if (!plausible()) {
        return;
    }
    takeTheDay();
    const QString stamp = timeText(p_.clock.now());
    // Templates are written only after the file itself was replaced.
    if (!replaceTextFile(p_.path, fileLine())) {
        p_.messages.addMessage(stamp + QStringLiteral(" Fichero extremas.txt inaccesible."));
        return;
    }
    const MonthYearExtremes::Records& m = p_.records.month;
    if (m.lowHumidity > 0 && m.highHumidity < 1000) {
        p_.writeTemplates();
    } else {
        p_.messages.addMessage(
            stamp + QStringLiteral(" Humedad fuera de rango, no se creó archivo para web. "));
    }
}

void ExtremesFile::recover() {
    // Set before anything else: a missing file and a read file both count as recovered, and only
    // an unopenable file drops back to 1.
    recoveryState_ = 5;
    if (!QFileInfo::exists(p_.path)) {
        p_.messages.addMessage(QStringLiteral("Inicializado fichero: ") + p_.path);
        resetRecords();
        return;
    }
    QFile file(p_.path);
    if (!file.open(QIODevice::ReadOnly)) {
        p_.messages.addMessage(QStringLiteral("Fichero extremas.txt no accesible: ") + p_.path);
        recoveryState_ = 1;
        return;
    }
    const QByteArray line = file.read(kMostBytesRead);
    file.close();
    p_.messages.addMessage(QStringLiteral("Recuperadas max-min de: ") + p_.path);
    readRecords(line);
}

// A key missing from the file leaves its record at the reset value.
void ExtremesFile::readRecords(const QByteArray& line) {
    resetRecords();
    MonthYearExtremes& r = p_.records;
    const qsizetype month = line.indexOf("*MES=");
    // Two digits read just after the five characters of "*MES=".
    r.storedMonth = month < 0 ? 0 : readInteger(line.constData() + month + 5, 2);
    // The same seven fields are read for the month ('M') and the year ('Y').
    for (auto [records, prefix] : {std::pair{&r.month, 'M'}, std::pair{&r.year, 'Y'}}) {
        take(records->highTemperature, line, recordKey(prefix, "HTM"));
        take(records->lowTemperature, line, recordKey(prefix, "LTM"));
        take(records->highHumidity, line, recordKey(prefix, "HHM"));
        take(records->lowHumidity, line, recordKey(prefix, "LHM"));
        take(records->highPressure, line, recordKey(prefix, "HBR"));
        take(records->lowPressure, line, recordKey(prefix, "LBR"));
        take(records->strongestWind, line, recordKey(prefix, "GST"));
    }
    // Only the month's start rain is read; the year's rain is worked out from live readings when
    // written.
    take(r.monthStartRainMm, line, "*MPCP=");
}

void ExtremesFile::resetRecords() {
    p_.records.month = Records::reset();
    p_.records.year = Records::reset();
    p_.records.monthStartRainMm = p_.readings.rainTotalMm;
}

void ExtremesFile::changeMonth(int month) {
    MonthYearExtremes& r = p_.records;
    if (QFileInfo::exists(p_.path)) {
        archiveMonth(p_.config.dataDirectory + QStringLiteral("extremas") +
                     QString::asprintf("%02i", r.storedMonth) + QStringLiteral(".txt"));
    }
    r.month = Records::reset();
    r.monthStartRainMm = p_.readings.rainTotalMm;
    // A smaller month means a new year: stored 12 and now 1 resets the year and sets the month
    // start rain to 0.
    if (month < r.storedMonth) {
        r.year = Records::reset();
        r.monthStartRainMm = 0;
    }
    r.storedMonth = month;
}

// The copy replaces the older archive whole, or not at all.
void ExtremesFile::archiveMonth(const QString& archive) {
    QFile file(p_.path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // A read error leaves the older archive as it was.
        if (file.error() == QFileDevice::NoError && replaceFile(archive, bytes)) {
            p_.messages.addMessage(QStringLiteral("Salvado fichero de max-min mensual: ") +
                                   archive);
            return;
        }
    }
    p_.messages.addMessage(timeText(p_.clock.now()) +
                           QStringLiteral(" No es posible salvar fichero de max-min mensual: ") +
                           archive);
}

bool ExtremesFile::plausible() {
    const StationExtremes& d = p_.station;
    const QString stamp = timeText(p_.clock.now());
    if (d.min[Q::PressureSea] < 500) {
        p_.messages.addMessage(stamp +
                               QStringLiteral(" BAROMETRO < 500, no se creó archivo para web."));
        return false;
    }
    if (d.min[Q::Humidity] < 5) {
        p_.messages.addMessage(stamp +
                               QStringLiteral(" HUMEDAD < 5, no se creó archivo para web."));
        return false;
    }
    return true;
}

void ExtremesFile::takeTheDay() {
    const StationExtremes& d = p_.station;
    Records& m = p_.records.month;
    raise(m.highTemperature, d.max[Q::Temperature]);
    raise(m.highHumidity, d.max[Q::Humidity]);
    raise(m.highPressure, d.max[Q::PressureSea]);
    raise(m.strongestWind, d.max[Q::Wind]);
    lower(m.lowTemperature, d.min[Q::Temperature]);
    // A day minimum humidity of 4 % or less is the sensor, not the air.
    if (d.min[Q::Humidity] > 4) {
        lower(m.lowHumidity, d.min[Q::Humidity]);
    }
    lower(m.lowPressure, d.min[Q::PressureSea]);
    Records& y = p_.records.year;
    // The year is folded from the month after the month took the day, so it always spans at least
    // the month's range.
    raise(y.highTemperature, m.highTemperature);
    raise(y.highHumidity, m.highHumidity);
    raise(y.highPressure, m.highPressure);
    raise(y.strongestWind, m.strongestWind);
    lower(y.lowTemperature, m.lowTemperature);
    lower(y.lowHumidity, m.lowHumidity);
    lower(y.lowPressure, m.lowPressure);
}

QString ExtremesFile::fileLine() const {
    const MonthYearExtremes& r = p_.records;
    // Pressures use "%06.1f", so 998.0 is written as "0998.0" and 1013.2 as "1013.2".
    const auto group = [](char prefix, const Records& g, double rain) {
        return QString::asprintf(
            "*%cHTM=%05.1f\t*%cLTM=%05.1f\t*%cHHM=%05.1f\t*%cLHM=%05.1f\t"
            "*%cHBR=%06.1f\t*%cLBR=%06.1f\t*%cGST=%05.1f\t*%cPCP=%05.1f",
            prefix, g.highTemperature, prefix, g.lowTemperature, prefix, g.highHumidity, prefix,
            g.lowHumidity, prefix, g.highPressure, prefix, g.lowPressure, prefix, g.strongestWind,
            prefix, rain);
    };
    // Year rain is today's rain in tenths scaled to mm plus the running total; the month field
    // writes the month's start rain.
    const double yearRain = p_.readings.rainTodayTenths * 0.1 + p_.readings.rainTotalMm;
    return QString::asprintf("*MES=%02i ", p_.clock.now().date().month()) +
           group('M', r.month, r.monthStartRainMm) + u'\t' + group('Y', r.year, yearRain) + u'\n';
}

}  // namespace zaq
