#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zaq {

class ActivityLog;
class Clock;

// The keys of the observatory's events; the alarms among them last until cleared.
namespace eventkeys {
inline constexpr char kUnsafe[] = "unsafe";
inline constexpr char kSafe[] = "safe";
inline constexpr char kRoof[] = "roof";
inline constexpr char kRoofNotClosed[] = "roofNotClosed";
inline constexpr char kRoofOpenUnsafe[] = "roofOpenUnsafe";
inline constexpr char kOrderLost[] = "orderLost";
inline constexpr char kStationSilent[] = "stationSilent";
inline constexpr char kDataStale[] = "dataStale";
inline constexpr char kSupplyLow[] = "supplyLow";
inline constexpr char kProgram[] = "program";
// Every key, in the order they are listed to the owner.
extern const QStringList kAll;
}  // namespace eventkeys

// How grave an event is, in the four grades notification services know.
enum class EventLevel { Info, Success, Warning, Failure };

struct ObservatoryEvent {
    QDateTime at;
    QString key;
    QString text;
    EventLevel level;
};

struct ObservatoryAlarm {
    QString key;
    QString text;
    QDateTime since;
};

// The one stream of what happens at the observatory: the unattended verdict, the roof, orders
// lost, the station's silence, stale data, the supply and the program's own life. Each event is
// one line of the activity log; subscribers (the surfaces, notifications, the archive) take the
// stream as it is and never recompute it. An alarm is an event that lasts until it is cleared.
class ObservatoryEvents {
  public:
    using Subscriber = std::function<void(const ObservatoryEvent&)>;

    ObservatoryEvents(const Clock& clock, ActivityLog& log) : clock_(clock), log_(log) {}

    void publish(const char* key, const QString& text, EventLevel level);
    // Raised once while it lasts: a second raise of the same key is not an event.
    void raise(const char* key, const QString& text);
    // The clearing is an event of its own, said only for an alarm raised.
    void clear(const char* key, const QString& text);

    bool alarmed(const char* key) const;
    const std::vector<ObservatoryAlarm>& alarms() const { return alarms_; }
    void subscribe(Subscriber subscriber) { subscribers_.push_back(std::move(subscriber)); }

  private:
    const Clock& clock_;
    ActivityLog& log_;
    std::vector<ObservatoryAlarm> alarms_;
    std::vector<Subscriber> subscribers_;
};

}  // namespace zaq
