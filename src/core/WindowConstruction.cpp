/*
 * Prepares each window when it is built. The main window loads the configuration and its notes,
 * hides the thermal anemometer labels when their factor is zero, opens the transports and starts
 * the graph store, the display feed and the download days.
 */
#include "core/WindowConstruction.h"

#include "core/AppContext.h"

namespace zaq {

void WindowConstruction::constructMainWindow() {
    app_.configFile.loadConfiguration();
    for (const QString& note : app_.configFile.loadNotes()) {
        app_.messages.addMessage(note);
    }
    if (app_.config.thermalAnemometerFactor == 0) {
        app_.mainForm.Laneterm.visible = false;
        app_.mainForm.LAnemometroTermMax.visible = false;
        app_.mainForm.LAnemometroTermMin.visible = false;
    }
    app_.serial.openSerial(9);
    // checkStation is called only in network mode, because && stops at a false networkMode.
    if (app_.config.networkMode && app_.link.checkStation()) {
        app_.link.connectStation();
    }
    app_.timerDuties.initGraphStore();
    app_.timerDuties.startWeatherDisplayFeed();
    app_.actions.presetDownloadDays();
}

void WindowConstruction::constructSettingsWindow() {
    app_.configFile.loadConfiguration();
    app_.pcSettings.fillFields();
}

}  // namespace zaq
