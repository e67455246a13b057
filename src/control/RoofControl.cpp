#include "control/RoofControl.h"

#include <optional>

#include "control/RoofWatch.h"
#include "control/SafetySupervisor.h"
#include "forms/MainForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "state/MasterPc.h"
#include "state/RoofState.h"
#include "state/SafetyState.h"
#include "station/CommandQueue.h"
#include "station/StationCommands.h"

namespace zaq {

const char* RoofControl::commandOf(RoofOrder order) {
    return order == RoofOrder::Open ? commands::kRoofOpen : commands::kRoofClose;
}

bool RoofControl::roofOpenFor(RoofCaller caller) const {
    const RoofState state = roofState(p_.main.PTecho);
    const bool skyBlueOnly = caller == RoofCaller::Automatic || caller == RoofCaller::Automation;
    return skyBlueOnly ? openForAutomation(state) : openForRoofButton(state);
}

// The button's font colour is the permission the last evaluation gave, red too while the
// station is silent (a person is there); the automatic control and the network surfaces wait for
// the unattended verdict.
bool RoofControl::openingPermittedFor(RoofCaller caller) const {
    switch (caller) {
        case RoofCaller::Button:
            return p_.main.BBAbrirObs.fontColour == colours::buttonText;
        case RoofCaller::Automation:
            return true;
        default:
            return p_.supervisor.safe();
    }
}

// Who may order, and the button's hold-off: a second order within ten seconds is refused while
// opening is permitted.
std::optional<RoofOutcome> RoofControl::refusedBeforeLooking(RoofCaller caller) {
    if (caller == RoofCaller::Network && !isMasterPc(p_.settings)) {
        return RoofOutcome::ListenOnly;
    }
    if (caller != RoofCaller::Button) {
        return std::nullopt;
    }
    if (!commandingAllowed(p_.settings, p_.prompter)) {
        return RoofOutcome::ListenOnly;
    }
    if (p_.safety.roofOrderHeld() && openingPermittedFor(caller)) {
        p_.main.BBAbrirObs.text = QStringLiteral("Esperar");
        return RoofOutcome::Held;
    }
    p_.safety.startRoofHoldOff();
    return std::nullopt;
}

RoofOutcome RoofControl::orderRoof(RoofOrder order, RoofCaller caller) {
    if (const std::optional<RoofOutcome> refused = refusedBeforeLooking(caller)) {
        return *refused;
    }
    const bool button = caller == RoofCaller::Button;
    if (order == RoofOrder::Open && !openingPermittedFor(caller)) {
        if (button) {
            p_.prompter.warn(openingRefusedText());
        }
        return RoofOutcome::LimitsExceeded;
    }
    if (roofOpenFor(caller) == (order == RoofOrder::Open) ||
        (caller == RoofCaller::Automatic && p_.watch.tracking(order))) {
        p_.watch.orderAccepted();
        return RoofOutcome::AlreadyThere;
    }
    if (button && !p_.prompter.ask(order == RoofOrder::Open
                                       ? QStringLiteral("¿Confirma APERTURA del Techo?")
                                       : QStringLiteral("¿Confirma CIERRE del Techo?"))) {
        return RoofOutcome::NotConfirmed;
    }
    p_.queue.enqueueCommand(commandOf(order));
    p_.watch.orderAccepted();
    return RoofOutcome::Queued;
}

void RoofControl::BBAbrirObsClick() {
    orderRoof(roofOpenFor(RoofCaller::Button) ? RoofOrder::Close : RoofOrder::Open,
              RoofCaller::Button);
}

void RoofControl::Ab1Click() {
    if (p_.prompter.ask(QStringLiteral(
            "¿Abrir Techo FORZANDO NIVELES? Debera cerrar manualmente al terminar"))) {
        p_.queue.enqueueCommand(commands::kRoofOpenForced);
    }
}

void RoofControl::CalentadorAUTOClick() {
    p_.queue.enqueueCommand(commands::kHeaterAuto);
}
void RoofControl::CalentadorONClick() {
    p_.queue.enqueueCommand(commands::kHeaterOn);
}
void RoofControl::CalentadorOFFClick() {
    p_.queue.enqueueCommand(commands::kHeaterOff);
}
void RoofControl::TimerStatusClick() {
    p_.queue.enqueueCommand(commands::kTimerRelayHours);
}

// The queue sends its newest entry first: the station gets "(s)" before commands::kTimerRelayOn.
void RoofControl::TimerONClick() {
    p_.queue.enqueueCommand(commands::kTimerRelayOn);
    p_.queue.enqueueCommand(commands::kTimerRelayHours);
    p_.main.PCalentar.text = QStringLiteral("Timer ON");
}

void RoofControl::TimerOFFClick() {
    p_.queue.enqueueCommand(commands::kTimerRelayOff);
}

// A roof reported open in the second (yellow) state is not closed automatically. The command
// repeats at every evaluation until the roof panel changes.
void RoofControl::autoRoofControl() {
    if (p_.settings.CBAperturaAuto.checked) {
        orderRoof(p_.safety.openingPermitted ? RoofOrder::Open : RoofOrder::Close,
                  RoofCaller::Automatic);
    }
}

void RoofControl::TimerTechoTimer() {
    p_.main.Lindice.text = QString::number(p_.queue.count());
    p_.safety.countRoofHoldOff();
}

}  // namespace zaq
