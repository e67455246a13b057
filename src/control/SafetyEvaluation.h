#pragma once

#include <QString>
#include <vector>

#include "state/SafetyState.h"

namespace zaq {

class BatteryWatch;
class RoofControl;
class SafetySupervisor;
struct ClosingLimits;
struct CurrentReadings;
struct Label;
struct MainForm;

// The PC's own verdict on opening the roof: each closing limit against its reading, in order;
// the row label of every reading past its limit turns red.
class SafetyEvaluation {
  public:
    struct Deps {
        const CurrentReadings& readings;
        const ClosingLimits& limits;
        SafetyState& safety;
        MainForm& main;
        BatteryWatch& battery;
        SafetySupervisor& supervisor;
        RoofControl& roof;
    };

    explicit SafetyEvaluation(const Deps& deps) : p_(deps) {}

    // A live data message: it releases the unsafe mark of a silent station, then evaluates.
    void evaluateLiveData();
    // On the readings at hand; while the unsafe mark holds, opening stays not permitted.
    void evaluateSafety();

    // Why opening is not permitted now, for every window and surface that says so: each limit
    // passed ("Brillo cielo 9,66 < 18,0"), then the station's silence or stop. Empty when
    // opening is permitted.
    static std::vector<VerdictReason> reasons(const SafetyState& safety,
                                              const CurrentReadings& readings);
    // The reason's short English key for automation clients ("rain", "silent", …).
    static QString reasonKey(VerdictReason::Kind kind);

  private:
    void check(bool passes, Label& rowLabel, VerdictReason::Kind kind, const QString& why);

    Deps p_;
};

}  // namespace zaq
