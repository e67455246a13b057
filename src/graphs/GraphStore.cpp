/*
 * Keeps the 24-hour store of one-minute GraphRecords. It stamps each slot's date and time, loads
 * and saves the store as the raw bytes of zaqgraf.hex, and refills it from the station's
 * five-minute day blocks. Slot 0 is the oldest minute and slot kRecords - 1 the newest.
 * requestDayDump restamps the slots before it queues the dump command, so the blocks that
 * refillFromDayRecord later writes land in slots whose stamped times match. initGraphStore
 * restamps and then loads the file, whose records bring their own times.
 */
#include "graphs/GraphStore.h"

#include <QFile>
#include <QTimeZone>
#include <cmath>
#include <cstring>

#include "formats/DayCount.h"
#include "formats/TextFile.h"
#include "state/Clock.h"
#include "state/MessagesList.h"
#include "station/BlockRecord.h"
#include "station/CommandQueue.h"
#include "station/StationCommands.h"

namespace zaq {
namespace {
// One minute as a fraction of a day, the unit of the day counts stored in each record.
constexpr double kMinute = 1.0 / 1440.0;
}  // namespace

float limitingMagnitude(double m) {
    return static_cast<float>(7.93 - 5.0 * std::log10(std::pow(10.0, 4.316 - 0.2 * m) + 1.0));
}

void GraphStore::restampTimes() {
    // Slot i is stamped one day before now plus i minutes, so the stamps rise by a minute from the
    // oldest slot to the newest.
    const double start = toDayCount(clock_.now().addDays(-1));
    for (int i = 0; i < kRecords; ++i) {
        const double at = start + i * kMinute;
        // The count is split into whole days and a fraction. For example, 45000.75 becomes date
        // 45000 and timeOfDay 0.75, which is 18:00.
        records_[static_cast<std::size_t>(i)].date = std::trunc(at);
        records_[static_cast<std::size_t>(i)].timeOfDay = at - std::trunc(at);
    }
}

void GraphStore::requestDayDump(CommandQueue& queue) {
    restampTimes();
    queue.enqueueCommand(commands::kDayBlocks);
}

void GraphStore::initGraphStore() {
    restampTimes();
    loadGraphFile();
}

// The file has no header: its size is the only check there is, and a store of the wrong size
// would fill the graphs with shifted values.
void GraphStore::loadGraphFile() {
    QFile file(path_);
    // A missing file is not an error: the store keeps what restampTimes left in it, and no message
    // is added.
    if (!file.exists()) {
        return;
    }
    // The size check comes before the raw copy, so a file of another size never overwrites the
    // records.
    if (file.size() != kFileSize || !file.open(QIODevice::ReadOnly)) {
        messages_.addMessage(
            QStringLiteral("Fichero zaqgraf.hex de tamaño incorrecto, no cargado."));
        return;
    }
    const QByteArray bytes = file.read(kFileSize);
    // A short read leaves the records as they were rather than filling part of them.
    if (bytes.size() == kFileSize) {
        std::memcpy(records_.data(), bytes.constData(), static_cast<std::size_t>(kFileSize));
    }
}

void GraphStore::saveGraphFile() const {
    // The records are written as their in-memory bytes, relying on GraphRecord's static_asserts
    // for the 104-byte little-endian layout. replaceFile takes care of the write.
    replaceFile(path_, QByteArray(reinterpret_cast<const char*>(records_.data()), kFileSize));
}

void GraphStore::refillFromDayRecord(int block, const BlockRecord& r, int refMinuteOfDay) {
    // Blocks are five minutes long and numbered from midnight, so only indexes 0 to kLastDayBlock
    // exist. Any other index adds a message and leaves the store unchanged.
    if (block < 0 || block > kLastDayBlock) {
        messages_.addMessage(QStringLiteral("Error, posicion fuera de ultimas 24h."));
        return;
    }
    // t is the block's first minute of the day. For example, block 24 starts at minute 120, which
    // is 02:00.
    const int t = block * 5;
    const int n = refMinuteOfDay;
    const QDate today = clock_.now().date();
    // A block later in the day than the reference minute is yesterday's.
    const bool yesterday = t > n;
    // The block's wall-clock time, held in UTC where every time of the day exists: on a
    // daylight-saving change day it must not move by an hour.
    const QDateTime instant(yesterday ? today.addDays(-1) : today,
                            QTime::fromMSecsSinceStartOfDay(t * 60'000), QTimeZone::utc());
    for (int k = 0; k < 5; ++k) {
        // For yesterday's block the slot is t - n + k. With n = 600 and block 200 (t = 1000),
        // slots 400 to 404 are filled. For today's block the slot is counted back from the newest.
        // With n = 600 and block 100 (t = 500), slots start 100 before the newest slot. The min
        // keeps the block that holds the reference minute from running past the newest slot.
        const int slot = std::min(kRecords - 1, yesterday ? t - n + k : kRecords - 1 - n + t + k);
        GraphRecord& g = records_[static_cast<std::size_t>(slot)];
        // All five minutes take the block's values and its start time's expected radiation. A
        // minute with no expected value gets 0.
        g.expectedRadiation = static_cast<float>(expected_(instant).value_or(0.0));
        g.temperature = static_cast<float>(r.temperatureX10 * 0.1);
        g.humidity = static_cast<float>(r.humidityX10 * 0.1);
        g.dewPoint = static_cast<float>(r.dewPointX10 * 0.1);
        g.cloudPercent = static_cast<float>(r.cloudX10 * 0.1);
        g.rainPercent = static_cast<float>(r.rainSensorX10 * 0.1);
        g.windMean = static_cast<float>(r.windRawX10 * 0.1);
        // A block holds no wind extremes, so the maximum repeats the raw wind and the minimum is
        // 0.
        g.windMax = static_cast<float>(r.windRawX10 * 0.1);
        g.windMin = 0;
        g.windMean10 = static_cast<float>(r.windMeanKmh);
        g.thermalWind = static_cast<float>(r.windThermalKmh);
        g.directionCopy = static_cast<float>(r.windDirectionDeg);
        g.windDirection = static_cast<float>(r.windDirectionDeg);
        g.rainGauge = static_cast<float>(r.rainTodayTenths * 0.1);
        g.pressureSeaLevel = static_cast<float>(r.pressureSeaX10 * 0.1);
        g.pressureStation = static_cast<float>(r.pressureAbsX10 * 0.1);
        g.solarRadiation = static_cast<float>(r.daylight);
        g.skyBrightness = r.skyMagnitude;
        g.limitingMagnitude = limitingMagnitude(r.skyMagnitude);
    }
}

}  // namespace zaq
