/*
 * Tests how the station's stored-block messages are turned into graph refills and redraws, and
 * into the reference minute and the listing of dump lines. RecordedStation wraps the application
 * with a recording graph feed whose calls and temperatures list each refill in order. sendBlock
 * builds each message from the example text, writing the block number into the temperature field
 * so the refills can be told apart. Separate tests parse a stored block's fields directly with
 * parseBlockMessage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/RecordingHooks.h"
#include "support/StationText.h"
#include "support/TestContext.h"
#include "support/TestWiring.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

class BlockRefillTest : public ::testing::Test {
  protected:
    // The recording feed is pointed at the application's block record, so its recorded
    // temperatures come from the parsed blocks.
    BlockRefillTest() { feed.record = &t.app.blockRecord; }

    // A stored block whose temperature field carries its number, so the refills can be told apart.
    void sendBlock(char kind, int block) {
        // For example ('t', 125) gives "t0125", and the temperature field at offset 45 gets
        // "+125"; block % 1000 keeps the number to three digits.
        QByteArray kindAndBlock =
            QByteArray(1, kind) + QByteArray::number(block).rightJustified(4, '0');
        QByteArray message =
            withField(exampleWithKind(kindAndBlock), 45,
                      "+" + QByteArray::number(block % 1000).rightJustified(3, '0'));
        station.feed(message);
    }

    TestContext t;
    RecordedStation<> station{t.app};
    RecordingGraphFeed& feed = station.graphs;
};

TEST_F(BlockRefillTest, MissingBlockOfADumpTakesTheValuesOfTheNextOne) {
    // Block 2 is missing, so refill 2 takes block 3's temperature and the restore is reported
    // once.
    sendBlock('t', 0);
    sendBlock('t', 1);
    sendBlock('t', 3);
    EXPECT_THAT(feed.calls, ElementsAre("refill 0", "refill 1", "refill 2", "refill 3"));
    EXPECT_THAT(feed.temperatures, ElementsAre(0, 1, 3, 3));
    EXPECT_THAT(t.lines(), ElementsAre("Restaurado Bloque 3"));
}

// Block 286 is lost: the last block, restored or not, is drawn.
TEST_F(BlockRefillTest, DumpRedrawsAfterEveryFiveBlocksAndAtTheDaysLastBlock) {
    // Blocks 0 to 287 are sent without 286. A redraw follows every fifth block after 0 and block
    // 287.
    for (int block = 0; block < 288; ++block) {
        if (block != 286) {
            sendBlock('t', block);
        }
    }
    std::vector<std::string> expected;
    for (int block = 0; block < 288; ++block) {
        expected.push_back("refill " + std::to_string(block));
        if ((block > 0 && block % 5 == 0) || block == 287) {
            expected.push_back("redraw");
        }
    }
    EXPECT_EQ(feed.calls, expected);
}

TEST_F(BlockRefillTest, BlockZeroOfADumpSetsTheReferenceMinute) {
    // 10:00:30 gives minute 600; the later clock at block 1 leaves it unchanged.
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(10, 0, 30)));
    sendBlock('t', 0);
    EXPECT_EQ(station.blockRefill.refMinuteOfDay(), 600);
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(11, 0)));
    sendBlock('t', 1);
    EXPECT_EQ(station.blockRefill.refMinuteOfDay(), 600);
}

TEST_F(BlockRefillTest, DumpLinesAreListedWithSupplyAndStartTimeWhenDataMessagesAreShown) {
    t.app.messagesForm.CBHistoriaMeteo.checked = true;
    const int shownBefore = t.app.messagesForm.window.raiseCount;
    // Block 125 × 5 minutes is 625 minutes, shown as 10h25, after the supply of 11.5.
    sendBlock('t', 125);
    sendBlock('t', 126);
    ASSERT_GE(t.lines().size(), 1);
    EXPECT_THAT(t.lines()[0].toStdString(), EndsWith("t0125)  11.5 10h25"));
    EXPECT_GT(t.app.messagesForm.window.raiseCount, shownBefore);
}

TEST_F(BlockRefillTest, DumpLineOfBlockOneEndsInZeroHoursFiveMinutes) {
    t.app.messagesForm.CBHistoriaMeteo.checked = true;
    sendBlock('t', 1);
    EXPECT_THAT(t.lines().front().toStdString(), EndsWith("t0001)  11.5 0h5"));
}

TEST_F(BlockRefillTest, SingleBlocksAreStoredAndRedrawnBelow289) {
    t.clock.set(QDateTime(QDate(2015, 3, 5), QTime(7, 15)));
    // Kind '0' blocks are stored one at a time: 288 is accepted but 289 is not. The reference
    // minute comes from the clock, 7 × 60 + 15 = 435, and nothing is listed.
    sendBlock('0', 288);
    sendBlock('0', 289);
    sendBlock('0', 5);
    EXPECT_THAT(feed.calls, ElementsAre("refill 288", "redraw", "refill 5", "redraw"));
    EXPECT_EQ(station.blockRefill.refMinuteOfDay(), 7 * 60 + 15);
    EXPECT_THAT(t.lines(), IsEmpty());
}

TEST(BlockRecordTest, ParsesTheStoredBlockFields) {
    BlockRecord record;
    parseBlockMessage(exampleWithKind("t0003").constData(), record);
    EXPECT_EQ(record.supplyTenthsV, 115);
    EXPECT_EQ(record.rainSensorX10, 80);
    EXPECT_EQ(record.pressureSeaX10, 10200);
    EXPECT_EQ(record.pressureAbsX10, 9408);
    EXPECT_EQ(record.rainTodayTenths, 1120);
    EXPECT_EQ(record.rainTotalMm, 245);
    EXPECT_EQ(record.daylight, 78);
    EXPECT_NEAR(record.skyMagnitude, 18.4964f, 1e-3);
    EXPECT_EQ(record.temperatureX10, 138);
    EXPECT_EQ(record.humidityX10, 112);
    EXPECT_EQ(record.dewPointX10, -128);
    EXPECT_EQ(record.windThermalKmh, 180);
    EXPECT_EQ(record.windMeanKmh, 234);
    EXPECT_EQ(record.windRawX10, 2131);
    EXPECT_EQ(record.windDirectionDeg, 180);
}

TEST(BlockRecordTest, HumidityIsNotCorrectedAndThermalWindIsTruncated) {
    BlockRecord record;
    // Humidity "012" stays 12 and thermal wind "-019" becomes -1; offset 39 gets a non-digit for
    // the sky reading.
    QByteArray message = withField(exampleWithKind("t0003"), 50, "012");
    message = withField(message, 59, "-019");
    message = withField(message, 39, "x");
    parseBlockMessage(message.constData(), record);
    EXPECT_EQ(record.humidityX10, 12);
    EXPECT_EQ(record.windThermalKmh, -1);
    // a non-digit exponent reads as 0: 1003 × 0.001 Hz
    EXPECT_NEAR(record.skyMagnitude, 21.0093f, 1e-3);
}

}  // namespace
}  // namespace zaq::test
