#pragma once

#include <QDate>
#include <optional>
#include <vector>

#include "history/MinuteRow.h"

namespace zaq {

// Closing limits proposed by the owner, each optional, and the reopening delay: the archived
// minutes are replayed against them as the unattended verdict would have judged them.
struct ProposedLimits {
    std::optional<double> cloud;  // % above which it is unsafe
    std::optional<double> rain;   // % above which it is unsafe
    std::optional<double> wind;   // km/h above which it is unsafe
    std::optional<double> sky;    // mag/arcsec² below which it is unsafe
    double reopenDelayMinutes = 10;
};

struct WhatIfNight {
    QDate night;
    double darkHours = 0;
    double safeHours = 0;       // as the unattended verdict judged them then
    double wouldSafeHours = 0;  // under the proposed limits
};

// The values the replay reads.
extern const std::vector<MinuteValue> kWhatIfValues;

// The rows oldest first. A value the limit needs and the row lacks, or a gap in the rows, is
// unsafe, as stale data are; after an unsafe moment it is safe again only after the delay of
// unbroken permission.
std::vector<WhatIfNight> whatIf(const std::vector<MinuteRow>& rows, const ProposedLimits& limits);

}  // namespace zaq
