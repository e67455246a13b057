/*
 * Builds date and time texts with asprintf padding. paddedLongTimeText adds the hour's zero
 * afterwards, by finding where the first colon falls.
 */
#include "formats/DateTimeText.h"

namespace zaq {

QString shortDateText(const QDate& date) {
    // %04d pads short years: year 15 prints "0015".
    return QString::asprintf("%02d/%02d/%04d", date.day(), date.month(), date.year());
}

QString longTimeText(const QTime& time) {
    return QString::asprintf("%d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString timeText(const QDateTime& moment) {
    return shortDateText(moment.date()) + u' ' + longTimeText(moment.time());
}

QString paddedLongTimeText(const QTime& time) {
    QString text = longTimeText(time);
    if (text.indexOf(u':') == 1) {
        text.prepend(u'0');
    }
    return text;
}

}  // namespace zaq
