/*
 * Follows each roof order after it is sent and reports how the roof behaves. orderSent records a
 * close or open command with its tick-clock time. update then runs four checks per evaluation: it
 * announces changes between open and closed, repeats and then alarms a close that times out, flags
 * an opening that times out, and closes a roof left open in unsafe weather. order_ holds the
 * single order being followed, and openingFailed_ together with the not-closed alarm makes up
 * failed().
 */
#include "control/RoofWatch.h"

#include "control/SafetySupervisor.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/MasterPc.h"
#include "state/MessagesList.h"
#include "state/ObservatoryEvents.h"
#include "station/CommandQueue.h"
#include "station/StationCommands.h"

namespace zaq {

void RoofWatch::orderSent(const QByteArray& command) {
    const qint64 now = p_.clock.tickMs();
    if (command == commands::kRoofClose) {
        // The repeated order keeps its mark: after it only the alarm is left.
        const bool repeated = order_ && order_->order == RoofOrder::Close && order_->repeated;
        // Trace: watchClosing marks the order repeated and queues the close. When that close is
        // sent it comes back here, keeps the mark and restarts the clock.
        order_ = Order{RoofOrder::Close, now, repeated};
    } else if (command == commands::kRoofOpen || command == commands::kRoofOpenForced) {
        order_ = Order{RoofOrder::Open, now};
    } else {
        // Other commands leave the followed order and the failure flag alone.
        return;
    }
    openingFailed_ = false;
}

void RoofWatch::orderAccepted() {
    openingFailed_ = false;
}

void RoofWatch::update() {
    sayRoofChanges();
    watchClosing();
    watchOpening();
    watchOpenWhileUnsafe();
}

std::optional<RoofOrder> RoofWatch::underWay() const {
    // A close that has already raised the not-closed alarm no longer counts as under way.
    if (!order_ ||
        (order_->order == RoofOrder::Close && p_.events.alarmed(eventkeys::kRoofNotClosed))) {
        return std::nullopt;
    }
    return order_->order;
}

bool RoofWatch::tracking(RoofOrder order) const {
    return order_ && order_->order == order;
}

bool RoofWatch::failed() const {
    return openingFailed_ || p_.events.alarmed(eventkeys::kRoofNotClosed);
}

bool RoofWatch::reportedOpen() const {
    return p_.readings.roofLetter == 'A' || p_.readings.roofLetter == 'a';
}

bool RoofWatch::timedOut(qint64 sinceMs) const {
    // With closeTimeoutSeconds at 60, at least 60000 ms must have passed since sinceMs.
    return p_.clock.tickMs() - sinceMs >= qint64(p_.supervisor.rules().closeTimeoutSeconds) * 1000;
}

void RoofWatch::say(const QString& line) {
    p_.messages.addMessage(line);
}

void RoofWatch::sayRoofChanges() {
    const char letter = p_.readings.roofLetter;
    if (letter != 'A' && letter != 'a' && letter != 'C') {
        return;
    }
    const bool open = letter != 'C';
    // The first recognised letter only sets lastLetter_. A switch between 'A' and 'a' is not
    // announced, since both count as open.
    if (lastLetter_ != 0 && open != (lastLetter_ != 'C')) {
        openingFailed_ = false;
        p_.events.publish(eventkeys::kRoof,
                          open ? QStringLiteral("Techo abierto") : QStringLiteral("Techo cerrado"),
                          EventLevel::Info);
    }
    lastLetter_ = letter;
}

// Sent once more after the first time-out, alarmed after the second, until reported closed.
void RoofWatch::watchClosing() {
    if (!tracking(RoofOrder::Close)) {
        return;
    }
    // A closed report ends the order and clears the not-closed alarm.
    if (p_.readings.roofLetter == 'C') {
        order_.reset();
        p_.events.clear(eventkeys::kRoofNotClosed,
                        QStringLiteral("Techo cerrado: fin de la alarma de cierre"));
        return;
    }
    if (!timedOut(order_->sentMs)) {
        return;
    }
    // After the one repeat, every later evaluation raises the alarm again until the roof reports
    // closed.
    if (order_->repeated) {
        p_.events.raise(eventkeys::kRoofNotClosed, QStringLiteral("El techo no se ha cerrado"));
        return;
    }
    order_->repeated = true;
    order_->sentMs = p_.clock.tickMs();
    p_.queue.enqueueCommand(commands::kRoofClose);
    say(QStringLiteral("El techo no se ha cerrado en %1 s: se repite la orden de cierre")
            .arg(p_.supervisor.rules().closeTimeoutSeconds));
}

void RoofWatch::watchOpening() {
    if (!tracking(RoofOrder::Open)) {
        return;
    }
    if (reportedOpen()) {
        order_.reset();
    } else if (timedOut(order_->sentMs)) {
        order_.reset();
        openingFailed_ = true;
        p_.events.publish(eventkeys::kRoof,
                          QStringLiteral("El techo no se ha abierto en %1 s")
                              .arg(p_.supervisor.rules().closeTimeoutSeconds),
                          EventLevel::Warning);
    }
}

// The station closes by its own limits; a roof still open a time-out later is closed from here.
// Waiting out the reopening delay is no reason: a person may have opened it meanwhile. A roof
// opened past the limits is the user's to close: it is only said again every quarter of an hour.
void RoofWatch::watchOpenWhileUnsafe() {
    // Unsafe means the supervisor judges it unsafe and gives no time at which it becomes safe
    // again; otherwise the wait and the alarm start over.
    const bool unsafe = !p_.supervisor.safe() && !p_.supervisor.safeAgainAt();
    if (!reportedOpen() || !unsafe) {
        openUnsafeSinceMs_.reset();
        p_.events.clear(eventkeys::kRoofOpenUnsafe,
                        QStringLiteral("Techo cerrado o tiempo seguro: fin de la alarma"));
        return;
    }
    if (tracking(RoofOrder::Close)) {
        return;
    }
    const qint64 now = p_.clock.tickMs();
    // The time-out counts from the first evaluation that found the roof open while unsafe.
    if (!openUnsafeSinceMs_) {
        openUnsafeSinceMs_ = now;
    }
    if (!timedOut(*openUnsafeSinceMs_)) {
        return;
    }
    const QString text =
        QStringLiteral("Techo abierto con tiempo inseguro: ") + p_.supervisor.whyUnsafe();
    // In the yellow state the alarm is raised once and then repeated as a warning every
    // kOverrideWarningMs; no close is queued.
    if (p_.readings.roofLetter == 'a') {
        if (!p_.events.alarmed(eventkeys::kRoofOpenUnsafe)) {
            p_.events.raise(eventkeys::kRoofOpenUnsafe, text);
            overrideWarnedMs_ = now;
        } else if (now - overrideWarnedMs_ >= kOverrideWarningMs) {
            p_.events.publish(eventkeys::kRoofOpenUnsafe, text, EventLevel::Warning);
            overrideWarnedMs_ = now;
        }
        return;
    }
    p_.events.raise(eventkeys::kRoofOpenUnsafe, text);
    closeBehindTheStation();
}

void RoofWatch::closeBehindTheStation() {
    // This runs at every evaluation past the time-out, so a close already in the queue is not
    // queued again. With the backupClose rule off, or on a PC that is not the master, nothing is
    // queued.
    if (!p_.supervisor.rules().backupClose || !isMasterPc(p_.settings) ||
        p_.queue.holds(commands::kRoofClose)) {
        return;
    }
    p_.queue.enqueueCommand(commands::kRoofClose);
    say(QStringLiteral("Cierre de respaldo: el techo sigue abierto con tiempo inseguro"));
}

}  // namespace zaq
