#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zaq {

class Clock;
struct CurrentReadings;
struct MainForm;
struct SafetyState;

// The unattended verdict, for what acts while nobody watches ("Apertura Auto", the network
// surfaces): unsafe at once whenever the panel's verdict forbids opening, the station is silent
// or its newest live message is stale; safe again only after the panel's verdict has permitted
// opening without a break for the reopening delay. Before the first unsafe moment of the run it
// is safe as soon as opening is permitted.
class SafetySupervisor {
  public:
    struct Deps {
        const SafetyState& safety;
        const CurrentReadings& readings;
        const MainForm& main;
        const Clock& clock;
    };
    struct Rules {
        double reopenDelayMinutes;
        int staleSeconds;
    };

    SafetySupervisor(const Deps& deps, const Rules& rules) : p_(deps), rules_(rules) {}

    void setRules(const Rules& rules) { rules_ = rules; }
    // A live data message is being evaluated: the data are fresh now.
    void heardLiveData();
    // Looks again at the panel's verdict and the clock: after every evaluation, every second.
    void update();

    bool safe() const { return safe_; }
    // While the delay runs: when it will be safe, if nothing breaks the permission meanwhile.
    std::optional<QDateTime> safeAgainAt() const;
    // Why it is not safe, in the program's words; empty when it is.
    QString whyUnsafe() const;

  private:
    bool stale() const;
    qint64 delayMs() const;

    const Deps p_;
    Rules rules_;
    bool safe_ = false;
    bool everUnsafe_ = false;
    std::optional<qint64> permittedSinceMs_;
    std::optional<qint64> heardMs_;
};

}  // namespace zaq
