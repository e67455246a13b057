/*
 * Replays archived minutes against proposed limits. permittedSql turns the limits into a database
 * condition that marks each minute as permitted or not. whatIf then walks the minutes oldest first
 * and keeps the state of the unattended verdict: when permission began, and whether anything
 * unsafe has happened yet. It sums each night's dark, then-safe and would-be-safe seconds into
 * hours.
 */
#include "history/WhatIf.h"

#include <QStringList>
#include <map>

#include "history/NightStats.h"

namespace zaq {

// Only set limits add a comparison. Cloud 70 and sky 20.5 give "cloud <= 70 AND sky >= 20.5"; with
// no limit set, "1 = 1" permits every minute. Up to 17 significant digits keep the limit exact.
QString permittedSql(const ProposedLimits& l) {
    QStringList holds;
    const auto add = [&](const char* column, const char* comparison,
                         const std::optional<double>& limit) {
        if (limit) {
            holds << QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(column), QLatin1String(comparison))
                         .arg(*limit, 0, 'g', 17);
        }
    };
    add("cloud", "<=", l.cloud);
    add("rain_sensor", "<=", l.rain);
    add("wind_max", "<=", l.wind);
    add("sky", ">=", l.sky);
    return holds.isEmpty() ? QStringLiteral("1 = 1") : holds.join(QStringLiteral(" AND "));
}

std::vector<WhatIfNight> whatIf(const std::vector<WhatIfMinute>& minutes,
                                double reopenDelayMinutes) {
    struct Seconds {
        qint64 dark = 0, safe = 0, wouldSafe = 0;
    };
    std::map<QDate, Seconds> nights;
    // Truncated to whole seconds: 10 minutes give 600.
    const qint64 delay = static_cast<qint64>(reopenDelayMinutes * 60);
    bool everUnsafe = false;
    std::optional<qint64> permittedSince;
    qint64 lastEnd = 0;
    // The night changes at noon: looked up once a night, not once a minute.
    QDate night;
    qint64 nightFrom = 0, nightTo = 0;
    for (const WhatIfMinute& m : minutes) {
        const qint64 start = m.t - m.span;
        // lastEnd is 0 only before the first minute, so the first minute never counts as a gap.
        if (lastEnd != 0 && start > lastEnd + 60) {
            // Minutes without data: the verdict had nothing to go on.
            permittedSince.reset();
            everUnsafe = true;
        }
        lastEnd = m.t;
        // Permission is tracked through daylight minutes too, so a delay that began before dusk
        // can already have run out by the first dark minute.
        if (!m.permitted) {
            permittedSince.reset();
            everUnsafe = true;
        } else if (!permittedSince) {
            permittedSince = start;
        }
        if (!m.dark) {
            continue;
        }
        // The first dark minute always looks up its night, because the span starts as 0 to 0.
        if (m.t < nightFrom || m.t >= nightTo) {
            night = nightOf(m.t);
            nightFrom = nightStart(night);
            nightTo = nightEnd(night);
        }
        // Before the first unsafe moment, permission counts at once. After it, the delay must
        // pass: with 600 s, and permission since 1000, the minute ending at 1600 is the first to
        // count.
        const bool wouldBeSafe = permittedSince && (!everUnsafe || m.t - *permittedSince >= delay);
        Seconds& s = nights[night];
        s.dark += m.span;
        s.safe += m.safe ? m.span : 0;
        s.wouldSafe += wouldBeSafe ? m.span : 0;
    }
    std::vector<WhatIfNight> out;
    // std::map keeps the dates sorted, so nights come out oldest first.
    for (const auto& [date, s] : nights) {
        out.push_back({date, s.dark / 3600.0, s.safe / 3600.0, s.wouldSafe / 3600.0});
    }
    return out;
}

}  // namespace zaq
