#pragma once

namespace zaq {

// SIGTERM, SIGINT and SIGHUP (the end of the session) quit the event loop cleanly.
void installQuitSignals();
// The signal that ended the loop ("TERM", "INT", "HUP"), or empty.
const char* quitSignalName();

}  // namespace zaq
