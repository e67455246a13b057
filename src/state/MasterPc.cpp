/*
 * Reads the PC Master check box straight from the form on every call, so an unsaved change takes
 * effect at once.
 */
#include "state/MasterPc.h"

#include "forms/Prompter.h"
#include "forms/SettingsForm.h"

namespace zaq {

bool isMasterPc(const SettingsForm& settings) {
    return settings.CBmaster.checked;
}

QString listenOnlyText() {
    return QStringLiteral("Solo recepcion. PC Master deshabilitado.");
}

bool commandingAllowed(const SettingsForm& settings, Prompter& prompter) {
    if (isMasterPc(settings)) {
        return true;
    }
    prompter.warn(listenOnlyText());
    return false;
}

}  // namespace zaq
