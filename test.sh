#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build's tests (in the C
# locale, then in es_ES.UTF-8), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the bounded fuzz runs; and builds and checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The benchmarks are figures, not tests (scripts/bench.sh runs them): built here, not run, so that
# they cannot rot unnoticed.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAQ_BENCH=ON -DZAQ_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
# The long end-to-end runs mostly wait on the simulated station's pace: one more at a time than
# there are cores keeps both cores busy while they wait.
waiting_jobs=$((jobs + 1))
# The long runs last minutes while they mostly wait: on a first run, with no timings of its own
# yet, ctest is told which they are, so that the longest start first.
costs=build/Testing/Temporary/CTestCostData.txt
if [[ ! -f $costs ]]; then
  mkdir -p "$(dirname "$costs")"
  {
    printf '%s 1 330\n' SafetyInTimeE2ETest.ACloudFlickeringAroundItsLimitReopensNothing
    printf '%s 1 125\n' Databases/HistoryE2ETest.TheArchiveHoldsWhatTheTablesHoldThroughAReadOnlyMinuteAndAKill/PostgreSQL
    printf '%s 1 125\n' Databases/HistoryE2ETest.TheArchiveHoldsWhatTheTablesHoldThroughAReadOnlyMinuteAndAKill/SQLite
    printf '%s 1 230\n' NotificationsE2ETest.TheOwnerHearsOfTheRainByJsonAndMailAndTheHeartbeatStopsWithTheStation
    printf '%s 1 215\n' SafetyInTimeE2ETest.AfterRainTheRoofReopensOnlyAfterTheDelay
    printf '%s 1 140\n' PresenceE2ETest.PresenceOvertakesOrdersTheStationLeavesUnanswered
    printf '%s 1 135\n' DataFilesE2ETest.TwoMinutesOfDataWriteTheFilesAndPicturesWithTheStationsValues
    printf '%s 1 130\n' Transports/OrdersE2ETest.EveryOrderReachesTheStationWithinFifteenSeconds/SerialLine
    printf '%s 1 125\n' Transports/OrdersE2ETest.EveryOrderReachesTheStationWithinFifteenSeconds/Tcp
    printf '%s 1 120\n' IndiE2ETest.IndiToolsSeeTheWeatherAndDriveTheRoofThroughZaq
    printf '%s 1 116\n' MqttE2ETest.HomeAutomationSeesTheObservatoryThroughDebiansBroker
    printf '%s 1 105\n' SafetyInTimeE2ETest.AStuckRoofIsOrderedAgainThenAlarmedOnEverySurface
    echo ---
  } > "$costs"
fi
# The end-to-end runs whose point is timing, signals, the bus or the roof take minutes: they run in
# the normal and sanitizer passes; the number formats they show are those the unit tests and the
# data-files and datalogger runs check under the Spanish locale.
timing_runs='BatteryE2ETest|RoofE2ETest|QuitSignalsE2ETest|WeatherDisplayE2ETest|StationSettingsE2ETest'
timing_runs+='|AutomationE2ETest|AlpacaE2ETest|IndiE2ETest|RegistrationSwitchTest|HeadlessE2ETest\.(MasterOver|ListenOnly)'
# Orders at the real station's pace take two minutes a transport: once, in the normal pass. So
# does the page in Chromium: its numbers are the browser script's, whatever the program's locale,
# and the web server under the sanitizers is driven by its own test's WebSocket clients. The
# archive's three-minute runs too: its writer thread runs under the sanitizers in its unit tests.
paced_runs='OrdersE2ETest|PresenceE2ETest|WebPageE2ETest|SafetyInTimeE2ETest|NotificationsE2ETest|MqttE2ETest'
paced_runs+='|HistoryE2ETest'
# The runs at the station's pace mostly wait on it: they run side by side, apart from the rest,
# which keeps both cores. The tests are listed once first: each ctest would otherwise write the
# freshly built programs' lists of tests while the other reads them.
ctest --test-dir build -N >/dev/null
ctest --test-dir build --output-on-failure -j 6 -R "$paced_runs" >build/paced-runs.log 2>&1 &
paced=$!
rest_status=0
ctest --test-dir build --output-on-failure -j "$waiting_jobs" -E "$paced_runs" || rest_status=$?
paced_status=0
wait "$paced" || paced_status=$?
cat build/paced-runs.log
((rest_status == 0 && paced_status == 0))
# Once more under the station PC's Spanish locale: no number may follow the C library's locale.
LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8 ctest --test-dir build --output-on-failure -j "$waiting_jobs" \
  -E "$timing_runs|$paced_runs"

# The Debian package, built with Debian's flags in its own tree, judged by lintian and looked into.
./scripts/package.sh --check

CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAQ_SANITIZE=ON -DZAQ_FUZZ=ON -DZAQ_BENCH=OFF >/dev/null
cmake --build build-san -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-san --output-on-failure -j "$jobs" -E "$paced_runs"

./scripts/run-fuzzers.sh build-san
echo "all tests passed"
