#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zaq {

class Clock;
struct CurrentReadings;
struct MainForm;
class ObservatoryEvents;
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
        ObservatoryEvents& events;
    };
    struct Rules {
        double reopenDelayMinutes;
        int staleSeconds;
        // For the roof watch: how long a roof order may take, and whether a roof left open in
        // unsafe weather is closed from here.
        int closeTimeoutSeconds = 120;
        bool backupClose = true;
    };

    SafetySupervisor(const Deps& deps, const Rules& rules) : p_(deps), rules_(rules) {}

    void setRules(const Rules& rules) { rules_ = rules; }
    const Rules& rules() const { return rules_; }
    // A live data message is being evaluated: the data are fresh now.
    void heardLiveData();
    // Looks again at the panel's verdict and the clock: after every evaluation, every second.
    // Each change of the verdict is an event, and stale data an alarm.
    void update();

    bool safe() const { return safe_; }
    // While the delay runs: when it will be safe, if nothing breaks the permission meanwhile.
    std::optional<QDateTime> safeAgainAt() const;
    // Why it is not safe, in the program's words; empty when it is.
    QString whyUnsafe() const;

  private:
    bool stale() const;
    qint64 delayMs() const;
    void judge();
    QString staleText() const;
    void sayChanges(bool stale);

    const Deps p_;
    Rules rules_;
    bool safe_ = false;
    bool everUnsafe_ = false;
    bool saidSafe_ = true;
    std::optional<qint64> permittedSinceMs_;
    std::optional<qint64> heardMs_;
};

}  // namespace zaq
