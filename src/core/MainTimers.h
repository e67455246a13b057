/*
 * Declares the owner of the periodic timers and the references they work on. Deps holds references
 * only, so every object in it must outlive the timers.
 */
#pragma once

#include <QTimer>

#include "core/PumpLateness.h"

namespace zaq {

class AcousticAlarms;
class CommandQueue;
class MessagesList;
class RoofControl;
class RoofWatch;
class SafetySupervisor;
class StartupSequence;
class StationLink;
class TimerDuties;
struct MainForm;
struct SettingsForm;
struct StationFlags;

// The main window's three timers and their duties, in their fixed order, and the one-second
// roof timer.
class MainTimers {
  public:
    struct Deps {
        StationLink& link;
        StartupSequence& startup;
        AcousticAlarms& alarms;
        CommandQueue& queue;
        MessagesList& messages;
        StationFlags& flags;
        MainForm& main;
        const SettingsForm& settings;
        TimerDuties& duties;
        RoofControl& roof;
        SafetySupervisor& supervisor;
        RoofWatch& roofWatch;
    };

    // tick4s clears the queue only above this count, so a queue of 25 entries is kept.
    static constexpr int kQueueResetAbove = 25;

    explicit MainTimers(const Deps& deps);

    void start();

    void tick100ms();
    void tick4s();
    void tick60s();
    void tick1s();

    // Read after each periodic processing, for the headless status line.
    qint64 takeWorstPumpLatenessMs() { return lateness_.takeWorstMs(); }

  private:
    void countDataFileMinutes();

    Deps p_;
    QTimer pump_;
    QTimer presence_;
    QTimer minute_;
    QTimer roofTimer_;
    PumpLateness lateness_;
    // Minutes counted while the main window was visible, used for the periodic refocus.
    int visibleMinutes_ = 0;
    // Minutes since the last monthly data line; set back to zero when one is written.
    int dataFileMinutes_ = 0;
};

}  // namespace zaq
