/*
 * Reports program starts and stops as events. A marker file tells a restart after a crash from a
 * normal start: started() writes the marker and stopped() removes it.
 */
#include "core/ProgramLife.h"

#include <QFile>

#include "state/ObservatoryEvents.h"

namespace zaq {

void ProgramLife::started() {
    QFile marker(markerPath_);
    // A marker that is still present means the previous run never reached stopped().
    if (marker.exists()) {
        events_.publish(eventkeys::kProgram,
                        QStringLiteral("ZAQ reiniciado tras un cierre inesperado"),
                        EventLevel::Failure);
    } else {
        events_.publish(eventkeys::kProgram, QStringLiteral("ZAQ iniciado"), EventLevel::Info);
    }
    // What cannot be marked is a crash that goes unsaid, not a reason to stop.
    if (marker.open(QIODevice::WriteOnly)) {
        marker.write("ZAQ en marcha\n");
    }
}

void ProgramLife::stopped(const QString& signalName) {
    if (signalName.isEmpty()) {
        events_.publish(eventkeys::kProgram, QStringLiteral("ZAQ detenido"), EventLevel::Info);
    } else {
        events_.publish(eventkeys::kProgram,
                        QStringLiteral("ZAQ detenido por la señal ") + signalName,
                        EventLevel::Warning);
    }
    // Removed after the event whatever the signal was, so the next start reads as normal.
    QFile::remove(markerPath_);
}

}  // namespace zaq
