#!/usr/bin/env bash
# The README's two pictures, made by the project's own runs: the main window from its view test
# on the offscreen platform, the web page from headless Chromium against zaq and the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAQ_TESTS=ON >/dev/null
cmake --build build --target view_tests e2e_tests zaq zaq-station-sim >/dev/null
export QT_QPA_PLATFORM=offscreen
build/tests/view_tests --gtest_filter='ViewTest.MainWindowBeforeAndAfterLiveMessagesFitsALaptopScreen'
build/tests/e2e_tests --gtest_filter='WebPageE2ETest.ChromiumShows*'
mkdir -p docs
cp build/screenshots/main-permitted.png docs/main-window.png
cp build/screenshots/web-1366x768.png docs/web-page.png
