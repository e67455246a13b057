#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using Motion = WeatherService::RoofMotion;

// Seventy-five seconds of messages every five, with a roof time-out of thirty: what the roof
// watch orders, alarms and tells the surfaces.
struct WatchCase {
    const char* name;
    char roof;         // the letter of the first messages
    char roofAt10s;    // and from the tenth second on
    const char* sent;  // the order that left for the station at the start, or none
    bool rain;
    bool backupClose;
    int closeOrders;     // "(X000)" sent by the watch itself
    const char* alarms;  // the alarms' keys at the end
    const char* events;  // every event's key
    Motion motion;
};

class RoofWatchTest : public ::testing::TestWithParam<WatchCase> {
  protected:
    RoofWatchTest() {
        ClosingLimits& l = t.app.config.limits;
        l.rainPercent = 30;
        l.cloudPercent = 50;
        l.windKmh = l.meanWindKmh = l.thermalWindKmh = 250;
        l.supplyVolts = 11.0f;
        t.app.events.subscribe([this](const ObservatoryEvent& e) { events << e.key; });
    }
    void message(char roof, bool rain) {
        QByteArray text = withField(exampleDataMessage(), 1, QByteArray(1, roof));
        t.feed(rain ? withField(text, 5, "500") : text);
    }
    // What the link does with a queued roof order at the station's next message.
    int sendQueuedClose() {
        if (!t.app.queue.takeOut("(X000)")) {
            return 0;
        }
        t.app.roofWatch.orderSent("(X000)");
        return 1;
    }
    QString alarmKeys() const {
        QStringList keys;
        for (const ObservatoryAlarm& a : t.app.events.alarms()) {
            keys << a.key;
        }
        return keys.join(u',');
    }

    TestContext t;
    QStringList events;
};

TEST_P(RoofWatchTest, FollowsTheRoofAfterEachOrder) {
    const WatchCase& c = GetParam();
    t.app.supervisor.setRules({0, 60, 30, c.backupClose});
    message(c.roof, c.rain);
    if (c.sent != nullptr) {
        t.app.roofWatch.orderSent(c.sent);
    }
    int closeOrders = 0;
    for (int s = 5; s <= 75; s += 5) {
        t.clock.advanceMs(5000);
        message(s >= 10 ? c.roofAt10s : c.roof, c.rain);
        closeOrders += sendQueuedClose();
    }
    EXPECT_EQ(closeOrders, c.closeOrders);
    EXPECT_EQ(alarmKeys(), c.alarms);
    EXPECT_EQ(events.join(u','), c.events);
    EXPECT_EQ(t.app.weather.roofMotion(), c.motion);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoofWatchTest,
    ::testing::Values(
        WatchCase{"closing confirmed", 'A', 'C', "(X000)", false, true, 0, "", "roof",
                  Motion::Closed},
        WatchCase{"closing stuck: sent again, then alarmed", 'A', 'A', "(X000)", false, true, 1,
                  "roofNotClosed", "roofNotClosed", Motion::Error},
        WatchCase{"opening done", 'C', 'A', "(X001)", false, true, 0, "", "roof", Motion::Open},
        WatchCase{"opening never ends", 'C', 'C', "(X001)", false, true, 0, "", "roof",
                  Motion::Error},
        WatchCase{"left open in the rain: closed from here", 'A', 'A', nullptr, true, true, 2,
                  "roofOpenUnsafe", "unsafe,roofOpenUnsafe", Motion::Closing},
        WatchCase{"left open in the rain without backup close", 'A', 'A', nullptr, true, false, 0,
                  "roofOpenUnsafe", "unsafe,roofOpenUnsafe", Motion::Open},
        WatchCase{"opened past the limits: only said", 'a', 'a', nullptr, true, true, 0,
                  "roofOpenUnsafe", "unsafe,roofOpenUnsafe", Motion::Open}),
    [](const auto& info) { return caseName(info.param.name); });

// A roof opened past the limits is never closed behind the user: the alarm is said again every
// quarter of an hour while the weather stays unsafe, and ends when the roof is closed.
TEST_F(RoofWatchTest, ARoofOpenedPastTheLimitsIsRemindedEveryQuarterOfAnHour) {
    t.app.supervisor.setRules({0, 60, 30, true});
    for (int minute = 0; minute <= 31; ++minute) {
        message('a', true);
        t.clock.advanceMs(60000);
    }
    EXPECT_EQ(events.join(u','), "unsafe,roofOpenUnsafe,roofOpenUnsafe,roofOpenUnsafe");
    EXPECT_FALSE(t.app.queue.holds("(X000)"));
    message('C', true);
    EXPECT_EQ(alarmKeys(), "");
    EXPECT_EQ(events.mid(4).join(u','), "roof,roofOpenUnsafe");
}

}  // namespace
}  // namespace zaq::test
