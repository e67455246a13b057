/*
 * Plays sorted scenario steps against the weather model and the simulated station as time passes.
 * runDue runs, in order, every step whose time since start_ has been reached, and run sends each
 * step kind on to the model or the station. next_ points at the first step not yet run. A Loop
 * step resets both next_ and start_. A false result means an End step was reached.
 */
#include "ScenarioRunner.h"

#include "SimulatedStation.h"
#include "WeatherModel.h"

namespace zaqsim {

bool ScenarioRunner::runDue(const QDateTime& now) {
    // Several steps can fall due in one call. With steps at 30s, 90s and 120s and now at 95s, the
    // first two run.
    while (next_ < steps_.size() && start_.msecsTo(now) >= steps_[next_].atMs) {
        // next_ moves on before the step runs, so the reset done by Loop is not overwritten
        // afterwards.
        const Scenario::Step& step = steps_[next_++];
        note_(QStringLiteral("scenario line %1").arg(step.line));
        if (!run(step, now)) {
            // The steps after End are left unrun.
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::run(const Scenario::Step& step, const QDateTime& now) {
    using Kind = Scenario::Kind;
    switch (step.kind) {
        case Kind::Set:
            model_.set(step.quantity, step.value);
            break;
        case Kind::Ramp:
            model_.ramp(step.quantity, step.value, now, now.addMSecs(step.durationMs));
            break;
        case Kind::Release:
            model_.release(step.quantity);
            break;
        case Kind::Silent:
            station_.fallSilentUntil(now.addMSecs(step.durationMs));
            break;
        case Kind::Noise: {
            QByteArray bytes;
            // The count is the parsed value truncated to an int, and each byte is the low 8 bits
            // of one noise_() draw.
            for (int i = 0; i < static_cast<int>(step.value); ++i) {
                bytes += static_cast<char>(noise_() & 0xFF);
            }
            station_.sendRaw(bytes, now);
            break;
        }
        case Kind::Send:
            station_.sendRaw(step.text, now);
            break;
        case Kind::Roof:
            station_.setRoof(step.text.at(0));
            break;
        case Kind::RoofStuck:
            station_.setRoofStuck(step.value != 0);
            break;
        case Kind::Flicker:
            model_.flicker(step.quantity, step.value, step.other);
            break;
        case Kind::Thermometer:
            station_.setThermometer(step.value != 0);
            break;
        case Kind::Command:
            station_.handleCommand(step.text, now);
            break;
        case Kind::Loop:
            // After the reset, the while loop in runDue runs any steps at time 0 again during this
            // same call.
            start_ = now;
            next_ = 0;
            break;
        case Kind::End:
            return false;
    }
    return true;
}

}  // namespace zaqsim
