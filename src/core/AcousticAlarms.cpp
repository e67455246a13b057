/*
 * Sounds the station alarms when the acoustic alarm box is checked. For a silent station or a
 * supply stop, it also marks the safety state unsafe and re-evaluates it.
 */
#include "core/AcousticAlarms.h"

#include "control/SafetyEvaluation.h"
#include "core/SoundPlayer.h"
#include "formats/DateTimeText.h"
#include "forms/SettingsForm.h"
#include "state/ActivityLog.h"
#include "state/Clock.h"
#include "state/SafetyState.h"
#include "state/StationFlags.h"

namespace zaq {

void AcousticAlarms::sound() {
    if (!p_.settings.CBAlarmaAcustica.checked) {
        return;
    }
    StationFlags& flags = p_.flags;
    if (flags.closingAlarm) {
        p_.sound.beep(2000, 500);
        // A player that fails ends this tick's alarm work; the beep has sounded.
        if (!p_.sound.play(p_.programDirectory + QStringLiteral("cierreauto.wav"))) {
            return;
        }
    }
    if (flags.noResponseAlarm || flags.supplyStopAlarm) {
        // supplyStopLogged keeps the activity log to one line while the flag stays set.
        if (flags.supplyStopAlarm && !flags.supplyStopLogged) {
            p_.log.appendActivityLog(timeText(p_.clock.now()) +
                                     QStringLiteral(" STOP por Alimentacion ZAQ Muy Baja."));
            flags.supplyStopLogged = true;
        }
        p_.safety.markUnsafe(flags.supplyStopAlarm ? VerdictReason::Kind::SupplyStop
                                                   : VerdictReason::Kind::StationSilent);
        // Re-evaluated at once, so the held mark withdraws the permission now instead of at the
        // next live message, which would lift it.
        p_.safetyEvaluation.evaluateSafety();
        p_.sound.beep(1000, 1000);
        p_.sound.play(p_.programDirectory + QStringLiteral("zaqoff.wav"));
    }
}

}  // namespace zaq
