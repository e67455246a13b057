/*
 * Judges whether the roof may open by comparing each current reading with its closing limit,
 * colouring each row label and collecting a text for every limit passed. evaluateSafety starts
 * from "permitted", lets each failed check withdraw it, withdraws it again while the unsafe mark
 * holds, then hands the verdict to the supervisor and the roof control in that order. reasons
 * turns the shared SafetyState back into texts, and reasonKey turns them into short keys.
 */
#include "control/SafetyEvaluation.h"

#include <cmath>

#include "control/BatteryWatch.h"
#include "control/RoofControl.h"
#include "control/SafetySupervisor.h"
#include "formats/DateTimeText.h"
#include "formats/NumberFormat.h"
#include "forms/MainForm.h"
#include "state/ClosingLimits.h"
#include "state/CurrentReadings.h"
#include "state/ReadingLimit.h"
#include "state/ReasonKeys.h"

namespace zaq {
namespace {

using Kind = VerdictReason::Kind;

QString decimals(double value, int count) {
    return formatNumber(value, 15, count);
}
// Tenths as the station sends them: 352 becomes 35.2, shown with one decimal.
QString tenths(int x10) {
    return decimals(x10 / 10.0, 1);
}

// A reading kept as a float beside the limit it failed, with as many decimals as it takes for the
// comparison shown to be true: a sky of 18,4963 against 18,5 reads "18,496", never "18,50".
QString failing(double reading, char sign, double limit, int fewest) {
    constexpr int kMost = 7;  // a float's resolution near its limits
    int count = fewest;
    // Adds one decimal at a time and stops at the first rounding that keeps the comparison true. A
    // wind of 40,04 against 40 with fewest 1 rounds to 40,0 (not above 40) and then to 40,04
    // (above), so it gets two decimals. If no count below kMost makes the comparison true, count
    // ends at kMost.
    for (; count < kMost; ++count) {
        const double scale = std::pow(10.0, count);
        const double shown = std::round(reading * scale) / scale;
        if (sign == '<' ? shown < limit : shown > limit) {
            break;
        }
    }
    return decimals(reading, count);
}

// "Lluvia 35,2 % > 30 %": the reading, the way it fails, the limit.
QString passed(const char* name, const QString& reading, char sign, const QString& limit) {
    return QLatin1String(name) + u' ' + reading + u' ' + QLatin1Char(sign) + u' ' + limit;
}

}  // namespace

// This only ever withdraws the permission. A single failed limit therefore keeps opening forbidden
// for the whole evaluation, and each failure adds its own reason in the order the checks run.
void SafetyEvaluation::check(bool passes, Label& rowLabel, Kind kind, const QString& why) {
    rowLabel.fontColour = passes ? colours::buttonText : colours::red;
    if (!passes) {
        p_.safety.openingPermitted = false;
        p_.safety.limitsPassed.push_back({kind, why});
    }
}

void SafetyEvaluation::evaluateLiveData() {
    // The mark is lifted first, so a live message ends the unsafe mark. The supervisor also hears
    // of fresh data before evaluateSafety asks it to judge.
    p_.safety.unsafeHeld = false;
    p_.supervisor.heardLiveData();
    evaluateSafety();
}

// Rain and cloud in the station's tenths against whole-percent limits, so that a rain limit of 30
// passes 30.0 % and fails 30.1 %. A limit of 0 has no special meaning: it fails as soon as the
// reading is above 0.
void SafetyEvaluation::evaluateSafety() {
    const CurrentReadings& r = p_.readings;
    const ClosingLimits& l = p_.limits;
    MainForm& m = p_.main;
    // Reset before the checks, so the verdict and its reasons come from this evaluation alone.
    p_.safety.openingPermitted = true;
    p_.safety.limitsPassed.clear();
    using L = ReadingLimit;
    const QString pc = QStringLiteral(" %");
    const QString kmh = QStringLiteral(" km/h");
    const auto windText = [&](const char* name, float reading, int limit) {
        return passed(name, failing(reading, '>', limit, 1) + kmh, '>',
                      QString::number(limit) + kmh);
    };
    // The limit as it is shown, to one decimal.
    const double skyLimit = std::round(l.skyMagnitude * 10.0) / 10.0;

    check(L::atMost(r.rainSensorX10, L::tenthsOfWhole(l.rainPercent)), m.Llluvia, Kind::Rain,
          passed("Lluvia", tenths(r.rainSensorX10) + pc, '>', QString::number(l.rainPercent) + pc));
    check(L::atLeast(r.supplyTenthsV, L::tenths(l.supplyVolts)), m.Lvfuente, Kind::Supply,
          passed("Fuente", tenths(r.supplyTenthsV) + QStringLiteral(" V"), '<',
                 tenths(L::tenths(l.supplyVolts)) + QStringLiteral(" V")));
    // The battery watch gets the supply reading and its limit in tenths on every evaluation,
    // whether or not the supply check passed.
    p_.battery.watchSupply(r.supplyTenthsV, L::tenths(l.supplyVolts));
    check(L::atMost(r.cloudX10, L::tenthsOfWhole(l.cloudPercent)), m.Lnubes, Kind::Clouds,
          passed("Nubes", tenths(r.cloudX10) + pc, '>', QString::number(l.cloudPercent) + pc));
    // The check compares against the limit as configured, while the text shows it rounded to one
    // decimal. failing works against that rounded limit, so the comparison shown stays true.
    check(L::atLeast(r.skyMagnitude, l.skyMagnitude), m.Lmagnitud, Kind::SkyBrightness,
          passed("Brillo cielo", failing(r.skyMagnitude, '<', skyLimit, 2), '<',
                 decimals(skyLimit, 1)));
    check(L::atMost(r.windKmh, static_cast<float>(l.windKmh)), m.Lanekmh, Kind::Wind,
          windText("Viento", r.windKmh, l.windKmh));
    check(L::atMost(r.windMeanKmh, static_cast<float>(l.meanWindKmh)), m.Label3, Kind::MeanWind,
          windText("Viento medio", r.windMeanKmh, l.meanWindKmh));
    check(L::atMost(r.windThermalKmh, static_cast<float>(l.thermalWindKmh)), m.Laneterm,
          Kind::ThermalWind, windText("Viento termico", r.windThermalKmh, l.thermalWindKmh));
    // A held mark forbids opening without adding to limitsPassed; reasons adds its own text for
    // it.
    if (p_.safety.unsafeHeld) {
        p_.safety.openingPermitted = false;
    }

    const bool permitted = p_.safety.openingPermitted;
    m.BBAbrirObs.fontColour = permitted ? colours::buttonText : colours::red;
    p_.safety.limitsExceeded = !permitted;
    // The supervisor judges only once the permission is final. The roof control runs last, so it
    // sees this evaluation's verdict.
    p_.supervisor.update();
    p_.roof.autoRoofControl();
}

std::vector<VerdictReason> SafetyEvaluation::reasons(const SafetyState& safety,
                                                     const CurrentReadings& readings) {
    if (safety.openingPermitted) {
        return {};
    }
    // With no valid readings, the only reason given is the silent station, whatever limits the old
    // readings passed.
    if (!readings.readingsValid) {
        return {{Kind::StationSilent, QStringLiteral("Estacion sin datos")}};
    }
    std::vector<VerdictReason> all = safety.limitsPassed;
    // A mark held for the supply stop gets its own text. A mark held for any other kind is shown
    // as the station's silence since the time of the last readings.
    if (safety.unsafeHeld && safety.heldBecause == Kind::SupplyStop) {
        all.push_back({Kind::SupplyStop, QStringLiteral("STOP por Alimentacion ZAQ Muy Baja")});
    } else if (safety.unsafeHeld) {
        all.push_back({Kind::StationSilent, QStringLiteral("Estacion sin datos desde ") +
                                                paddedLongTimeText(readings.readingsAt.time())});
    }
    return all;
}

// Every kind listed has its own key; SupplyStop, like any value outside the list, falls through to
// the supply-stop key.
QString SafetyEvaluation::reasonKey(Kind kind) {
    switch (kind) {
        case Kind::Rain:
            return QString::fromLatin1(reasonkeys::kRain);
        case Kind::Supply:
            return QString::fromLatin1(reasonkeys::kSupply);
        case Kind::Clouds:
            return QString::fromLatin1(reasonkeys::kClouds);
        case Kind::SkyBrightness:
            return QString::fromLatin1(reasonkeys::kSky);
        case Kind::Wind:
            return QString::fromLatin1(reasonkeys::kWind);
        case Kind::MeanWind:
            return QString::fromLatin1(reasonkeys::kMeanWind);
        case Kind::ThermalWind:
            return QString::fromLatin1(reasonkeys::kThermalWind);
        case Kind::StationSilent:
            return QString::fromLatin1(reasonkeys::kSilent);
        case Kind::SupplyStop:
            break;
    }
    return QString::fromLatin1(reasonkeys::kSupplyStop);
}

}  // namespace zaq
