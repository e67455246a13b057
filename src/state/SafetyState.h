#pragma once

#include <QString>
#include <vector>

namespace zaq {

// One reason the roof may not open: a closing limit passed, with its reading and limit, or a
// station that no longer gives live data.
struct VerdictReason {
    enum class Kind {
        Rain,
        Supply,
        Clouds,
        SkyBrightness,
        Wind,
        MeanWind,
        ThermalWind,
        StationSilent,
        SupplyStop
    };
    Kind kind;
    QString text;

    bool operator==(const VerdictReason&) const = default;
};

// The verdict of the last safety evaluation, read by the roof button, the data files and the
// automation object.
struct SafetyState {
    bool openingPermitted = false;
    bool limitsExceeded = false;
    // The closing limits the last evaluation found passed, in the order they are checked.
    std::vector<VerdictReason> limitsPassed;
    // Seconds since the last roof order, counted up to the end of the hold-off: until then the
    // roof panel is not refreshed from the station and a second order is refused.
    static constexpr int kRoofHoldOffEnd = 10;
    int roofHoldOff = kRoofHoldOffEnd;

    bool roofOrderHeld() const { return roofHoldOff < kRoofHoldOffEnd; }
    void startRoofHoldOff() { roofHoldOff = 0; }
    void countRoofHoldOff() {
        if (roofOrderHeld()) {
            ++roofHoldOff;
        }
    }

    // Set while the station is reported silent or stopped: re-evaluating the last readings must
    // not permit opening until live data arrive again.
    bool unsafeHeld = false;
    VerdictReason::Kind heldBecause = VerdictReason::Kind::StationSilent;

    // The station stopped answering, or stopped itself for its supply: nothing may be opened.
    void markUnsafe(VerdictReason::Kind why) {
        openingPermitted = false;
        limitsExceeded = true;
        unsafeHeld = true;
        heldBecause = why;
    }
};

}  // namespace zaq
