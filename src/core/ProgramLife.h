#pragma once

#include <QString>

namespace zaq {

class ObservatoryEvents;

// The program's own life as events: started, or restarted after a crash (the marker a clean
// stop removes was still there), and stopped, by a signal or not.
class ProgramLife {
  public:
    ProgramLife(ObservatoryEvents& events, const QString& markerPath)
        : events_(events), markerPath_(markerPath) {}

    void started();
    // The signal's name ("TERM"), or empty for a stop from the program itself.
    void stopped(const QString& signalName);

  private:
    ObservatoryEvents& events_;
    const QString markerPath_;
};

}  // namespace zaq
