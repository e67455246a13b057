#include "history/HistoryCatchUp.h"

#include "formats/DateTimeText.h"
#include "history/NightStats.h"
#include "settings/Datalogger.h"
#include "state/Clock.h"
#include "state/MasterPc.h"
#include "state/MessagesList.h"
#include "station/CommandQueue.h"

namespace zaq {

MinuteRow tenMinuteRow(const DataLogDecoder::Record& r) {
    using V = MinuteValue;
    MinuteRow row;
    row.t = utcSeconds(r.date, r.time);
    row.span = 600;
    row[V::Temperature] = r.temperature * 0.1;
    row[V::Humidity] = r.humidity;
    row[V::DewPoint] = r.dewPoint * 0.1;
    row[V::Cloud] = r.cloud;
    row[V::RainSensor] = r.rainSensor;
    row[V::WindMean] = r.wind * 0.1;
    row[V::WindMean10] = r.meanWind;
    row[V::WindDirection] = r.direction * 10;
    row[V::RainDay] = r.rainDay * 0.01;
    row[V::RainTotal] = r.rainTotal * 0.1;
    row[V::PressureSea] = r.pressure * 0.1;
    row[V::SolarRadiation] = r.light;
    row[V::SkyBrightness] = DataLogDecoder::skyMagnitude(r);
    row[V::Supply] = r.supply * 0.1;
    return row;
}

void HistoryCatchUp::start(std::optional<qint64> newest, const QDateTime& started) {
    if (!newest || started.toSecsSinceEpoch() - *newest <= kGapMinutes * 60) {
        return;
    }
    const QDateTime last = QDateTime::fromSecsSinceEpoch(*newest);
    const QString gap = QStringLiteral("Historico: faltan datos desde %1").arg(timeText(last));
    if (!isMasterPc(p_.settings)) {
        p_.messages.addMessage(gap + QStringLiteral("; solo el PC master los pide al datalogger"));
        return;
    }
    const QDate today = started.date();
    // The station's addressing of the previous year is not known: this year's days only.
    QDate first = std::max({last.date(), today.addDays(1 - kMostDays), QDate(today.year(), 1, 1)});
    const int days = static_cast<int>(first.daysTo(today)) + 1;
    from_ = *newest;
    until_ = started.toSecsSinceEpoch();
    p_.messages.addMessage(
        gap + QStringLiteral("; se piden al datalogger (%1 dias de datos 10m)").arg(days));
    p_.queue.enqueueCommand(tenMinuteRequest(first, days));
}

std::vector<MinuteRow> HistoryCatchUp::rowsOf(const std::vector<DataLogDecoder::Record>& day,
                                              const std::optional<Site>& site) {
    std::vector<MinuteRow> rows;
    for (const DataLogDecoder::Record& r : day) {
        MinuteRow row = tenMinuteRow(r);
        if (row.t > from_ && row.t < until_) {
            if (site) {
                row[MinuteValue::SunAltitude] = sunAltitudeAt(localTime(row.t), *site);
            }
            rows.push_back(row);
        }
    }
    if (!rows.empty()) {
        archived_ += static_cast<int>(rows.size());
        p_.messages.addMessage(
            QStringLiteral("Historico: %1 registros de 10 minutos del datalogger (%2 en total)")
                .arg(rows.size())
                .arg(archived_));
    }
    return rows;
}

}  // namespace zaq
