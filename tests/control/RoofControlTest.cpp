/*
 * Exercises the roof control's button, forced opening, heater menu and roof timer, observing the
 * prompter's questions and warnings, the command queue and the roof hold-off. The fixture's limits
 * let the example message permit opening. notPermitted() sets field 5, rain in tenths, to 500
 * (50.0 % against a limit of 30), and roofReported() rewrites field 1, the roof letter. A question
 * with no answer set lets the order go to the queue, as the tests that queue show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RoofControlTest : public ::testing::Test {
  protected:
    RoofControlTest() {
        ClosingLimits& l = t.app.config.limits;
        l.rainPercent = 30;
        l.cloudPercent = 50;
        l.windKmh = l.meanWindKmh = l.thermalWindKmh = 250;
        l.supplyVolts = 11.0f;
    }
    void permitted() { t.feed(exampleDataMessage()); }
    void notPermitted() { t.feed(withField(exampleDataMessage(), 5, "500")); }
    void roofReported(const char* letter) { t.feed(withField(exampleDataMessage(), 1, letter)); }
    RoofControl& roof() { return t.app.roof; }

    TestContext t;
};

// A sky-blue roof panel makes the button a close. It is asked and queued as "(X000)" even though
// the limits fail.
TEST_F(RoofControlTest, AnOpenRoofIsClosedAfterOkEvenWithTheLimitsPassed) {
    roofReported("A");
    notPermitted();  // the roof letter stays as reported, the limits fail
    t.app.mainForm.PTecho.colour = colours::skyBlue;
    roof().BBAbrirObsClick();
    EXPECT_THAT(t.prompter.questions, ElementsAre("¿Confirma CIERRE del Techo?"));
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(X000)"));
}

TEST_F(RoofControlTest, AClosedRoofWithTheLimitsPassedIsRefusedAndNothingQueued) {
    notPermitted();
    roof().BBAbrirObsClick();
    EXPECT_THAT(t.prompter.warnings,
                ElementsAre("La apertura no es posible. Limites de seguridad superados."));
    EXPECT_EQ(t.app.queue.count(), 0);
    // A refused click leaves the hold-off at 0, so no ten-second wait starts.
    EXPECT_EQ(t.app.safety.roofHoldOff, 0);
}

// No opening on data not seen: before the first live message, and while the station is reported
// silent, the button refuses as for a passed limit; a live message that permits it opens again.
TEST_F(RoofControlTest, NoOpeningBeforeTheFirstMessageNorWhileTheStationIsSilent) {
    // Setting the hold-off to its end value lets each click past the ten-second wait, so only the
    // data decides.
    const auto clickWaitingOut = [&] {
        t.app.safety.roofHoldOff = SafetyState::kRoofHoldOffEnd;
        roof().BBAbrirObsClick();
    };
    const QString refused = "La apertura no es posible. Limites de seguridad superados.";
    clickWaitingOut();
    EXPECT_THAT(t.prompter.warnings, ElementsAre(refused)) << "before the first message";
    permitted();
    // Answering no keeps the permitted click from queueing; the question alone shows that opening
    // was allowed.
    t.prompter.answers = {false};
    clickWaitingOut();
    EXPECT_THAT(t.prompter.questions, ElementsAre("¿Confirma APERTURA del Techo?"));
    t.app.queue.enqueueCommand("(y)");
    // With stationSpoke false, kSilenceTicks + 1 pump ticks make the link report the station
    // silent.
    t.app.flags.stationSpoke = false;
    for (int tick = 0; tick <= StationLink::kSilenceTicks; ++tick) {
        t.app.link.pumpTick();
    }
    ASSERT_TRUE(t.lines().last().endsWith("  ZAQ no responde"));
    clickWaitingOut();
    EXPECT_THAT(t.prompter.warnings, ElementsAre(refused, refused)) << "the station silent";
    // Besides the refusal, nothing is left in the queue after the silence.
    EXPECT_EQ(t.app.queue.count(), 0);
}

// The first click asks and queues "(X001)" and starts the hold-off. A second click within it shows
// "Esperar" without asking. Ten timer ticks bring the hold-off to 10, and the next click asks
// again.
TEST_F(RoofControlTest, TwoClicksWithinTenSecondsWhilePermitted) {
    permitted();
    roof().BBAbrirObsClick();
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(X001)"));
    roof().BBAbrirObsClick();
    EXPECT_EQ(t.app.mainForm.BBAbrirObs.text, "Esperar");
    EXPECT_EQ(t.app.queue.count(), 0);
    EXPECT_EQ(t.prompter.questions.size(), 1);
    for (int second = 0; second < 10; ++second) {
        roof().TimerTechoTimer();
    }
    EXPECT_EQ(t.app.safety.roofHoldOff, 10);
    roof().BBAbrirObsClick();
    EXPECT_EQ(t.prompter.questions.size(), 2);
}

// A refusal starts no hold-off, so the second click is judged again and also warned.
TEST_F(RoofControlTest, TwoClicksWithinTenSecondsWhileNotPermittedBothRefuse) {
    notPermitted();
    roof().BBAbrirObsClick();
    roof().BBAbrirObsClick();
    EXPECT_EQ(t.prompter.warnings.size(), 2);
    EXPECT_EQ(t.app.queue.count(), 0);
}

TEST_F(RoofControlTest, CancelQueuesNothing) {
    permitted();
    t.prompter.answers = {false};
    roof().BBAbrirObsClick();
    EXPECT_EQ(t.app.queue.count(), 0);
}

// A listen-only PC is warned before any question, and the hold-off stays at 10, its resting value.
TEST_F(RoofControlTest, AListenOnlyPcIsRefused) {
    t.app.settingsForm.CBmaster.checked = false;
    permitted();
    roof().BBAbrirObsClick();
    EXPECT_THAT(t.prompter.warnings, ElementsAre("Solo recepcion. PC Master deshabilitado."));
    EXPECT_EQ(t.app.queue.count(), 0);
    EXPECT_EQ(t.app.safety.roofHoldOff, 10);
}

// Each permitting message queues another "(X001)" until the echo and the 'A' letter leave the
// panel sky blue.
TEST_F(RoofControlTest, AutomaticOpeningRepeatsUntilTheRoofPanelTurnsSkyBlue) {
    t.app.settingsForm.CBAperturaAuto.checked = true;
    permitted();
    permitted();
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(X001)", "(X001)"));
    t.feed("(X001)");  // the station's echo paints the roof panel sky blue
    roofReported("A");
    EXPECT_THAT(queued(t.app.queue), IsEmpty());
}

TEST_F(RoofControlTest, AutomaticClosingOfASkyBlueRoofWhenTheLimitsFail) {
    t.app.settingsForm.CBAperturaAuto.checked = true;
    roofReported("A");
    // Drops whatever the first message queued, so only the order from the failing message is
    // checked.
    t.app.queue.clear();
    t.feed(withField(withField(exampleDataMessage(), 1, "A"), 5, "500"));
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(X000)"));
}

// Lowercase 'a' paints the panel yellow. Automatic control neither opens nor closes it, even with
// rain past its limit.
TEST_F(RoofControlTest, AutomaticControlLeavesAYellowRoofAlone) {
    t.app.settingsForm.CBAperturaAuto.checked = true;
    t.feed(withField(withField(exampleDataMessage(), 1, "a"), 5, "500"));
    EXPECT_EQ(t.app.mainForm.PTecho.colour, colours::yellow);
    EXPECT_EQ(t.app.queue.count(), 0);
}

TEST_F(RoofControlTest, AutomaticControlIsOffAtStart) {
    permitted();
    EXPECT_FALSE(t.app.settingsForm.CBAperturaAuto.checked);
    EXPECT_EQ(t.app.queue.count(), 0);
}

// Forced opening asks even on a listen-only PC with the limits failed.
TEST_F(RoofControlTest, ForcedOpeningAsksAndQueuesX007WithoutLookingAtTheLimits) {
    notPermitted();
    t.app.settingsForm.CBmaster.checked = false;
    roof().Ab1Click();
    EXPECT_THAT(
        t.prompter.questions,
        ElementsAre("¿Abrir Techo FORZANDO NIVELES? Debera cerrar manualmente al terminar"));
    EXPECT_THAT(queued(t.app.queue), ElementsAre("(X007)"));
}

// Six clicks queue seven commands in click order, so one menu item queues two. The last click
// leaves "Timer ON" on the heater panel.
TEST_F(RoofControlTest, HeaterMenuQueuesItsCommands) {
    roof().CalentadorAUTOClick();
    roof().CalentadorONClick();
    roof().CalentadorOFFClick();
    roof().TimerStatusClick();
    roof().TimerOFFClick();
    roof().TimerONClick();
    EXPECT_EQ(t.app.mainForm.PCalentar.text, "Timer ON");
    EXPECT_THAT(queued(t.app.queue),
                ElementsAre("(s)", "(S009)", "(S008)", "(s)", "(S004)", "(S005)", "(S000)"));
}

// The timer writes the queue count to Lindice but leaves the label hidden.
TEST_F(RoofControlTest, TheRoofTimerShowsTheQueueCount) {
    t.app.queue.enqueueCommand("( )");
    t.app.queue.enqueueCommand("( )");
    roof().TimerTechoTimer();
    EXPECT_EQ(t.app.mainForm.Lindice.text, "2");
    EXPECT_FALSE(t.app.mainForm.Lindice.visible);
}

}  // namespace
}  // namespace zaq::test
