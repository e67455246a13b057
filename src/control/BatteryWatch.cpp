/*
 * Turns each supply reading into the supply-low event and a shutdown countdown. A reading at or
 * above its limit clears the event and ends any countdown. One below the limit raises the event.
 * With AutoShutDown ticked and the supply under the lower threshold, each call advances count_,
 * the only state kept between calls, towards the warnings and the shutdown; otherwise a running
 * countdown is cancelled.
 */
#include "control/BatteryWatch.h"

#include "formats/DateTimeText.h"
#include "formats/NumberFormat.h"
#include "forms/SettingsForm.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ObservatoryEvents.h"
#include "state/ReadingLimit.h"
#include "state/StationFlags.h"
#include "state/SystemShutdown.h"

namespace zaq {

// Every line said here goes both to the messages list and, as a failure, to the supply-low event.
void BatteryWatch::both(const QString& line) {
    p_.messages.addMessage(line);
    p_.events.publish(eventkeys::kSupplyLow, line, EventLevel::Failure);
}

// In the station's tenths: a supply of exactly 0,5 V below the limit is not counted.
void BatteryWatch::watchSupply(int supplyTenths, int limitTenths) {
    if (ReadingLimit::atLeast(supplyTenths, limitTenths)) {
        p_.events.clear(eventkeys::kSupplyLow, QStringLiteral("Fuente recuperada: ") +
                                                   formatGeneral(supplyTenths * 0.1) +
                                                   QStringLiteral("v"));
        if (count_ > 0) {
            count_ = 0;
            p_.flags.closingAlarm = false;
        }
        return;
    }
    p_.events.raise(
        eventkeys::kSupplyLow,
        QStringLiteral("Fuente baja: ") + formatGeneral(supplyTenths * 0.1) + QStringLiteral("v"));
    // Example with a limit of 120 tenths: a supply of 117 raises the event but only cancels a
    // countdown already running, while 112 advances the countdown as long as the box stays ticked.
    if (p_.settings.CBAutoShutDawn.checked &&
        !ReadingLimit::atLeast(supplyTenths, limitTenths - kCountBelowTenths)) {
        countDown(supplyTenths * 0.1);
    } else if (count_ > 0) {
        cancel();
    }
}

void BatteryWatch::countDown(double volts) {
    // count_ keeps rising past kShutdown, so each later call that still finds the supply low
    // repeats the message and calls shutDown again.
    ++count_;
    if (count_ == kFirstWarning) {
        p_.flags.closingAlarm = true;
        p_.messages.showMessagesWindow();
        p_.messages.addMessage(QStringLiteral(" "));
        p_.messages.addMessage(timeText(p_.clock.now()) +
                               QStringLiteral(" Bateria Muy Baja, el PC se apagara en 3 minutos."));
        p_.messages.addMessage(QStringLiteral("Para detener el apagado desactivar AutoShutDown."));
    } else if (count_ == kLastWarning) {
        both(QStringLiteral("Bateria Muy Baja: ") + formatGeneral(volts) +
             QStringLiteral("v  En 1 minuto Apagado Automatico."));
    } else if (count_ >= kShutdown) {
        both(QStringLiteral("Apagando el PC por Bateria en: ") + formatGeneral(volts) +
             QStringLiteral("v"));
        if (p_.readings.rainTodayTenths * 0.1 > 0) {
            p_.writeRainSummary();
        }
        p_.shutdown.shutDown();
    }
}

void BatteryWatch::cancel() {
    count_ = 0;
    p_.flags.closingAlarm = false;
    // With the box still ticked, the cancellation comes from a supply back at or above the lower
    // threshold but still under the limit. Unticked, it comes from the user and is published as
    // information rather than as a failure.
    if (p_.settings.CBAutoShutDawn.checked) {
        both(QStringLiteral("Bateria Recuperada, Cancelado Apagando Automatico del PC."));
    } else {
        p_.messages.addMessage(QStringLiteral("Desactivado Manual Apagando Automatico del PC."));
        p_.events.publish(eventkeys::kSupplyLow,
                          QStringLiteral("Apagando Automatico del PC Desactivado Manualmente."),
                          EventLevel::Info);
    }
}

}  // namespace zaq
