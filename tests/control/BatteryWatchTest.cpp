/*
 * Checks the low-supply watch by feeding live data messages whose supply field is one byte of
 * tenths of a volt. It follows the countdown count, the supply panel's colour, the shown warnings
 * and log entries, the shutdown requests, and the rain summary written before a shutdown. The
 * fixture sets the closing limits and ticks AutoShutdown; live() also rewrites today's rain before
 * feeding the message. A parameterised fixture reuses that setup to stop a countdown at thirty in
 * three ways.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>

#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// A supply limit of 11.5 V with AutoShutdown ticked; each live message is one evaluation.
class BatteryWatchTest : public ::testing::Test {
  protected:
    BatteryWatchTest() {
        ClosingLimits& l = t.app.config.limits;
        l = {30, 50, 18.0f, 250, 250, 250, 11.5f};
        t.app.settingsForm.CBAutoShutDawn.checked = true;
    }
    // The supply byte carries tenths of a volt: 109 is 10.9 V.
    void live(int tenths, int times = 1, const QByteArray& rainToday = "1120") {
        // char(tenths) turns a value such as 109 into the single byte 109. Field 25, today's rain,
        // defaults to a non-zero figure, so a shutdown in these tests also has rain to record.
        QByteArray message = withField(exampleDataMessage(), 3, QByteArray(1, char(tenths)));
        message = withField(message, 25, rainToday);
        for (int i = 0; i < times; ++i) {
            t.feed(message);
        }
    }
    // The watch's countdown: one more for each evaluation under the counted threshold, and back to
    // 0 on a recovery.
    int count() const { return t.app.batteryWatch.batteryLowCount(); }
    QString rainSummary() const { return t.dirPath("pluviometria.txt"); }

    TestContext t;
};

TEST_F(BatteryWatchTest, HalfAVoltBelowTheLimitIsNotCounted) {
    // 110 is 11.0 V, exactly half a volt under the 11.5 V limit. The panel turns red and opening
    // is refused, but the countdown never starts, so forty messages request no shutdown.
    live(110, 40);
    EXPECT_EQ(t.app.mainForm.Lvfuente.fontColour, colours::red);
    EXPECT_FALSE(t.app.safety.openingPermitted);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(t.shutdown.requests, 0);
}

// Every limit the settings allow, most of which binary floating point does not hold (11,3):
// exactly 0,5 V below is never counted, and the limit itself passes on the panel and is a
// silent recovery for the watch.
TEST_F(BatteryWatchTest, EveryLimitComparesInTheStationsTenths) {
    // Tenths from 50 to 199 cover 5.0 V to 19.9 V. limit / 10.0 is computed in double and narrowed
    // to float, so the watch must still treat, for example, 11.3 as 113 tenths.
    for (int limit = 50; limit <= 199; ++limit) {
        t.app.config.limits.supplyVolts = static_cast<float>(limit / 10.0);
        // Sets the reading and runs the evaluation directly, bypassing the message parser.
        const auto evaluate = [&](int supply, int times) {
            t.app.readings.supplyTenthsV = supply;
            for (int i = 0; i < times; ++i) {
                t.app.safetyEvaluation.evaluateSafety();
            }
        };
        // For a limit of 113, 108 (0.5 V under) is not counted after forty evaluations, 107 counts
        // once per evaluation, and 113 itself resets the count.
        evaluate(limit - 5, 40);
        ASSERT_EQ(count(), 0) << limit;
        evaluate(limit - 6, 5);
        ASSERT_EQ(count(), 5) << limit;
        evaluate(limit, 1);
        ASSERT_EQ(count(), 0) << limit;
        ASSERT_EQ(t.app.mainForm.Lvfuente.fontColour, colours::buttonText) << limit;
    }
    EXPECT_EQ(t.shutdown.requests, 0);
    EXPECT_THAT(t.lines(), Not(Contains("Bateria Recuperada, Cancelado Apagando Automatico del "
                                        "PC.")));
}

// Traced: messages 1–2 are silent, the 3rd shows the three-minute warning, the 24th (2+1+21) the
// one-minute one, the 35th still requests nothing, and the 36th requests the shutdown.
TEST_F(BatteryWatchTest, TheCountdownWarnsTwiceAndShutsDownAtTheThirtySixth) {
    live(109, 2);
    EXPECT_TRUE(t.shownLines().isEmpty());
    live(109);
    EXPECT_THAT(t.shownLines(),
                ::testing::ElementsAre(" ",
                                       "05/03/2015 9:07:21 Bateria Muy Baja, el PC se apagara en "
                                       "3 minutos.",
                                       "Para detener el apagado desactivar AutoShutDown."));
    EXPECT_TRUE(t.app.messagesForm.window.visible);
    EXPECT_TRUE(t.app.flags.closingAlarm);
    live(109, 21);
    const QString warning = "Bateria Muy Baja: 10,9v  En 1 minuto Apagado Automatico.";
    EXPECT_THAT(t.shownLines(), Contains(warning));
    live(109, 11);
    EXPECT_EQ(t.shutdown.requests, 0);
    EXPECT_FALSE(QFile::exists(rainSummary()));
    live(109);
    EXPECT_EQ(t.shutdown.requests, 1);
    EXPECT_THAT(t.shownLines(), Contains("Apagando el PC por Bateria en: 10,9v"));
    EXPECT_THAT(t.logEntries(), Contains(warning + " "));
    EXPECT_THAT(t.logEntries(), Contains("Apagando el PC por Bateria en: 10,9v "));
    EXPECT_TRUE(QFile::exists(rainSummary())) << "112 mm of rain today are recorded first";
}

// With "0000" as today's rain, the 36th message still shuts down, but no summary is written.
TEST_F(BatteryWatchTest, WithoutRainTodayNoRainSummaryBeforeTheShutdown) {
    live(109, 36, "0000");
    EXPECT_EQ(t.shutdown.requests, 1);
    EXPECT_FALSE(QFile::exists(rainSummary()));
}

// Holds the supply of the one message sent after thirty counts, whether AutoShutdown is unticked
// first, and the texts expected. The log keeps each entry with a trailing space.
struct CancelCase {
    const char* name;
    int tenths;
    bool untick;
    const char* shown;  // empty: nothing said
    const char* logged;
};

class CountdownCancelTest : public BatteryWatchTest,
                            public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CountdownCancelTest, AtThirtyTheCountdownStops) {
    const CancelCase& c = GetParam();
    live(109, 30);
    ASSERT_EQ(count(), 30);
    const qsizetype before = t.shownLines().size();
    t.app.settingsForm.CBAutoShutDawn.checked = !c.untick;
    live(c.tenths);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(t.app.flags.closingAlarm);
    const QStringList said = t.shownLines().mid(before);
    if (*c.shown == '\0') {
        EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    } else {
        EXPECT_THAT(said, ::testing::ElementsAre(c.shown));
        EXPECT_THAT(t.logEntries(), Contains(QString(c.logged) + " "));
    }
    // Had the count stayed at 30, these 35 messages would reach 65, far past the 36 that request a
    // shutdown.
    live(109, 35);
    EXPECT_EQ(t.shutdown.requests, 0) << "the countdown started again from 0";
}

// 112 is 11.2 V, under 11.5 V but within half a volt, so it is not counted and reads as a
// recovery; 116 is above the limit and stops the count silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownCancelTest,
    ::testing::Values(CancelCase{"Recovered", 112, false,
                                 "Bateria Recuperada, Cancelado Apagando Automatico del PC.",
                                 "Bateria Recuperada, Cancelado Apagando Automatico del PC."},
                      CancelCase{"AboveTheLimit", 116, false, "", ""},
                      CancelCase{"Unticked", 109, true,
                                 "Desactivado Manual Apagando Automatico del PC.",
                                 "Apagando Automatico del PC Desactivado Manualmente."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zaq::test
