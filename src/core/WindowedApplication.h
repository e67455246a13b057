#pragma once

namespace zaq {

// The rules of the application object when the program shows windows: closing a window, the
// summary included, never ends the program (presence would stop and the station would close the
// roof). It ends only by the quit signals, the battery shutdown and the automation rule.
void applyWindowedApplicationRules();

}  // namespace zaq
