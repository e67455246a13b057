/*
 * Turns stored five-minute block messages into day records and hands them to the feed together
 * with a reference minute of the day from the PC clock. A single block is parsed and drawn at
 * once. A dump runs from block 0 upward: previousBlock_ detects a skipped block and
 * blocksSinceRedraw_ spaces the redraws. record_, previousBlock_ and blocksSinceRedraw_ carry over
 * from call to call.
 */
#include "station/BlockRefill.h"

#include "formats/Windows1252.h"
#include "state/Clock.h"
#include "state/MessagesList.h"
#include "station/BlockRecord.h"
#include "station/DataMessageLayout.h"
#include "station/StationHooks.h"

namespace zaq {
namespace {
constexpr int kFirstIgnoredSingleBlock = 289;
constexpr int kBlocksPerRedraw = 5;
}  // namespace

void BlockRefill::setReferenceMinute() {
    const QTime now = clock_.now().time();
    // For example, 10:25 gives 625.
    refMinuteOfDay_ = now.hour() * 60 + now.minute();
}

void BlockRefill::refillSingleBlock(const char* message) {
    const int block = readField(message, datafield::block);
    if (block >= kFirstIgnoredSingleBlock) {
        return;
    }
    parseBlockMessage(message, record_);
    setReferenceMinute();
    feed_.refillFromDayRecord(block, record_, refMinuteOfDay_);
    feed_.redrawGraphs();
}

// "…a0125)  11.5 10h25": the message, its supply and the block's start time.
void BlockRefill::listDumpLine(const char* message, int block) {
    messages_.showMessagesWindow();
    // The byte is in tenths of a volt: 115 gives 11.5.
    const double supply = byteAt(message, datafield::supply) * 0.1;
    // Block 125 starts at minute 625, shown as "10h25".
    const int minutes = block * 5;
    messages_.addMessage(decodeWindows1252(message, kDataMessageLength) +
                         QString::asprintf("  %03.1f %dh%d", supply, minutes / 60, minutes % 60));
}

void BlockRefill::refillDumpBlock(const char* message) {
    const int block = readField(message, datafield::block);
    if (messages_.showDataMessages()) {
        listDumpLine(message, block);
    }
    // The reference minute is taken only at block 0, so every block of one dump shares it.
    if (block == 0) {
        setReferenceMinute();
    }
    parseBlockMessage(message, record_);
    // Block 0 never counts as restored; 41 arriving after 39 fills block 40 with block 41's
    // values.
    const bool restored = block > 0 && block != previousBlock_ + 1;
    if (restored) {
        // The missing block takes the values of the one that follows it.
        messages_.addMessage(QStringLiteral("Restaurado Bloque ") + QString::number(block));
        feed_.refillFromDayRecord(block - 1, record_, refMinuteOfDay_);
    }
    feed_.refillFromDayRecord(block, record_, refMinuteOfDay_);
    // The day's last blocks are drawn at once, not at the next minute.
    if ((!restored && blocksSinceRedraw_ >= kBlocksPerRedraw) || block == kLastDayBlock) {
        feed_.redrawGraphs();
        blocksSinceRedraw_ = 0;
    }
    ++blocksSinceRedraw_;
    previousBlock_ = block;
}

}  // namespace zaq
