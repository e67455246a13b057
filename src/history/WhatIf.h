#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace zaq {

// Closing limits proposed by the owner, each optional, and the reopening delay: the archived
// minutes are replayed against them as the unattended verdict would have judged them.
struct ProposedLimits {
    std::optional<double> cloud;  // % above which it is unsafe
    std::optional<double> rain;   // % above which it is unsafe
    std::optional<double> wind;   // km/h (the gust) above which it is unsafe
    std::optional<double> sky;    // mag/arcsec² below which it is unsafe
    double reopenDelayMinutes = 10;
};

struct WhatIfNight {
    QDate night;
    double darkHours = 0;
    double safeHours = 0;       // as the unattended verdict judged them then
    double wouldSafeHours = 0;  // under the proposed limits
};

// A minute as the replay needs it, judged against the limits by the database.
struct WhatIfMinute {
    qint64 t;
    int span;
    bool permitted;
    bool dark;  // astronomical night
    bool safe;  // as judged then
};

// The condition the limits set, for the database: a limit passed, or a value it needs missing,
// is not permitted.
QString permittedSql(const ProposedLimits& limits);

// The minutes oldest first. A gap in them is unsafe, as stale data are; after an unsafe moment it
// is safe again only after the delay of unbroken permission.
std::vector<WhatIfNight> whatIf(const std::vector<WhatIfMinute>& minutes,
                                double reopenDelayMinutes);

}  // namespace zaq
