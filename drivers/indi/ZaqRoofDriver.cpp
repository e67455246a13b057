/*
 * Presents the program's roll-off roof as an INDI dome. Both the one-second poll (TimerHit) and
 * the bus's change signals call showRoof, which reads a snapshot and sets the Park and Motion
 * switches, or an Alert. Park, UnPark and Move all go through order(), which checks the mount lock
 * before closing and forwards the call over the bus. The switches then show the roof's progress on
 * later reads, not at the moment the order is sent. alertShown_ is shared between showAlert and
 * showRoof, so a repeated alert text is sent only once.
 */
#include "ZaqRoofDriver.h"

#include <memory>

namespace zaq::indi {

// The one driver object, built when the program loads.
static std::unique_ptr<ZaqRoofDriver> driver(new ZaqRoofDriver());

namespace {

constexpr uint32_t kPollMs = 1000;

}  // namespace

ZaqRoofDriver::ZaqRoofDriver() {
    setVersion(1, 1);
    SetDomeCapability(DOME_CAN_ABORT | DOME_CAN_PARK);
    // No serial or network link of its own; Connect and Disconnect simply succeed.
    setDomeConnection(CONNECTION_NONE);
}

bool ZaqRoofDriver::initProperties() {
    INDI::Dome::initProperties();
    SetParkDataType(PARK_NONE);
    setDefaultPollingPeriod(kPollMs);
    addPollPeriodControl();
    addDebugControl();
    // Registered once at start, but it acts only while connected, so change signals are ignored
    // before Connect.
    bus_.followChanges([this] {
        if (isConnected()) {
            showRoof();
        }
    });
    runQtEventsInIndiLoop();
    return true;
}

bool ZaqRoofDriver::updateProperties() {
    INDI::Dome::updateProperties();
    if (isConnected()) {
        InitPark();
        showRoof();
        // Starts the poll; TimerHit re-arms it each time while connected.
        SetTimer(getCurrentPollingPeriod());
    }
    return true;
}

void ZaqRoofDriver::TimerHit() {
    if (!isConnected()) {
        return;
    }
    showRoof();
    SetTimer(getCurrentPollingPeriod());
}

// The roof as the program reports it; a refused order's Alert stays until the roof moves.
void ZaqRoofDriver::showRoof() {
    const ZaqSnapshot snapshot = bus_.read();
    // An unreachable program yields an empty state, which roofView maps to Unknown.
    const RoofView roof = roofView(snapshot.reached ? snapshot.roofState : QString());
    const QString alarms = snapshot.reached ? snapshot.roofAlarms() : QString();
    // Roof alarms take precedence over the reported roof state.
    if (!alarms.isEmpty()) {
        showAlert(QStringLiteral("ALARMA: ") + alarms);
        return;
    }
    if (roof.shutter == RoofView::Shutter::Unknown) {
        showAlert(QStringLiteral("Estado del techo desconocido: ZAQ no responde."));
        return;
    }
    if (roof.moving) {
        showMoving(!roof.parked);
        return;
    }
    // The roof has stopped, so a Motion switch left busy by showMoving is reset.
    if (DomeMotionSP.s == IPS_BUSY) {
        IUResetSwitch(&DomeMotionSP);
        DomeMotionSP.s = IPS_IDLE;
        IDSetSwitch(&DomeMotionSP, nullptr);
    }
    // Also re-sent after an alert: closing the roof after "ALARMA" text, for example, clears
    // alertShown_ and SetParked(true) puts Park back from Alert.
    if (isParked() != roof.parked || ParkSP.s == IPS_BUSY || ParkSP.s == IPS_IDLE ||
        !alertShown_.isEmpty()) {
        alertShown_.clear();
        SetParked(roof.parked);
    }
}

// The switches of the way it moves, both busy: Ekos says what the roof does.
void ZaqRoofDriver::showMoving(bool opening) {
    IUResetSwitch(&DomeMotionSP);
    DomeMotionS[opening ? DOME_CW : DOME_CCW].s = ISS_ON;
    DomeMotionSP.s = IPS_BUSY;
    IDSetSwitch(&DomeMotionSP, nullptr);
    IUResetSwitch(&ParkSP);
    // Per INDI's Park switch order, index 0 is Park and 1 is Unpark, so opening lights Unpark.
    ParkS[opening ? 1 : 0].s = ISS_ON;
    ParkSP.s = IPS_BUSY;
    IDSetSwitch(&ParkSP, nullptr);
}

// The program cannot be reached, does not know, or the roof is not where it was sent: never
// "parked and Ok". Each text once.
void ZaqRoofDriver::showAlert(const QString& text) {
    // The same text again does nothing; alertShown_ is cleared only in showRoof once the roof is
    // settled.
    if (alertShown_ != text) {
        alertShown_ = text;
        ParkSP.s = IPS_ALERT;
        IDSetSwitch(&ParkSP, "%s", text.toUtf8().constData());
    }
}

IPState ZaqRoofDriver::order(bool open) {
    // Only closing checks the lock; opening goes straight to the program.
    if (!open && isLocked()) {
        LOG_ERROR("No se cierra el techo: la montura no esta aparcada (MOUNT_POLICY).");
        return IPS_ALERT;
    }
    const QString refusal = open ? bus_.openRoof() : bus_.closeRoof();
    if (!refusal.isEmpty()) {
        LOGF_ERROR("%s", refusal.toUtf8().constData());
        return IPS_ALERT;
    }
    LOG_INFO(open ? "Orden de apertura enviada a ZAQ." : "Orden de cierre enviada a ZAQ.");
    // Busy, not Ok: completion is shown later by showRoof.
    return IPS_BUSY;
}

// Ekos's Motion buttons: clockwise opens, counter-clockwise closes; the roof cannot be stopped.
IPState ZaqRoofDriver::Move(DomeDirection dir, DomeMotionCommand operation) {
    if (operation == MOTION_STOP) {
        LOG_ERROR("La estacion no tiene orden de parada: el techo termina su movimiento.");
        return IPS_ALERT;
    }
    return order(dir == DOME_CW);
}
bool ZaqRoofDriver::Abort() {
    LOG_ERROR("La estacion no tiene orden de parada: el techo termina su movimiento.");
    // False, so INDI reports the abort as failed.
    return false;
}
IPState ZaqRoofDriver::Park() {
    return order(false);
}
IPState ZaqRoofDriver::UnPark() {
    return order(true);
}

}  // namespace zaq::indi
