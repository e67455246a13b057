#include <gtest/gtest.h>

#include <csignal>

#include "E2eRun.h"

namespace zaq::test {
namespace {

struct SignalCase {
    const char* name;
    int signal;
    bool headless;
    const char* stopLine;  // on standard output, without windows
    const char* signalName;
};

class QuitSignalsE2ETest : public ::testing::TestWithParam<SignalCase> {};

// The end of the session reaches the program as a signal: with its windows as without, it must
// end within a second, although the main window refuses a user's close, and the activity log
// says so last.
TEST_P(QuitSignalsE2ETest, EndsTheProgramWithinASecond) {
    E2eRun run;
    run.startSimulator(false, {});
    run.writeConfiguration(false, 0, true);
    run.startZaq(run.ttyLink(), GetParam().headless);
    // The station has heard the start-up's first request: the timers run.
    run.runFor(12000, [&] { return !run.received().empty(); });
    ASSERT_FALSE(run.received().empty()) << "zaq never spoke to the station";
    const qint64 ms = run.signalZaq(GetParam().signal, 1000);
    EXPECT_GE(ms, 0) << GetParam().name << ": zaq still runs a second after the signal";
    if (GetParam().headless) {
        EXPECT_EQ(run.outputCount(QString::fromUtf8(GetParam().stopLine)), 1);
    }
    const QStringList log = run.logEntries();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first().trimmed(), "ZAQ iniciado");
    EXPECT_EQ(log.last().trimmed(), QString("ZAQ detenido por la señal ") + GetParam().signalName);
}

// A program killed outright cannot say so: its next start finds the marker a clean stop removes.
TEST(QuitSignalsE2ETest, AStartAfterACrashSaysSo) {
    E2eRun run;
    run.startSimulator(false, {});
    run.writeConfiguration(false, 0, true);
    for (int start = 0; start < 2; ++start) {
        run.startZaq(run.ttyLink());
        run.runFor(run.elapsed() + 12000,
                   [&] { return run.logEntries().filter("iniciado").size() > start; });
        ASSERT_GE(run.signalZaq(SIGKILL, 1000), 0);
    }
    const QStringList log = run.logEntries().filter("iniciado");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].trimmed(), "ZAQ iniciado");
    EXPECT_EQ(log[1].trimmed(), "ZAQ reiniciado tras un cierre inesperado");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, QuitSignalsE2ETest,
    ::testing::Values(SignalCase{"WindowsTerm", SIGTERM, false, "", "TERM"},
                      SignalCase{"WindowsInt", SIGINT, false, "", "INT"},
                      SignalCase{"WindowsHup", SIGHUP, false, "", "HUP"},
                      SignalCase{"HeadlessTerm", SIGTERM, true, "Fin de ZAQ (señal TERM)", "TERM"},
                      SignalCase{"HeadlessInt", SIGINT, true, "Fin de ZAQ (señal INT)", "INT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zaq::test
