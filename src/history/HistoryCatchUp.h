#pragma once

#include <QDateTime>
#include <optional>
#include <vector>

#include "astro/SunPosition.h"
#include "history/MinuteRow.h"
#include "settings/DataLogDecoder.h"

namespace zaq {

class Clock;
class CommandQueue;
class MessagesList;
struct SettingsForm;

// After the PC was off: when the archive's newest minute is more than 30 minutes old at start,
// the master asks the station's datalogger for the ten-minute records of the missing days, and
// those that fall in the gap are archived as ten-minute rows.
class HistoryCatchUp {
  public:
    struct Deps {
        CommandQueue& queue;
        MessagesList& messages;
        const SettingsForm& settings;
        const Clock& clock;
    };
    static constexpr int kGapMinutes = 30;
    static constexpr int kMostDays = 120;

    explicit HistoryCatchUp(Deps deps) : p_(deps) {}

    // Once, with the archive's newest minute as the program started (none: a new archive).
    void start(std::optional<qint64> newest, const QDateTime& started);
    // The records of a day the dump filed that lie in the gap, as rows.
    std::vector<MinuteRow> rowsOf(const std::vector<DataLogDecoder::Record>& day,
                                  const std::optional<Site>& site);
    bool asked() const { return until_ > from_; }

  private:
    Deps p_;
    qint64 from_ = 0;
    qint64 until_ = 0;
    int archived_ = 0;
};

// A record of the datalogger as a row of its ten minutes.
MinuteRow tenMinuteRow(const DataLogDecoder::Record& r);

}  // namespace zaq
