/*
 * Runs the program's periodic work off four Qt timers. The constructor only sets their intervals
 * and connections, and start() begins them. Each tick calls its duties in a fixed order, reading
 * and writing the shared flags, queue and forms through Deps.
 */
#include "core/MainTimers.h"

#include "control/RoofControl.h"
#include "control/RoofWatch.h"
#include "control/SafetySupervisor.h"
#include "core/AcousticAlarms.h"
#include "core/ProgramHooks.h"
#include "core/StartupSequence.h"
#include "forms/MainForm.h"
#include "forms/SettingsForm.h"
#include "state/MessagesList.h"
#include "state/StationFlags.h"
#include "station/CommandQueue.h"
#include "station/StationLink.h"

namespace zaq {

MainTimers::MainTimers(const Deps& deps) : p_(deps) {
    pump_.setInterval(100);
    presence_.setInterval(4000);
    minute_.setInterval(60000);
    roofTimer_.setInterval(1000);
    QObject::connect(&pump_, &QTimer::timeout, [this] { tick100ms(); });
    QObject::connect(&presence_, &QTimer::timeout, [this] { tick4s(); });
    QObject::connect(&minute_, &QTimer::timeout, [this] { tick60s(); });
    QObject::connect(&roofTimer_, &QTimer::timeout, [this] { tick1s(); });
}

void MainTimers::start() {
    // The lateness measure starts before the pump it measures.
    lateness_.start();
    pump_.start();
    presence_.start();
    minute_.start();
    roofTimer_.start();
}

void MainTimers::tick100ms() {
    lateness_.tick();
    p_.link.pumpTick();
}

void MainTimers::tick1s() {
    p_.roof.TimerTechoTimer();
    p_.duties.settleLinkSpeed();
    p_.duties.refreshSummary();
    p_.supervisor.update();
    p_.roofWatch.update();
    p_.duties.showVerdict();
}

void MainTimers::tick4s() {
    p_.link.presenceTick();
    p_.duties.showSunAltitude();
    // The startup sequence is run again every four seconds until startupDone is set.
    if (!p_.flags.startupDone) {
        p_.startup.run();
    }
    p_.alarms.sound();
    // More than 25 waiting commands, for example 26, clears the whole queue, not just the excess.
    if (p_.queue.count() > kQueueResetAbove) {
        p_.messages.addMessage(QStringLiteral("Reiniciado Buffer de Envio."));
        p_.queue.clear();
    }
}

void MainTimers::tick60s() {
    p_.flags.minuteFlag = true;
    // Only minutes with the main window visible are counted, and every fifth of them moves the
    // focus back to BMensajes.
    if (p_.main.window.visible && ++visibleMinutes_ % 5 == 0) {
        p_.main.window.focus(QStringLiteral("BMensajes"));
    }
    p_.duties.updateExtremes();
    p_.duties.startCameraCycles();
    // An error report ends the tick, as an exception ended the event on the station PC.
    if (!p_.duties.writeBanner()) {
        return;
    }
    p_.duties.writeChartImages();
    countDataFileMinutes();
}

// "Cada Minuto" is read at every tick: a line every minute, or every fifth.
void MainTimers::countDataFileMinutes() {
    const int every = p_.settings.CB1minuto.checked ? 1 : 5;
    // A switch from every fifth minute to every minute applies at once: a count of 3 becomes 4,
    // which is at least 1, so the line is written.
    if (++dataFileMinutes_ >= every) {
        dataFileMinutes_ = 0;
        p_.duties.writeMonthlyDataLine();
    }
}

}  // namespace zaq
