/*
 * Builds one fixed-width text record of the current readings and writes it as the whole of cdf.txt
 * in the graphs directory, replacing the record on every call. The record is a space-filled buffer
 * of kSize bytes. put places each field at its column, four single-character condition codes sit
 * at set offsets, and the last byte is a NUL.
 */
#include "records/ClarityFile.h"

#include "formats/DayCount.h"
#include "formats/TextFile.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ReadingLimit.h"

namespace zaq {
namespace {

// A column's text written from its first position; a longer text runs into the next column,
// whose own text then cuts it.
void put(QByteArray& record, int column, const QString& text) {
    const QByteArray bytes = text.toLatin1();
    // Stops before the last byte, which composeRecord keeps for the terminating NUL.
    for (qsizetype i = 0; i < bytes.size() && column + i < ClarityFile::kSize - 1; ++i) {
        record[column + i] = bytes[i];
    }
}

// The cloud cover in the station's tenths against the whole-percent limit.
char cloudCondition(int cloudX10, int limit) {
    using L = ReadingLimit;
    // '1' below the limit, '2' below the limit plus 10 percent, then '3' at 700 tenths or more,
    // else a blank.
    if (!L::atLeast(cloudX10, L::tenthsOfWhole(limit))) {
        return '1';
    }
    if (!L::atLeast(cloudX10, L::tenthsOfWhole(limit + 10))) {
        return '2';
    }
    return cloudX10 >= 700 ? '3' : ' ';
}

// Wind 4.9 gives '1', 5 gives '2', 15 and above give '3'; rain has no middle code.
char windCondition(double w) {
    return w < 5 ? '1' : w < 15 ? '2' : '3';
}
char rainCondition(double r) {
    return r < 3 ? '1' : '3';
}
char daylightCondition(double m) {
    return m >= 16 ? '1' : m >= 10 ? '2' : '3';
}

}  // namespace

QByteArray ClarityFile::composeRecord() const {
    const CurrentReadings& r = s_.readings;
    const QDateTime now = s_.clock.now();
    const QDate d = now.date();
    const QTime t = now.time();
    const double cloud = r.cloudX10 * 0.1;
    const double rain = r.rainSensorX10 * 0.1;
    const QString temperature = QString::asprintf("%04.1f", r.temperatureX10 * 0.1);
    // Integer division: rainSensorX10 of 29 gives 2 and '0', 30 gives 3 and '1', which matches
    // rainCondition switching to '3' at 3.0.
    const char wet = r.rainSensorX10 / 10 > 2 ? '1' : '0';

    QByteArray record(kSize, ' ');
    put(record, 0, QString::asprintf("%04i-%02i-%02i", d.year(), d.month(), d.day()));
    put(record, 11, QString::asprintf("%02i:%02i:%02i", t.hour(), t.minute(), t.second()));
    put(record, 19, QStringLiteral(".00"));
    put(record, 23, QStringLiteral("C"));
    put(record, 25, QStringLiteral("K"));
    // Cloud of 70.0 gives (70 - 100) / 3 = -10.0, written as "-10.0".
    put(record, 27, QString::asprintf("%05.1f", (cloud - 100.0) / 3.0));
    put(record, 34, temperature);
    put(record, 40, temperature);
    put(record, 48, QString::asprintf("%04.1f", r.windKmh));
    put(record, 55, QString::asprintf("%03i", r.humidityX10 / 10));
    put(record, 59, QString::asprintf("%04.1f", r.dewPointX10 * 0.1));
    put(record, 70, QString(QChar(wet)));
    put(record, 72, QString(QChar(wet)));
    put(record, 74, QStringLiteral("00005"));
    put(record, 80, QString::asprintf("%12.5f", toDayCount(now)));
    record[93] = cloudCondition(r.cloudX10, s_.config.limits.cloudPercent);
    record[95] = windCondition(r.windKmh);
    record[97] = rainCondition(rain);
    record[99] = daylightCondition(r.skyMagnitude);
    record[kSize - 1] = '\0';
    return record;
}

void ClarityFile::writeClarityFile() {
    const QString name = s_.config.graphsDirectory + QStringLiteral("cdf.txt");
    // The empty file is created first only to report that the file is new; the record is written
    // whether or not that succeeded.
    if (!fileExists(name) && replaceFile(name, {})) {
        s_.messages.addMessage(QStringLiteral("Creado fichero simple de datos en: ") + name);
    }
    replaceFile(name, composeRecord());
}

}  // namespace zaq
