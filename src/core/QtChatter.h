#pragma once

namespace zaq {

// Keeps the offscreen platform's notes on what it cannot do ("This plugin does not support
// propagateSizeHints()") off the program's output; every other Qt message goes through as before.
void filterPlatformChatter();

}  // namespace zaq
