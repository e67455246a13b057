/*
 * Converts between date-times and fractional day counts since 1899-12-30. The whole part counts
 * days and the fraction counts milliseconds of the day.
 */
#include "formats/DayCount.h"

#include <cmath>

namespace zaq {
namespace {

constexpr qint64 kMsPerDay = 86'400'000;

QDate epochDate() {
    return QDate(1899, 12, 30);
}

}  // namespace

double toDayCount(const QDate& date) {
    return static_cast<double>(epochDate().daysTo(date));
}

double toDayCount(const QDateTime& moment) {
    return toDayCount(moment.date()) +
           static_cast<double>(moment.time().msecsSinceStartOfDay()) / kMsPerDay;
}

QDateTime fromDayCount(double dayCount) {
    // A count from a damaged file must not overflow the date arithmetic.
    constexpr double kLimit = 1e8;
    if (!std::isfinite(dayCount) || std::fabs(dayCount) > kLimit) {
        // A NaN, an infinity or a count beyond 1e8 days gives the epoch itself.
        return QDateTime(epochDate(), QTime(0, 0));
    }
    const double whole = std::trunc(dayCount);
    // The time comes from the fraction's absolute value: -1.25 gives 1899-12-29 06:00.
    qint64 ms = std::llround(std::fabs(dayCount - whole) * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    // Rounding can reach a whole day: 0.9999999999 rounds to 86400000 ms and becomes 1899-12-31
    // 00:00.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++days;
    }
    return QDateTime(epochDate().addDays(days),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

}  // namespace zaq
