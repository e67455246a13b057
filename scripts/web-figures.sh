#!/usr/bin/env bash
# The web page's figures: its bytes with everything it loads, the time from a station message to
# the browser's page (median and worst of 50, a message every 5 s), and the program's CPU and
# worst pump lateness with 20 pages open in Chromium. Figures, not a test; about five minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAQ_TESTS=ON >/dev/null
cmake --build build --target e2e_tests >/dev/null
QT_QPA_PLATFORM=offscreen build/tests/e2e_tests --gtest_also_run_disabled_tests \
  --gtest_filter='WebPageE2ETest.DISABLED_Figures*' | grep -E -A3 '^(page|station|zaq with)|OK|FAILED|Failure'
