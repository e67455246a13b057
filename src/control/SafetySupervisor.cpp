/*
 * Derives the unattended verdict from the shared SafetyState, the colour of the receive label and
 * the tick of the last live message. update runs judge, which sets safe_, then sayChanges, which
 * reports staleness and any flip of safe_ as events. whyUnsafe and safeAgainAt read the state that
 * judge left.
 */
#include "control/SafetySupervisor.h"

#include <cmath>

#include "control/SafetyEvaluation.h"
#include "formats/DateTimeText.h"
#include "forms/MainForm.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/ObservatoryEvents.h"
#include "state/SafetyState.h"

namespace zaq {

void SafetySupervisor::heardLiveData() {
    heardMs_ = p_.clock.tickMs();
}

// Called only once heardMs_ is set. The test is strictly greater: with 60 seconds, data 60000 ms
// old are still fresh and data 60001 ms old are stale.
bool SafetySupervisor::stale() const {
    return p_.clock.tickMs() - *heardMs_ > qint64(rules_.staleSeconds) * 1000;
}

// Minutes may be fractional: 2.5 becomes 150000 ms.
qint64 SafetySupervisor::delayMs() const {
    return std::llround(rules_.reopenDelayMinutes * 60'000.0);
}

void SafetySupervisor::update() {
    judge();
    sayChanges(heardMs_ && stale());
}

// The first verdict is said only when it is unsafe.
void SafetySupervisor::sayChanges(bool isStale) {
    if (isStale) {
        p_.events.raise(eventkeys::kDataStale, staleText());
    } else {
        p_.events.clear(eventkeys::kDataStale, QStringLiteral("Datos de la estacion al dia"));
    }
    if (!heardMs_ || safe_ == saidSafe_) {
        return;
    }
    saidSafe_ = safe_;
    if (safe_) {
        p_.events.publish(
            eventkeys::kSafe,
            QStringLiteral("Condiciones seguras de nuevo: se permite la apertura sin vigilancia"),
            EventLevel::Success);
    } else {
        p_.events.publish(eventkeys::kUnsafe,
                          QStringLiteral("Condiciones inseguras: ") + whyUnsafe(),
                          EventLevel::Warning);
    }
}

// Before the first live message nothing is known, which is no unsafe moment of the weather.
void SafetySupervisor::judge() {
    if (!heardMs_) {
        safe_ = false;
        return;
    }
    // The station counts as silent while the main window's LRx label is red.
    const bool silent = p_.main.LRx.fontColour == colours::red;
    if (!p_.safety.openingPermitted || silent || stale()) {
        safe_ = false;
        everUnsafe_ = true;
        // Any break clears the start, so the delay begins again from the next permitted moment.
        // everUnsafe_ is never cleared, so every later return waits the full delay.
        permittedSinceMs_.reset();
        return;
    }
    const qint64 now = p_.clock.tickMs();
    if (!permittedSinceMs_) {
        permittedSinceMs_ = now;
    }
    // With a 30-minute delay after an unsafe moment, and permission first seen at tick 1000000,
    // safe_ turns true at tick 2800000.
    safe_ = !everUnsafe_ || now - *permittedSinceMs_ >= delayMs();
}

std::optional<QDateTime> SafetySupervisor::safeAgainAt() const {
    if (safe_ || !permittedSinceMs_) {
        return std::nullopt;
    }
    const qint64 left = *permittedSinceMs_ + delayMs() - p_.clock.tickMs();
    return p_.clock.now().addMSecs(std::max<qint64>(left, 0));
}

QString SafetySupervisor::staleText() const {
    return QStringLiteral("Datos sin actualizar desde ") +
           paddedLongTimeText(p_.readings.readingsAt.time());
}

QString SafetySupervisor::whyUnsafe() const {
    if (safe_) {
        return {};
    }
    if (const auto at = safeAgainAt()) {
        return QStringLiteral("Tiempo sin cambios insuficiente: segura a las ") +
               paddedLongTimeText(at->time());
    }
    if (heardMs_ && p_.safety.openingPermitted && stale()) {
        return staleText();
    }
    QStringList texts;
    for (const VerdictReason& reason : SafetyEvaluation::reasons(p_.safety, p_.readings)) {
        texts << reason.text;
    }
    // The fallback covers a permitted verdict before any live message, or with a red LRx, where
    // reasons returns nothing.
    return texts.isEmpty() ? QStringLiteral("Estacion sin datos")
                           : texts.join(QStringLiteral(". "));
}

}  // namespace zaq
