#pragma once

#include <QString>
#include <functional>

namespace zaq {

class Clock;
class MessagesList;
class ObservatoryEvents;
class SystemShutdown;
struct CurrentReadings;
struct SettingsForm;
struct StationFlags;

// The supply step of the safety evaluation: with "AutoShutdown" ticked and the supply more than
// 0.5 V below its limit, a countdown of evaluations warns at the 3rd and the 24th and shuts the PC
// down at the 36th; a recovery or the box unticked cancels it. A supply below its limit is an
// alarm while it lasts.
class BatteryWatch {
  public:
    struct Deps {
        const SettingsForm& settings;
        const CurrentReadings& readings;
        StationFlags& flags;
        MessagesList& messages;
        ObservatoryEvents& events;
        const Clock& clock;
        SystemShutdown& shutdown;
        // The day's rain summary, written before the shutdown when rain was recorded.
        std::function<void()> writeRainSummary;
    };

    static constexpr int kFirstWarning = 3;
    static constexpr int kLastWarning = 24;
    static constexpr int kShutdown = 36;
    static constexpr int kCountBelowTenths = 5;

    explicit BatteryWatch(Deps deps) : p_(std::move(deps)) {}

    // The supply against its limit, both in the station's tenths of a volt.
    void watchSupply(int supplyTenths, int limitTenths);
    int batteryLowCount() const { return count_; }

  private:
    void countDown(double volts);
    void cancel();
    void both(const QString& line);

    Deps p_;
    int count_ = 0;
};

}  // namespace zaq
