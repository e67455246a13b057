/*
 * Builds one comma-separated line in a fixed field order and replaces easyweather.txt with it on
 * each call. The fields are a running write counter, the timestamp twice, values from the newest
 * graph record and the live readings, and fixed zero fields. Every field, the last included, is
 * followed by ", ".
 */
#include "records/EasyWeatherFile.h"

#include "formats/DateTimeText.h"
#include "formats/DayCount.h"
#include "formats/NumberFormat.h"
#include "formats/TextFile.h"
#include "forms/MainForm.h"
#include "graphs/GraphStore.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"

namespace zaq {
namespace {
// Index 60 records before the newest slot, kRecords - 1.
constexpr int kHourAgo = GraphStore::kRecords - 1 - 60;
}

QString EasyWeatherFile::composeLine() {
    const CurrentReadings& r = s_.readings;
    const GraphRecord& g = s_.store.newest();
    const QDate day = fromDayCount(g.date).date();
    const QString stamp = QString::asprintf("%i-%i-%i ", day.year(), day.month(), day.day()) +
                          paddedLongTimeText(s_.clock.now().time());
    // Rain over that span is the difference of gauge totals: 12.4 now and 11.8 then give 0.6.
    const double lastHour = g.rainGauge - s_.store.records()[kHourAgo].rainGauge;
    QStringList f;
    // writes_ is raised before formatting, so the first line carries "0001"; past 9999 the field
    // grows wider.
    f << QString::asprintf("%04i", ++writes_) << stamp << stamp << QStringLiteral("5")
      << QString::asprintf("%i", truncated(g.cloudPercent))
      << QString::asprintf("%.1f", g.skyBrightness) << QString::asprintf("%i", r.humidityX10 / 10)
      << QString::asprintf("%.1f", r.temperatureX10 * 0.1)
      << QString::asprintf("%.1f", r.dewPointX10 * 0.1) << QString::asprintf("%.1f", g.dewPoint)
      << QString::asprintf("%.1f", g.pressureStation)
      << QString::asprintf("%.1f", g.pressureSeaLevel)
      << QString::asprintf("%.1f", g.windMean10 / 3.6)
      << QString::asprintf("%i", truncated(g.windMean10))
      << QString::asprintf("%.1f", g.windMax / 3.6) << QString::asprintf("%i", truncated(g.windMax))
      << QString::asprintf("%i", truncated(g.windDirection / 24)) << s_.main.PDirNSEO.text
      << QStringLiteral("0") << QString::asprintf("%.1f", r.rainTotalMm) << QStringLiteral("0.0")
      << QString::asprintf("%.1f", lastHour) << QString::asprintf("%.1f", g.rainGauge)
      << QStringLiteral("0") << QString::asprintf("%.1f", r.rainMonthMm)
      << QString::asprintf("%.1f", r.rainTotalMm);
    // Eight zero fields, then "000000", then sixteen "00 " joined into one field.
    for (int i = 0; i < 8; ++i) {
        f << QStringLiteral("0");
    }
    f << QStringLiteral("000000") << QStringLiteral("00 ").repeated(16);
    return f.join(QStringLiteral(", ")) + QStringLiteral(", ");
}

void EasyWeatherFile::writeEasyWeatherFile() {
    replaceTextFile(s_.config.dataDirectory + QStringLiteral("easyweather.txt"), composeLine());
}

}  // namespace zaq
