#pragma once

#include <optional>

namespace zaq {

class CommandQueue;
class Prompter;
class RoofWatch;
class SafetySupervisor;
struct MainForm;
struct SafetyState;
struct SettingsForm;

enum class RoofOrder { Open, Close };

// Who orders the roof, each with its own rules:
// - Button: the master check, the ten-second hold-off, the confirmation and the refusal are asked
//   and said through the prompter; both open states are open; the button's font permits opening.
// - Automatic: the sky-blue state alone is open; the unattended verdict permits opening; an
//   order the roof watch is still following is not repeated.
// - Automation: the trusted D-Bus member; the sky-blue state alone is open; no limits, no master.
// - Network: the Alpaca and zaq.Observatory orders; refused on a listen-only PC and, for an
//   opening, while the unattended verdict is unsafe, even with the roof open; both open states
//   are open.
enum class RoofCaller { Button, Automatic, Automation, Network };

enum class RoofOutcome { Queued, AlreadyThere, NotConfirmed, Held, ListenOnly, LimitsExceeded };

// The roof button, the roof panel's "Abrir Forzando Limites", the heater panel's menu, the
// automatic opening and closing, and the one-second roof timer. Everything is queued; only the
// master PC's queue reaches the station.
class RoofControl {
  public:
    struct Deps {
        MainForm& main;
        const SettingsForm& settings;
        SafetyState& safety;
        const SafetySupervisor& supervisor;
        RoofWatch& watch;
        CommandQueue& queue;
        Prompter& prompter;
    };

    explicit RoofControl(const Deps& deps) : p_(deps) {}

    void BBAbrirObsClick();
    void Ab1Click();
    void CalentadorAUTOClick();
    void CalentadorONClick();
    void CalentadorOFFClick();
    void TimerStatusClick();
    void TimerONClick();
    void TimerOFFClick();

    void autoRoofControl();
    void TimerTechoTimer();

    // Every roof order goes through here.
    RoofOutcome orderRoof(RoofOrder order, RoofCaller caller);
    bool roofOpenFor(RoofCaller caller) const;
    static const char* commandOf(RoofOrder order);

  private:
    bool openingPermittedFor(RoofCaller caller) const;
    std::optional<RoofOutcome> refusedBeforeLooking(RoofCaller caller);

    Deps p_;
};

}  // namespace zaq
