#include "control/SafetyEvaluation.h"

#include "base/ClosingLimits.h"
#include "base/CurrentReadings.h"
#include "base/MainForm.h"
#include "base/ReadingLimit.h"
#include "base/SafetyState.h"
#include "control/BatteryWatch.h"
#include "control/RoofControl.h"

namespace zaq {

void SafetyEvaluation::check(bool passes, Label& rowLabel) {
    rowLabel.fontColour = passes ? colours::buttonText : colours::red;
    if (!passes) {
        p_.safety.openingPermitted = false;
    }
}

void SafetyEvaluation::evaluateLiveData() {
    p_.safety.unsafeHeld = false;
    evaluateSafety();
}

// Rain and cloud in the station's tenths against whole-percent limits, so that a rain limit of 30
// passes 30.0 % and fails 30.1 %. A limit of 0 has no special meaning: it fails as soon as the
// reading is above 0.
void SafetyEvaluation::evaluateSafety() {
    const CurrentReadings& r = p_.readings;
    const ClosingLimits& l = p_.limits;
    MainForm& m = p_.main;
    p_.safety.openingPermitted = true;
    using L = ReadingLimit;

    check(L::atMost(r.rainSensorX10, L::tenthsOfWhole(l.rainPercent)), m.Llluvia);
    check(L::atLeast(r.supplyTenthsV, L::tenths(l.supplyVolts)), m.Lvfuente);
    p_.battery.watchSupply(r.supplyTenthsV, L::tenths(l.supplyVolts));
    check(L::atMost(r.cloudX10, L::tenthsOfWhole(l.cloudPercent)), m.Lnubes);
    check(L::atLeast(r.skyMagnitude, l.skyMagnitude), m.Lmagnitud);
    check(L::atMost(r.windKmh, static_cast<float>(l.windKmh)), m.Lanekmh);
    check(L::atMost(r.windMeanKmh, static_cast<float>(l.meanWindKmh)), m.Label3);
    check(L::atMost(r.windThermalKmh, static_cast<float>(l.thermalWindKmh)), m.Laneterm);
    if (p_.safety.unsafeHeld) {
        p_.safety.openingPermitted = false;
    }

    const bool permitted = p_.safety.openingPermitted;
    m.BBAbrirObs.fontColour = permitted ? colours::buttonText : colours::red;
    p_.safety.limitsExceeded = !permitted;
    p_.roof.autoRoofControl();
}

}  // namespace zaq
