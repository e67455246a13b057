/*
 * Decodes a datalogger dump that arrives as text messages. Block headers set the month, the day
 * and the block within the day, and each record fills the next slot of a day buffer. Once
 * kRecordsPerDay records have arrived, the plausible ten-minute records go as tab-separated lines,
 * with decimal commas, to the month's file, and two further slots go to its max and min files. The
 * first kDayReadings plausible records also go to the day listener. Records take their month and
 * day from the last header and their year from the records themselves.
 */
#include "settings/DataLogDecoder.h"

#include <cmath>

#include "formats/DateTimeText.h"
#include "formats/TextFile.h"
#include "state/Configuration.h"
#include "state/MessagesList.h"
#include "station/SkyBrightness.h"

namespace zaq {
namespace {

constexpr int kHeaderLength = 7;
constexpr int kRecordLength = 54;
constexpr int kFirstBlock = 1400;
constexpr int kMaxRecord = 147;
constexpr int kMinRecord = 148;
// Indices 0 to 145 are ten-minute readings; indices 147 and 148 hold the day's max and min
// records.
constexpr int kTenMinuteRecords = 146;
// 00:00 to 23:50; the two after them repeat a slot's old time.
constexpr int kDayReadings = 144;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Digits up to the first that is not one, as a C-style conversion reads them; 0 without any.
int number(const QByteArray& text, int pos, int width, int base) {
    // Callers check the message length first, so pos + width stays inside the text.
    int value = 0;
    for (int i = pos; i < pos + width; ++i) {
        const int d = base == 16 ? hexDigit(text[i])
                                 : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) {
            break;
        }
        value = value * base + d;
    }
    return value;
}

int signed16(int v) {
    // Four hex digits as a signed 16-bit value: "FFF6" is 65526, which becomes -10 and shows as
    // -1.0 after scaling by a tenth.
    return v >= 0x8000 ? v - 0x10000 : v;
}

const QString kTenMinuteHeader = QStringLiteral(
    "Dia\tHora\tLluv\tNubes\tBar\tPluv\tPluv.Acu\tLuzD\tLuzN\tTemp\tHrel\tT.Roc\tAne.M\tAne\t"
    "Veleta\tFuente \n");
const QString kDailyHeader = QStringLiteral(
    "Dia\tLluv\tNubes\tBar\tPluv\tPluv.Acu\tLuzD\tLuzN\tTemp\tHrel\tT.Roc\tAne.M\tAne\tVeleta\t"
    "Fuente \n");

// The columns after the date (and time), tab-separated, decimals with ",".
QString columns(const DataLogDecoder::Record& r) {
    return QString::asprintf(
        "%02d\t%02d\t%06.1f\t%05.1f\t%05.1f\t%03d\t%05.2f\t%04.1f\t%02d\t%04.1f\t%03d\t%03d\t"
        "%03d\t%03.1f",
        r.rainSensor, r.cloud, r.pressure * 0.1, r.rainDay * 0.01, r.rainTotal * 0.1, r.light,
        DataLogDecoder::skyMagnitude(r), r.temperature * 0.1, r.humidity, r.dewPoint * 0.1,
        r.meanWind, r.wind / 10, r.direction * 10, r.supply * 0.1);
}

QString dataLine(QString line) {
    return line.replace(u'.', u',') + u'\n';
}

}  // namespace

bool DataLogDecoder::plausible(const Record& r) {
    // supply is printed scaled by a tenth, so a plausible record shows a supply strictly between
    // 5.0 and 24.0, and its year is before 2050.
    return r.date.year() < 2050 && r.supply > 50 && r.supply < 240;
}

double DataLogDecoder::skyMagnitude(const Record& r) {
    // The last four decimal digits of skyPacked are a mantissa and the rest a power of ten: 21234
    // gives 1234 × 100 × 0.001 = 123.4 Hz.
    const double hz = (r.skyPacked % 10000) * std::pow(10.0, r.skyPacked / 10000) * 0.001;
    return static_cast<double>(skyMagnitudeFromHz(static_cast<float>(hz)));
}

void DataLogDecoder::handleDumpMessage(const QByteArray& text) {
    // Messages of any other length or framing are ignored.
    if (text.size() == kHeaderLength && text[0] == '(' && text[6] == ')') {
        applyBlockHeader(text);
    } else if (text.size() == kRecordLength && text[0] == '(' && text[53] == ')') {
        applyRecord(text);
    }
}

