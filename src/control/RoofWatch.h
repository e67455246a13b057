#pragma once

#include <QByteArray>
#include <optional>

#include "control/RoofControl.h"

namespace zaq {

class Clock;
class CommandQueue;
class MessagesList;
class ObservatoryEvents;
class SafetySupervisor;
struct CurrentReadings;
struct SettingsForm;

// Whether the roof did what it was told, from the roof letter of the data messages: a closing
// order must be reported closed within the closing time-out, else it is sent once more and then
// alarmed; a roof still open while the unattended verdict is unsafe is closed behind the station
// (or, opened past the limits, alarmed every quarter of an hour); an opening that never ends is
// given up. It also says each time the roof is reported opened or closed.
class RoofWatch {
  public:
    struct Deps {
        const CurrentReadings& readings;
        const SettingsForm& settings;
        const SafetySupervisor& supervisor;
        CommandQueue& queue;
        MessagesList& messages;
        ObservatoryEvents& events;
        const Clock& clock;
    };

    static constexpr qint64 kOverrideWarningMs = 15 * 60'000;

    explicit RoofWatch(const Deps& deps) : p_(deps) {}

    // A roof order has just left for the station.
    void orderSent(const QByteArray& command);
    // An order was taken (queued, or the roof already there): a failed opening is forgotten.
    void orderAccepted();
    // After every evaluation and every second.
    void update();

    // The order the station took and the roof has not yet carried out, within its time-out.
    std::optional<RoofOrder> underWay() const;
    // An order of that kind is being watched, alarmed or not: nothing repeats it meanwhile.
    bool tracking(RoofOrder order) const;
    // The last opening never ended, or a closing is alarmed: the roof is not where it was sent.
    bool failed() const;

  private:
    struct Order {
        RoofOrder order;
        qint64 sentMs;
        bool repeated = false;
    };

    bool reportedOpen() const;
    bool timedOut(qint64 sinceMs) const;
    void sayRoofChanges();
    void watchClosing();
    void watchOpening();
    void watchOpenWhileUnsafe();
    void closeBehindTheStation();
    void say(const QString& line);

    Deps p_;
    char lastLetter_ = 0;
    std::optional<Order> order_;
    bool openingFailed_ = false;
    std::optional<qint64> openUnsafeSinceMs_;
    qint64 overrideWarnedMs_ = 0;
};

}  // namespace zaq
