/*
 * Unit tests drive the application's startup run, its 4-second and 60-second timer ticks and its
 * main buttons through a TestContext, then check the lines shown, the log entries, the queued
 * station commands, the sounds and the state of the forms. Startup tests set Configuration fields
 * or form checkboxes first. They then call startup.run() directly or let a 4-second tick start the
 * sequence while flags.startupDone is lowered. Alarm tests keep startupDone raised, so a tick does
 * only alarm work. Minute-tick tests use RecordedTimers to see which duties one tick calls, and in
 * what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/PtyPair.h"
#include "support/RecordingHooks.h"
#include "support/StationText.h"
#include "support/TestContext.h"
#include "support/TestWiring.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every optional feature is switched on, so each one adds its own shown line and log entry, and
// the expected lists fix their order. The pinger is told to answer the configured address, so the
// "detected OK" line appears.
TEST(StartupSequenceTest, NetworkStationAnsweringListsTheLinesInOrder) {
    TestContext t;
    // RecordedTimers records the follow-up call made once startup ends, so it can be checked after
    // the tick.
    RecordedTimers recorded(t.app);
    Configuration& c = t.app.config;
    c.networkMode = true;
    c.stationAddress = "127.0.0.1";
    c.stationPort = "20108";
    c.acousticAlarm = true;
    c.tx20 = true;
    c.wmr968Messages = true;
    c.autoShutdown = true;
    c.reloadGraphs = true;
    t.pinger.answers["127.0.0.1"] = true;
    // One 4-second tick runs the whole sequence, because a fresh TestContext starts with
    // startupDone lowered.
    recorded.timers.tick4s();
    // The first shown line is the time from the TestContext clock, so this list depends on that
    // fixed value; the list ends with a line of five spaces.
    EXPECT_THAT(t.shownLines(),
                ElementsAre("05/03/2015 9:07:21", "Alarma Acustica Habilitada.",
                            "Habilitada Comunicacion Ethernet.",
                            "Red Configurada en: 127.0.0.1 Puerto: 20108",
                            "Dispositivo de Red detectado OK ", "Seleccionado Anemometro TX20.",
                            "Activados Mensajes Compatibles WMR968.",
                            "Habilitado Apagado Automatico por Bateria Baja.",
                            "Autorecarga de graficos 24h al inicio.", "     "));
    // The log differs from the screen. It opens with a program-start marker and has "Puerto Serie
    // Deshabilitado." where the screen has "Habilitada Comunicacion Ethernet.". It also leaves out
    // the graph reload line, and every entry carries a trailing space.
    EXPECT_THAT(
        t.logEntries(),
        ElementsAre("-------- Inicio del programa -------- ", "Alarma Acustica Habilitada. ",
                    "Puerto Serie Deshabilitado. ", "Red Configurada en: 127.0.0.1 Puerto: 20108 ",
                    "Dispositivo de Red detectado OK  ", "Seleccionado Anemometro TX20. ",
                    "Activados Mensajes Compatibles WMR968. ",
                    "Habilitado Apagado Automatico por Bateria Baja. "));
    // When the sequence ends, the flag is raised and exactly one follow-up, periodic processing,
    // is requested.
    EXPECT_TRUE(t.app.flags.startupDone);
    EXPECT_THAT(recorded.followUp.calls, ElementsAre("runPeriodicProcessing"));
    // "( )" from the presence duty came first; the station gets "(y)" first of the sequence.
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(y)", "(@t0000)", "(@01373)", "( )"));
}

// The pinger is given no answer, so the address counts as silent: the report says it was not
// detected and the network client stays inactive.
TEST(StartupSequenceTest, NetworkStationSilentIsReportedNotDetected) {
    TestContext t;
    t.app.config.networkMode = true;
    t.app.flags.startupDone = false;
    t.app.startup.run();
    EXPECT_TRUE(t.lines().contains("Dispositivo de Red NO detectado"));
    EXPECT_FALSE(t.app.client.active());
}

// The device path given to TestContext does not exist, so opening COM:3 fails. The failure is
// shown and logged with the usual trailing space, the messages window is made visible and the LRx
// label turns red.
TEST(StartupSequenceTest, AMissingSerialDeviceDisablesTheMasterLine) {
    TestContext t("/dev/no-such-zaq-tty");
    t.app.config.serialPort = 3;
    t.app.startup.run();
    const QString text = "Puerto Serie COM:3 NO DISPONIBLE - Deshabilitado PC Master";
    EXPECT_TRUE(t.lines().contains(text));
    EXPECT_TRUE(t.logEntries().contains(text + " "));
    EXPECT_TRUE(t.app.messagesForm.window.visible);
    EXPECT_EQ(t.app.mainForm.LRx.fontColour, colours::red);
}

// PtyPair supplies a real pseudo-terminal, so the serial line opens. With CBmaster unchecked the
// PC only listens, and only "(y)" and "(@01373)" are queued, without the "(@t0000)" seen in the
// network case.
TEST(StartupSequenceTest, AnOpenSerialLineIsReportedWithItsNumber) {
    PtyPair pty;
    TestContext t(pty.device());
    t.app.settingsForm.CBmaster.checked = false;
    t.app.startup.run();
    EXPECT_THAT(t.shownLines(),
                ElementsAre("05/03/2015 9:07:21", "Datos por Puerto Serie.", "Puerto Serie COM:1",
                            "Este PC no es Master, solo escucha.", "     "));
    EXPECT_TRUE(t.logEntries().contains("PC no Master, solo escucha. "));
    EXPECT_TRUE(t.app.serial.isOpen());
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(y)", "(@01373)"));
}

// Two ticks with the flag left alone log the start marker only once, because the first run raises
// startupDone; lowering the flag again makes the next tick repeat the whole sequence.
TEST(StartupSequenceTest, RunsOnlyWhileStartupDoneIsLowered) {
    TestContext t;
    t.app.settingsForm.CBmaster.checked = false;
    t.app.timers.tick4s();
    t.app.timers.tick4s();
    EXPECT_EQ(t.logEntries().count("-------- Inicio del programa -------- "), 1);
    t.app.flags.startupDone = false;
    t.app.timers.tick4s();
    EXPECT_EQ(t.logEntries().count("-------- Inicio del programa -------- "), 2);
}

// Fixture for the alarm work on the 4-second tick. Startup is marked done so the tick skips the
// sequence, the PC is not master, and the acoustic alarm box is ticked so that sounds are made.
class AlarmTest : public ::testing::Test {
  protected:
    AlarmTest() {
        t.app.flags.startupDone = true;
        t.app.settingsForm.CBmaster.checked = false;
        t.app.settingsForm.CBAlarmaAcustica.checked = true;
    }
    TestContext t;
};

// Each tick with closingAlarm raised gives a beep followed by the closing wav, and clearing the
// flag stops it, so three ticks yield two pairs.
TEST_F(AlarmTest, AClosingAlarmRepeatsEveryTickUntilCleared) {
    t.app.flags.closingAlarm = true;
    t.app.timers.tick4s();
    t.app.timers.tick4s();
    t.app.flags.closingAlarm = false;
    t.app.timers.tick4s();
    EXPECT_THAT(t.sound.sounds, ElementsAre("beep 2000 500", "play cierreauto.wav", "beep 2000 500",
                                            "play cierreauto.wav"));
}

// With the player failing, the closing alarm's beep and play are recorded. The no-response alarm
// raised in the same tick makes no sound, because the failure ends the tick's alarm work.
TEST_F(AlarmTest, APlayerFailureEndsTheTicksAlarmWork) {
    t.sound.playerWorks = false;
    t.app.flags.closingAlarm = true;
    t.app.flags.noResponseAlarm = true;
    t.app.timers.tick4s();
    EXPECT_THAT(t.sound.sounds, ElementsAre("beep 2000 500", "play cierreauto.wav"));
}

// The supply-stop alarm sounds on both ticks but is logged only once. It also withdraws permission
// to open, and the safety evaluation paints the roof button red.
TEST_F(AlarmTest, AStationStopIsLoggedOnceAndMarksTheRoofUnsafe) {
    t.app.flags.supplyStopAlarm = true;
    t.app.safety.openingPermitted = true;
    t.app.timers.tick4s();
    t.app.timers.tick4s();
    EXPECT_THAT(t.logEntries(),
                ElementsAre("05/03/2015 9:07:21 STOP por Alimentacion ZAQ Muy Baja. "));
    EXPECT_THAT(t.sound.sounds, ElementsAre("beep 1000 1000", "play zaqoff.wav", "beep 1000 1000",
                                            "play zaqoff.wav"));
    EXPECT_FALSE(t.app.safety.openingPermitted);
    // The evaluation ran on the tick: it paints the roof button.
    EXPECT_EQ(t.app.mainForm.BBAbrirObs.fontColour, colours::red);
}

// Readings that pass every limit, then the station falls silent: tick after tick the alarm
// re-evaluates the stale readings, and opening stays refused until live data arrive again.
TEST(SilentStationTest, StaysUnsafeAcrossAlarmTicksUntilLiveDataArrive) {
    TestContext t;
    t.app.flags.startupDone = true;
    t.app.settingsForm.CBmaster.checked = false;
    t.app.settingsForm.CBAlarmaAcustica.checked = true;
    ClosingLimits& l = t.app.config.limits;
    // The limits are set so that the example data message passes every one, as the assertion after
    // the feed confirms.
    l = {30, 50, 18.0f, 250, 250, 250, 11.0f};
    t.feed(exampleDataMessage());
    ASSERT_TRUE(t.app.safety.openingPermitted);
    // Raising noResponseAlarm marks the station as silent. Each following tick then re-evaluates
    // the stale readings and must keep opening refused, the limits flagged as exceeded and the
    // button red.
    t.app.flags.noResponseAlarm = true;
    for (int tick = 0; tick < 4; ++tick) {
        t.app.timers.tick4s();
        EXPECT_FALSE(t.app.safety.openingPermitted) << "tick " << tick;
        EXPECT_TRUE(t.app.safety.limitsExceeded) << "tick " << tick;
        EXPECT_EQ(t.app.mainForm.BBAbrirObs.fontColour, colours::red) << "tick " << tick;
    }
    // Feeding the same message again counts as live data, and it restores permission.
    t.feed(exampleDataMessage());
    EXPECT_TRUE(t.app.safety.openingPermitted);
    EXPECT_FALSE(t.app.safety.limitsExceeded);
}

// Unticking CBAlarmaAcustica silences both alarms, even though both flags are raised.
TEST_F(AlarmTest, NothingSoundsWithTheAlarmUnticked) {
    t.app.settingsForm.CBAlarmaAcustica.checked = false;
    t.app.flags.closingAlarm = true;
    t.app.flags.noResponseAlarm = true;
    t.app.timers.tick4s();
    EXPECT_TRUE(t.sound.sounds.empty());
}

// Because RecordedTimers records duty names, the expected list fixes the order in which one minute
// tick runs them.
TEST(MinuteTickTest, RaisesTheMinuteFlagAndRunsItsDutiesInOrder) {
    TestContext t;
    RecordedTimers recorded(t.app);
    recorded.timers.tick60s();
    EXPECT_TRUE(t.app.flags.minuteFlag);
    EXPECT_THAT(recorded.duties.calls,
                ElementsAre("extremes", "cameras", "banner", "charts", "monthly"));
}

// A banner that cannot be written is said through the general error report, which ends the tick.
TEST(MinuteTickTest, AnErrorReportEndsTheTick) {
    TestContext t;
    RecordedTimers recorded(t.app);
    // With bannerWritten false the banner duty fails. Its error report ends the tick, so charts
    // and monthly are never called.
    recorded.duties.bannerWritten = false;
    recorded.timers.tick60s();
    EXPECT_THAT(recorded.duties.calls, ElementsAre("extremes", "cameras", "banner"));
}

// With CB1minuto unchecked, the monthly duty runs on only two of ten ticks; with it checked, it
// runs on both of two ticks.
TEST(MinuteTickTest, TheMonthlyFileFollowsCadaMinuto) {
    TestContext t;
    RecordedTimers recorded(t.app);
    std::vector<std::string>& calls = recorded.duties.calls;
    t.app.settingsForm.CB1minuto.checked = false;
    for (int i = 0; i < 10; ++i) {
        recorded.timers.tick60s();
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "monthly"), 2);
    t.app.settingsForm.CB1minuto.checked = true;
    calls.clear();
    recorded.timers.tick60s();
    recorded.timers.tick60s();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "monthly"), 2);
}

// Ten minute ticks move the focus to BMensajes twice while the main window is shown; after hide(),
// ten more ticks leave the count at 2.
TEST(MinuteTickTest, EveryFifthMinuteTheFocusGoesToMensajesWhileTheWindowIsShown) {
    TestContext t;
    for (int i = 0; i < 10; ++i) {
        t.app.timers.tick60s();
    }
    EXPECT_EQ(t.app.mainForm.window.focusCount, 2);
    EXPECT_EQ(t.app.mainForm.window.focusControl, "BMensajes");
    t.app.mainForm.window.hide();
    for (int i = 0; i < 10; ++i) {
        t.app.timers.tick60s();
    }
    EXPECT_EQ(t.app.mainForm.window.focusCount, 2);
}

// On 15 March 2024 the messages form starts on the 1st of the month and covers 14 days, the days
// up to yesterday, written as a zero-padded three-digit count.
TEST(MainActionsTest, MensajesPresetsTheMonthUpToYesterday) {
    TestContext t;
    t.clock.set(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    t.app.actions.BMensajesClick();
    EXPECT_EQ(t.app.messagesForm.DTP1.date, QDate(2024, 3, 1));
    EXPECT_EQ(t.app.messagesForm.ENumDias.text, "014");
    EXPECT_TRUE(t.app.messagesForm.window.visible);
}

// Opening the summary hides the main window, and settings opens as its own window.
TEST(MainActionsTest, TheSummaryTakesTheMainWindowsPlace) {
    TestContext t;
    t.app.actions.BCartelClick();
    EXPECT_TRUE(t.app.summaryForm.window.visible);
    EXPECT_FALSE(t.app.mainForm.window.visible);
    t.app.actions.BAjustesClick();
    EXPECT_TRUE(t.app.settingsForm.window.visible);
}

}  // namespace
}  // namespace zaq::test
