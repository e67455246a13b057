/*
 * publish stamps an event with the clock's time, writes its text to the activity log, and then
 * hands it to each subscriber in the order they subscribed. raise and clear keep the alarm list by
 * key and publish only on a change: a raise as Failure, a clear as Success. A repeated raise or a
 * clear of an unraised key writes nothing to the log.
 */
#include "state/ObservatoryEvents.h"

#include <algorithm>

#include "state/ActivityLog.h"
#include "state/Clock.h"

namespace zaq {

// Listed in declaration order; a new key has to be added here by hand.
const QStringList eventkeys::kAll = {QLatin1String(kUnsafe),         QLatin1String(kSafe),
                                     QLatin1String(kRoof),           QLatin1String(kRoofNotClosed),
                                     QLatin1String(kRoofOpenUnsafe), QLatin1String(kOrderLost),
                                     QLatin1String(kStationSilent),  QLatin1String(kDataStale),
                                     QLatin1String(kSupplyLow),      QLatin1String(kProgram)};

void ObservatoryEvents::publish(const char* key, const QString& text, EventLevel level) {
    const ObservatoryEvent event{clock_.now(), QLatin1String(key), text, level};
    log_.appendActivityLog(text);
    for (const Subscriber& subscriber : subscribers_) {
        subscriber(event);
    }
}

bool ObservatoryEvents::alarmed(const char* key) const {
    return std::any_of(alarms_.begin(), alarms_.end(),
                       [key](const ObservatoryAlarm& a) { return a.key == QLatin1String(key); });
}

void ObservatoryEvents::raise(const char* key, const QString& text) {
    if (alarmed(key)) {
        return;
    }
    // The alarm is stored before publishing, so a subscriber that calls alarmed(key) during the
    // event already sees it raised.
    alarms_.push_back({QLatin1String(key), text, clock_.now()});
    publish(key, text, EventLevel::Failure);
}

void ObservatoryEvents::clear(const char* key, const QString& text) {
    if (!alarmed(key)) {
        return;
    }
    // Removed before publishing, so subscribers see the key cleared; raise never stores a key
    // twice.
    std::erase_if(alarms_,
                  [key](const ObservatoryAlarm& a) { return a.key == QLatin1String(key); });
    publish(key, text, EventLevel::Success);
}

}  // namespace zaq
