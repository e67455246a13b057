#pragma once

#include <libindi/indidevapi.h>

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <functional>

#include "ZaqSnapshot.h"

namespace zaq::indi {

// The program's zaq.Weather object on the session bus, asked with blocking calls of a few
// seconds at most (the drivers' own loop waits meanwhile), and followed through its
// PropertiesChanged signals.
class ZaqBusClient : public QObject {
    Q_OBJECT
  public:
    ZaqBusClient();

    // `changed` runs when the program says a property changed (a new message, verdict or roof
    // state), once the drivers' loop runs Qt's events (runQtEventsInIndiLoop).
    void followChanges(std::function<void()> changed);

    ZaqSnapshot read() const;
    // Empty when the program took the order; otherwise its refusal or why it was not reached.
    QString openRoof() const;
    QString closeRoof() const;

  private slots:
    void onPropertiesChanged();

  private:
    QString order(const char* method) const;

    std::function<void()> changed_;
};

// The bus's signals reach the drivers as Qt events, and their loop is libindi's: it runs Qt's
// events every 100 ms.
inline void runQtEventsInIndiLoop() {
    IEAddPeriodicTimer(
        100, [](void*) { QCoreApplication::processEvents(); }, nullptr);
}

}  // namespace zaq::indi
