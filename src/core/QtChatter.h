#pragma once

namespace zaq {

// Keeps Qt's notes that say nothing to the observatory off the headless program's output: the
// offscreen platform's on what it cannot do ("This plugin does not support propagateSizeHints()")
// and the HTTP server's on each WebSocket the web page refused. Every other message goes through.
void filterPlatformChatter();

}  // namespace zaq
