/*
 * Emulates the station's serial side. It encodes the WeatherModel's weather as StationReadings and
 * writes texts through output_. It keeps memory_ of five-minute blocks along with the day's
 * maximum and minimum, and answers PC commands gathered from the incoming bytes. start fills the
 * memory and announces the board. After that, sendLive, checkWatchdog, moveRoof and pumpDump act
 * on the time they are given. Every text goes out through send, which a silent period suppresses.
 * roof_, roofTarget_ and roofArrives_ are shared by the open, close and move paths, and
 * pendingDump_ holds back live messages until a dump is drained.
 */
#include "SimulatedStation.h"

#include <algorithm>
#include <cmath>

#include "MessageComposer.h"

namespace zaqsim {
namespace {

// In dew mode the heater letter becomes 'E' once temperature and dew point are closer than this.
constexpr double kDewMarginC = 2.0;

// Five-minute index into the day: 13:47 gives (780 + 47) / 5 = 165, and the range is 0 to 287.
int blockOf(const QTime& time) {
    return (time.hour() * 60 + time.minute()) / 5;
}

int tenths(double v) {
    // Rounded, not truncated: 21.36 gives 214.
    return static_cast<int>(std::lround(v * 10.0));
}

// Field by field, the larger (or smaller) of two readings.
template <typename Pick>
StationReading combine(StationReading a, const StationReading& b, Pick pick) {
    // Roof, heater, kind, block, direction and rain total are left as they are in a.
    a.supplyTenths = pick(a.supplyTenths, b.supplyTenths);
    a.rainSensorX10 = pick(a.rainSensorX10, b.rainSensorX10);
    a.cloudX10 = pick(a.cloudX10, b.cloudX10);
    a.pressureSeaX10 = pick(a.pressureSeaX10, b.pressureSeaX10);
    a.pressureAbsX10 = pick(a.pressureAbsX10, b.pressureAbsX10);
    a.rainTodayTenths = pick(a.rainTodayTenths, b.rainTodayTenths);
    a.daylight = pick(a.daylight, b.daylight);
    a.temperatureX10 = pick(a.temperatureX10, b.temperatureX10);
    a.humidityX10 = pick(a.humidityX10, b.humidityX10);
    a.dewPointX10 = pick(a.dewPointX10, b.dewPointX10);
    a.thermalWindX10 = pick(a.thermalWindX10, b.thermalWindX10);
    a.windMeanKmh = pick(a.windMeanKmh, b.windMeanKmh);
    a.windX10 = pick(a.windX10, b.windX10);
    // Sky brightness: compare the frequencies, exponent first.
    const long fa = a.skyMantissa * static_cast<long>(std::pow(10, a.skyExponent));
    const long fb = b.skyMantissa * static_cast<long>(std::pow(10, b.skyExponent));
    if (pick(fa, fb) == fb) {
        a.skyExponent = b.skyExponent;
        a.skyMantissa = b.skyMantissa;
    }
    return a;
}

}  // namespace

SimulatedStation::SimulatedStation(WeatherModel& model, Options options, Output output, Note note)
    : model_(model),
      options_(options),
      output_(std::move(output)),
      note_(std::move(note)),
      settings_(options.pcWaitSeconds, options.wmr968),
      rainTotalMm_(options.rainTotalMm) {}

char SimulatedStation::heaterLetter(const Weather& w) const {
    if (!thermometer_) {
        return 'p';
    }
    switch (heater_) {
        case HeaterMode::RelayOn:
            return 'e';
        case HeaterMode::RelayOff:
            return 'a';
        case HeaterMode::Dew:
            break;
    }
    return w.temperatureC - w.dewPointC < kDewMarginC ? 'E' : 'A';
}

StationReading SimulatedStation::encode(const Weather& w, const QDateTime& moment) const {
    StationReading r;
    r.roof = roof_;
    r.heater = heaterLetter(w);
    // The x10 fields hold tenths of the model's units.
    r.supplyTenths = tenths(w.supplyV);
    r.rainSensorX10 = tenths(w.rainSensorPct);
    r.cloudX10 = tenths(w.cloudPct);
    r.pressureSeaX10 = tenths(w.pressureSeaHpa);
    r.pressureAbsX10 = tenths(w.pressureAbsHpa);
    // The rain gauge comes from the station's own running total, not from the weather.
    r.rainTodayTenths = static_cast<int>(rainTodayTenths_);
    r.rainTotalMm = static_cast<int>(rainTotalMm_);
    r.daylight = static_cast<int>(std::lround(w.daylight));
    // At magnitude 0 this is 230e6 Hz, and each magnitude divides it by 2.5.
    const double hz = 230.0 * 1e6 * std::pow(2.5, -w.skyMagnitude);
    MessageComposer::encodeSkyFrequency(hz, r.skyExponent, r.skyMantissa);
    r.temperatureX10 = tenths(w.temperatureC);
    r.humidityX10 = tenths(w.humidityPct);
    r.dewPointX10 = tenths(w.dewPointC);
    r.thermalWindX10 = tenths(w.thermalWindKmh);
    r.windMeanKmh = static_cast<int>(std::lround(w.windMeanKmh));
    r.windX10 = tenths(w.windKmh);
    // A direction of 359.6 rounds to 360, which wraps to 0.
    r.directionDeg = static_cast<int>(std::lround(w.directionDeg)) % 360;
    r.kind = 'a';
    r.block = blockOf(moment.time());
    // Each field is clamped only after every field has been filled in.
    return MessageComposer::clamped(r);
}

StationReading SimulatedStation::readingAt(const QDateTime& moment) const {
    return encode(model_.at(moment), moment);
}

// The memory copy is marked 't'. The extremes take the reading as it came, and the first reading
// after a reset seeds both extremes.
void SimulatedStation::store(const StationReading& reading) {
    StationReading stored = reading;
    stored.kind = 't';
    memory_[static_cast<std::size_t>(reading.block)] = stored;
    if (!haveExtremes_) {
        dayMax_ = dayMin_ = reading;
        haveExtremes_ = true;
    }
    dayMax_ = combine(dayMax_, reading, [](auto x, auto y) { return std::max(x, y); });
    dayMin_ = combine(dayMin_, reading, [](auto x, auto y) { return std::min(x, y); });
}

void SimulatedStation::start(const QDateTime& now) {
    // The memory holds the last 24 hours: today's blocks up to now, yesterday's after it. The
    // history is the model's own weather, before any scenario step.
    const WeatherModel history = model_.withoutScenario();
    const int current = blockOf(now.time());
    const QDateTime midnight(now.date(), QTime(0, 0));
    for (int block = 0; block < kBlocks; ++block) {
        // At 10:02 the current block is 120, so block 121 is timed 10:05 yesterday.
        QDateTime at = midnight.addSecs(block * 300);
        if (block > current) {
            at = at.addDays(-1);
        }
        StationReading r = encode(history.at(at), at);
        r.rainTodayTenths = 0;
        r.block = block;
        if (block <= current) {
            // Only today's blocks go through store, so yesterday's readings never feed today's
            // extremes.
            store(r);
        } else {
            r.kind = 't';
            memory_[static_cast<std::size_t>(block)] = r;
        }
    }
    // The watchdog counts from start until the first "( )" arrives.
    lastPresence_ = now;
    lastRainUpdate_ = now;
    // The board's opening text. It too is lost if the station is already silent.
    send("(Placa v2)", now);
}

void SimulatedStation::advanceRain(const QDateTime& now, const Weather& w) {
    if (lastRainUpdate_.isValid() && lastRainUpdate_.date() != now.date()) {
        // A new rain day: today's gauge goes into the total, the extremes start again.
        rainTotalMm_ += std::floor(rainTodayTenths_ / 10.0);
        rainTodayTenths_ = 0;
        // The next store seeds the extremes again from scratch.
        haveExtremes_ = false;
    }
    // The first call adds no rain. After that, 6 mm/h over 10 minutes gives 6 × 0.1667 × 10 = 10
    // tenths.
    const double hours = lastRainUpdate_.isValid() ? lastRainUpdate_.msecsTo(now) / 3'600'000.0 : 0;
    rainTodayTenths_ += std::max(0.0, w.rainRateMmH * hours * 10.0);
    lastRainUpdate_ = now;
}

void SimulatedStation::sendLive(const QDateTime& now) {
    // The model is told about each live message before its weather is sampled.
    model_.nextMessage();
    const Weather w = model_.at(now);
    advanceRain(now, w);
    const StationReading reading = encode(w, now);
    // The reading is stored even when a dump then holds it back.
    store(reading);
    // A dump holds the line: its records must not be cut by a live message.
    if (!pendingDump_.isEmpty()) {
        return;
    }
    send(MessageComposer::dataMessage(reading), now);
    sendWmr968Records(reading, now);
    // The station closes by its own limits, naming the measurement in lower case.
    if (roof_ == 'A' && roofTarget_ == 'A') {
        if (const auto passed = settings_.passedLimit(reading)) {
            note_(QStringLiteral("limit passed: closing the roof"));
            closeRoof(now, *passed);
        }
    }
}

// Between the text messages, every other one: a record's capture window on the PC lasts just over
// a second, so each window holds one record group and the texts around it.
void SimulatedStation::sendWmr968Records(const StationReading& reading, const QDateTime& now) {
    // liveCount_ advances only when WMR968 records are on, so the records go with the 1st, 3rd,
    // 5th... live message. Each pair takes two consecutive record numbers.
    if (!settings_.wmr968() || liveCount_++ % 2 != 0) {
        return;
    }
    send(MessageComposer::wmr968Record(reading, recordCount_++), now);
    send(MessageComposer::wmr968Record(reading, recordCount_++), now);
}

void SimulatedStation::checkWatchdog(const QDateTime& now) {
    const bool open = roof_ == 'A' || roof_ == 'a';
    // Closes a roof open as 'A' or 'a' that is not already closing. With a 60 s wait, the last
    // presence must be 61 s old or more.
    if (open && roofTarget_ != 'C' && lastPresence_.secsTo(now) > settings_.pcWaitSeconds()) {
        note_(QStringLiteral("no presence for %1 s: closing the roof")
                  .arg(lastPresence_.secsTo(now)));
        closeRoof(now, "(Cerrado por PC)");
    }
}

void SimulatedStation::send(const QByteArray& text, const QDateTime& now) {
    // Output during a silent period is dropped, not queued, and this includes answers to commands.
    if (silentUntil_.isValid() && now < silentUntil_) {
        return;
    }
    output_(text);
}

void SimulatedStation::sendRaw(const QByteArray& bytes, const QDateTime& now) {
    send(bytes, now);
}

void SimulatedStation::receive(const QByteArray& bytes, const QDateTime& now) {
    // A command can arrive split across calls. Bytes outside parentheses are dropped, each '('
    // starts over, and more than 64 characters abandons the command.
    for (const char c : bytes) {
        if (c == '(') {
            inCommand_ = true;
            command_.clear();
        }
        if (!inCommand_) {
            continue;
        }
        command_ += c;
        if (c == ')') {
            inCommand_ = false;
            // As the station does, only "( )" counts as the PC's presence.
            if (command_ == "( )") {
                lastPresence_ = now;
            }
            handleCommand(command_, now);
        } else if (command_.size() > 64) {
            inCommand_ = false;
        }
    }
}

void SimulatedStation::openRoof(char letter, const QDateTime& now) {
    // The echo and the notice go out before the roof starts to move.
    send("(X001)", now);
    send("(Abrir Obs)", now);
    startRoof(letter, now);
}

void SimulatedStation::closeRoof(const QDateTime& now, const QByteArray& notice) {
    send(notice, now);
    startRoof('C', now);
}

void SimulatedStation::startRoof(char letter, const QDateTime& now) {
    // Even when stuck, the target and arrival time are still set, so the roof moves once it is
    // freed.
    if (roofStuck_) {
        note_(QStringLiteral("roof stuck: it does not move"));
    }
    roofTarget_ = letter;
    // With zero travel seconds, the moveRoof call below finishes the move at once.
    roofArrives_ = now.addSecs(options_.roofTravelSeconds);
    moveRoof(now);
}

void SimulatedStation::moveRoof(const QDateTime& now) {
    if (roofTarget_ != roof_ && !roofStuck_ && now >= roofArrives_) {
        roof_ = roofTarget_;
        note_(QStringLiteral("roof at the end of its travel: %1").arg(QLatin1Char(roof_)));
    }
}

QByteArray SimulatedStation::relayHours() const {
    return "(Son" + timerOn_ + ")(Sof" + timerOff_ + ")";
}

void SimulatedStation::handleCommand(const QByteArray& command, const QDateTime& now) {
    // Matches each command as an exact string. The fixed commands come first, so settings_.handle
    // only sees the others. When it has an empty answer, the command is handled silently; when it
    // has none at all, the command falls through to the checks that follow.
    if (command == "( )") {
        return;
    }
    if (command == "(y)") {
        send(MessageComposer::clockText(settings_.clock(now).time()), now);
    } else if (command == "(@01373)") {
        sendExtremes(now);
    } else if (command == "(@t0000)") {
        sendDump(now);
    } else if (command == "(X001)") {
        openRoof('A', now);
    } else if (command == "(X007)") {
        openRoof('a', now);
    } else if (command == "(X000)") {
        send("(X000)", now);
        closeRoof(now, "(Cerrar Obs)");
    } else if (command == "(S000)" || command == "(S004)" || command == "(S005)") {
        heater_ = command == "(S005)"   ? HeaterMode::RelayOn
                  : command == "(S004)" ? HeaterMode::RelayOff
                                        : HeaterMode::Dew;
        send(command, now);
    } else if (command == "(S008)" || command == "(S009)") {
        timerRunning_ = command == "(S009)";
        send(command, now);
    } else if (command == "(s)") {
        send(timerRunning_ ? "(S009)" : "(S008)", now);
        send(relayHours(), now);
    } else if (command.size() == 9 && command.startsWith("(So") &&
               (command[3] == 'n' || command[3] == 'f')) {
        (command[3] == 'n' ? timerOn_ : timerOff_) = command.mid(4, 4);
        send(command, now);
    } else if (const auto echoes = settings_.handle(command, now)) {
        if (!echoes->isEmpty()) {
            send(*echoes, now);
        }
    } else if (command == "(&057)") {
        lineSpeed_ = 57600;
        send("(57K6 bps)", now);
    } else if (command == "(&009)") {
        lineSpeed_ = 9600;
        send("(9K6 bps)", now);
    } else if (command == "(q)") {
        // Drops whatever is left of a dump. If none is pending, there is no reply.
        if (!pendingDump_.isEmpty()) {
            pendingDump_.clear();
            send("(End Dump)", now);
        }
    } else if (command.size() == 10 && (command.startsWith("(&M") || command.startsWith("(&m"))) {
        // "(&M010003)" asks for the maxima of day indexes 10 to 12.
        sendDailyExtremes(command[2], command.mid(3, 3).toInt(), command.mid(6, 3).toInt(), now);
    } else if (command.size() == 10 && command.startsWith("(&") && command.mid(2, 7).toInt() > 0) {
        // "(&1400005)" asks for five blocks starting at block 1400. The toInt() test needs the
        // seven characters to be digits that are not all zero.
        startDump(command.mid(2, 4).toInt(), command.mid(6, 3).toInt(), now);
    } else {
        note_(QStringLiteral("unknown command ignored: ") + QString::fromLatin1(command));
    }
}

// Each month takes 31 day indexes: 45 gives month 2, day 14. An index such as February 30 gives an
// invalid date, and a date after today moves back a year.
QDate SimulatedStation::datalogDay(int dayIndex, const QDate& today) const {
    const int month = (dayIndex - 1) / 31 + 1;
    const int day = (dayIndex - 1) % 31 + 1;
    const QDate date(today.year(), month, day);
    return date.isValid() && date > today ? QDate(today.year() - 1, month, day) : date;
}

std::vector<StationReading> SimulatedStation::datalogReadings(const QDate& day) const {
    const WeatherModel history = model_.withoutScenario();
    std::vector<StationReading> readings;
    // 144 readings, one every 10 minutes, taken from history without the scenario.
    for (int i = 0; i < 144; ++i) {
        const QDateTime at(day, QTime(0, 0).addSecs(i * 600));
        readings.push_back(encode(history.at(at), at));
    }
    return readings;
}

// One long line per day: the day's extremes in the data message's layout, then its date.
void SimulatedStation::sendDailyExtremes(char kind, int firstDay, int days, const QDateTime& now) {
    // Indexes past 372 are ignored, and so are invalid days, today and future days.
    for (int d = firstDay; d < firstDay + days && d <= 372; ++d) {
        const QDate day = datalogDay(d, now.date());
        if (!day.isValid() || day >= now.date()) {
            continue;
        }
        const auto readings = datalogReadings(day);
        StationReading pick = readings.front();
        for (const StationReading& r : readings) {
            pick = kind == 'M' ? combine(pick, r, [](auto x, auto y) { return std::max(x, y); })
                               : combine(pick, r, [](auto x, auto y) { return std::min(x, y); });
        }
        pick.kind = kind;
        pick.block = d;
        QByteArray line = MessageComposer::dataMessage(pick);
        // Removes the closing ')' so that the date can go before it.
        line.chop(1);
        send(line + " " + day.toString(QStringLiteral("dd/MM/yy")).toLatin1() + ")", now);
    }
}

// "Start Dump", then each block's header and its 22 records, then "End Dump", at the line's pace.
void SimulatedStation::startDump(int firstBlock, int blocks, const QDateTime& now) {
    QByteArray dump = "(Start Dump)";
    QDate loaded;
    std::vector<StationReading> readings;
    StationReading dayMax;
    StationReading dayMin;
    for (int block = firstBlock; block < firstBlock + blocks; ++block) {
        // Each day takes seven blocks of 22 records, 154 slots in all. Block 1409 gives b = 9,
        // which is day index 2, records 44 to 65.
        const int b = block - 1400;
        const QDate day = datalogDay(b / 7 + 1, now.date());
        // The day is reloaded only when it changes. An invalid day leaves loaded unchanged, so its
        // records are not held.
        if (day != loaded && day.isValid() && day <= now.date()) {
            loaded = day;
            readings = datalogReadings(day);
            dayMax = dayMin = readings.front();
            for (const StationReading& r : readings) {
                dayMax = combine(dayMax, r, [](auto x, auto y) { return std::max(x, y); });
                dayMin = combine(dayMin, r, [](auto x, auto y) { return std::min(x, y); });
            }
        }
        dump += "(" + QByteArray::number(block).rightJustified(5, '0') + ")";
        for (int i = 0; i < 22; ++i) {
            const int record = (b % 7) * 22 + i;
            // Today's memory holds the records up to now.
            const bool held =
                day.isValid() && day == loaded &&
                (day < now.date() ||
                 QDateTime(day, QTime(0, 0)).addSecs(std::min(record, 143) * 600) <= now);
            // Records 144 and 145 repeat the last reading of the day.
            const StationReading* r =
                !held           ? nullptr
                : record < 146  ? &readings[static_cast<std::size_t>(std::min(record, 143))]
                : record == 147 ? &dayMax
                : record == 148 ? &dayMin
                                : nullptr;
            dump += r != nullptr ? MessageComposer::datalogRecord(*r, i * 24, day.year())
                                 : MessageComposer::erasedDatalogRecord(i * 24);
        }
    }
    // The whole dump is built first and then drained in slices.
    pendingDump_ = dump + "(End Dump)";
    pumpDump(now);
}

void SimulatedStation::pumpDump(const QDateTime& now) {
    if (pendingDump_.isEmpty()) {
        return;
    }
    // Ten bits a character, a tenth of a second.
    const qsizetype n = lineSpeed_ / 100;
    send(pendingDump_.left(n), now);
    pendingDump_.remove(0, n);
}

void SimulatedStation::sendExtremes(const QDateTime& now) {
    if (!haveExtremes_) {
        // Without this there would be no extremes to send. It also writes the current block into
        // memory.
        store(readingAt(now));
    }
    StationReading max = dayMax_;
    StationReading min = dayMin_;
    max.kind = 'M';
    min.kind = 'm';
    // Both lines carry 1373, the number from the request "(@01373)".
    max.block = min.block = 1373;
    send(MessageComposer::dataMessage(max), now);
    send(MessageComposer::dataMessage(min), now);
}

void SimulatedStation::sendDump(const QDateTime& now) {
    QByteArray all;
    // Sends every block from 0 upward in one text, including yesterday's blocks, each one marked
    // 't'.
    for (const StationReading& block : memory_) {
        all += MessageComposer::dataMessage(block);
    }
    send(all, now);
}

}  // namespace zaqsim
