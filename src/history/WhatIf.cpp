#include "history/WhatIf.h"

#include <map>

#include "history/NightStats.h"

namespace zaq {
namespace {

using V = MinuteValue;

bool within(const MinuteRow& row, V value, const std::optional<double>& limit, bool below) {
    if (!limit) {
        return true;
    }
    if (!row.known(value)) {
        return false;
    }
    return below ? row[value] >= *limit : row[value] <= *limit;
}

bool permitted(const MinuteRow& row, const ProposedLimits& l) {
    return within(row, V::Cloud, l.cloud, false) && within(row, V::RainSensor, l.rain, false) &&
           within(row, V::WindMax, l.wind, false) && within(row, V::SkyBrightness, l.sky, true);
}

}  // namespace

const std::vector<MinuteValue> kWhatIfValues = {
    V::Cloud, V::RainSensor, V::WindMax, V::SkyBrightness, V::SunAltitude, V::SafeUnattended};

std::vector<WhatIfNight> whatIf(const std::vector<MinuteRow>& rows, const ProposedLimits& limits) {
    struct Seconds {
        qint64 dark = 0, safe = 0, wouldSafe = 0;
    };
    std::map<QDate, Seconds> nights;
    const qint64 delay = static_cast<qint64>(limits.reopenDelayMinutes * 60);
    bool everUnsafe = false;
    std::optional<qint64> permittedSince;
    qint64 lastEnd = 0;
    for (const MinuteRow& row : rows) {
        const qint64 start = row.t - row.span;
        if (lastEnd != 0 && start > lastEnd + 60) {
            // Minutes without data: the verdict had nothing to go on.
            permittedSince.reset();
            everUnsafe = true;
        }
        lastEnd = row.t;
        if (!permitted(row, limits)) {
            permittedSince.reset();
            everUnsafe = true;
        } else if (!permittedSince) {
            permittedSince = start;
        }
        const bool wouldBeSafe =
            permittedSince && (!everUnsafe || row.t - *permittedSince >= delay);
        if (!row.known(V::SunAltitude) || row[V::SunAltitude] >= kAstronomicalNight) {
            continue;
        }
        Seconds& night = nights[nightOf(row.t)];
        night.dark += row.span;
        night.safe += row.known(V::SafeUnattended) && row[V::SafeUnattended] > 0 ? row.span : 0;
        night.wouldSafe += wouldBeSafe ? row.span : 0;
    }
    std::vector<WhatIfNight> out;
    for (const auto& [date, s] : nights) {
        out.push_back({date, s.dark / 3600.0, s.safe / 3600.0, s.wouldSafe / 3600.0});
    }
    return out;
}

}  // namespace zaq