void DataLogDecoder::applyBlockHeader(const QByteArray& text) {
    // For example, "(01407)" gives b = 7, so month 1, day 2, block 0; each month takes 31 days of
    // 7 blocks. Numbers below kFirstBlock wrap through the 16-bit cast.
    const int b = static_cast<quint16>(number(text, 1, 5, 10) - kFirstBlock);
    month_ = (b / 7) / 31 + 1;
    dayOfMonth_ = (b / 7) % 31 + 1;
    blockInDay_ = b % 7;
    messages_.addMessage(
        QStringLiteral("  Mes:%1 Dia:%2 Bloque:%3").arg(month_).arg(dayOfMonth_).arg(blockInDay_));
}

void DataLogDecoder::applyRecord(const QByteArray& text) {
    Record& r = day_[static_cast<std::size_t>(count_)];
    // An 'F' at position 5 keeps the year from an earlier record.
    if (text[5] != 'F') {
        year_ = 2000 + number(text, 5, 2, 16);
    }
    // A date or time that does not exist leaves the slot's own.
    const QDate date(year_, month_, dayOfMonth_);
    if (date.isValid()) {
        r.date = date;
    }
    // The first four decimal digits are scaled by 10/24, plus 220 minutes per block: 0144 in block
    // 1 gives 60 + 220 = 280 minutes, which is 04:40.
    const int minute = number(text, 1, 4, 10) * 10 / 24 + 220 * blockInDay_;
    if (minute / 60 < 24) {
        r.time = QTime(minute / 60, minute % 60, 0);
    }
    const int cloud = number(text, 7, 2, 16);
    // Cloud values above 99 become 0.
    r.cloud = cloud > 99 ? 0 : cloud;
    r.humidity = number(text, 9, 2, 16);
    r.direction = number(text, 11, 2, 16);
    r.rainSensor = number(text, 13, 2, 16);
    r.supply = number(text, 15, 2, 16);
    r.temperature = signed16(number(text, 17, 4, 16));
    r.dewPoint = signed16(number(text, 21, 4, 16));
    r.light = number(text, 25, 4, 16);
    r.skyPacked = number(text, 29, 4, 16);
    r.rainDay = number(text, 33, 4, 16);
    r.rainTotal = number(text, 37, 4, 16);
    r.meanWind = number(text, 41, 4, 16);
    r.wind = number(text, 45, 4, 16);
    r.pressure = number(text, 49, 4, 16);
    // count_ returns to 0 whether or not the day is written.
    if (++count_ < kRecordsPerDay) {
        return;
    }
    count_ = 0;
    if (year_ >= 1 && year_ <= 2049) {
        writeDay();
    } else {
        // Never written over the end: the day is dropped and the buffer starts again.
        messages_.addMessage(
            QStringLiteral("Datalogger: dia sin año valido (%1), no se guarda.").arg(year_));
    }
}

void DataLogDecoder::writeDay() {
    QString tenMinutes;
    std::vector<Record> filed;
    for (int i = 0; i < kTenMinuteRecords; ++i) {
        const Record& r = day_[static_cast<std::size_t>(i)];
        if (plausible(r)) {
            tenMinutes += dataLine(shortDateText(r.date) + u'\t' + paddedLongTimeText(r.time) +
                                   u'\t' + columns(r));
            // Only plausible records before kDayReadings reach the listener; the two after them
            // are filed but not passed on.
            if (i < kDayReadings) {
                filed.push_back(r);
            }
        }
    }
    const auto daily = [this](int index) {
        const Record& r = day_[static_cast<std::size_t>(index)];
        // An implausible max or min record gives an empty string, so its file is still created
        // with its header but gets no line.
        return plausible(r) ? dataLine(shortDateText(r.date) + u'\t' + columns(r)) : QString();
    };
    const QString base = config_.dataDirectory + QStringLiteral("DataLog_") +
                         QString::asprintf("%02d_%02d", month_, year_);
    appendFile(base + QStringLiteral(".txt"), kTenMinuteHeader, tenMinutes);
    appendFile(base + QStringLiteral("_Max.txt"), kDailyHeader, daily(kMaxRecord));
    appendFile(base + QStringLiteral("_Min.txt"), kDailyHeader, daily(kMinRecord));
    if (dayListener_) {
        dayListener_(filed);
    }
}

void DataLogDecoder::appendFile(const QString& name, const QString& header, const QString& lines) {
    // A newly created file is announced; a failed append is reported but not retried.
    if (createWithHeader(name, header)) {
        messages_.addMessage(QStringLiteral("Creado: ") + name);
    }
    if (!appendText(name, lines)) {
        messages_.addMessage(QStringLiteral("Inaccesible: ") + name);
    }
}

}  // namespace zaq
