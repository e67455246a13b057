/*
 * Every tick either counts a minute or starts a run of picture work. A run starts when the
 * configured chart interval has been reached and the sums hold at least one sample. It is a chain
 * of twelve zero-delay timer steps. The first six save each chart of kCharts as a BMP, and the
 * next six convert each BMP to an intermediate JPEG. After the last step, publish copies each
 * intermediate over its published name and deletes the working files. step_ carries the position
 * in the chain between steps, and minutes_ counts ticks since the last finished run.
 */
#include "records/ChartImages.h"

#include <QFile>
#include <QImage>
#include <iterator>

#include "formats/Jpeg.h"
#include "formats/TextFile.h"
#include "forms/Prompter.h"
#include "graphs/ChartPictures.h"
#include "state/Configuration.h"
#include "state/ReadingSums.h"

namespace zaq {
namespace {

// JPEG quality passed to writeJpegFile for every intermediate picture.
constexpr int kChartQuality = 80;

// One chart's model position and its three file names, all relative to the graphs directory:
// working bitmap, intermediate JPEG, published JPEG.
struct ChartImage {
    ChartModel::Position chart;
    const char* bitmap;
    const char* intermediate;
    const char* published;
};

// In the order they are handled.
constexpr ChartImage kCharts[] = {
    {ChartModel::Wind, "anemometro.bmp", "Anem.jpg", "anemometro.jpg"},
    {ChartModel::Temperature, "temperatura.bmp", "temp.jpg", "temperatura.jpg"},
    {ChartModel::RainGauge, "pluviometria.bmp", "pluv.jpg", "pluviometria.jpg"},
    {ChartModel::RainCloudHumidity, "lluvia_nubes.bmp", "lluv.jpg", "lluvia_nubes.jpg"},
    {ChartModel::Pressure, "barometro.bmp", "baro.jpg", "barometro.jpg"},
    {ChartModel::SkyBrightness, "magnitudv.bmp", "mag.jpg", "magnitudv.jpg"},
};

}  // namespace

// A single-shot zero-interval timer runs each step from the event loop after the current event, so
// the twelve steps never run inside one call.
ChartImages::ChartImages(Deps deps) : p_(deps) {
    nextStep_.setSingleShot(true);
    nextStep_.setInterval(0);
    QObject::connect(&nextStep_, &QTimer::timeout, [this] { runStep(); });
}

// The counter moves when the tick's work is over: set to 0 and counted once the pictures are
// made, not counted when a save fails (that ends the tick), counted at once when none are due.
void ChartImages::writeChartImages() {
    // minutes_ is not counted on the tick that starts a run; it stays at or above the interval
    // until the run finishes.
    if (!drawing() && minutes_ >= p_.config.chartIntervalMinutes && p_.sums.sampleCount > 0) {
        step_ = 0;
        nextStep_.start();
        return;
    }
    ++minutes_;
}

void ChartImages::runStep() {
    // Steps 0 to 5 save kCharts[step]; steps 6 to 11 convert kCharts[step - 6], so step 8 converts
    // the rain-gauge chart.
    constexpr int kChartCount = static_cast<int>(std::size(kCharts));
    const int step = step_;
    const bool ok = step < kChartCount ? saveBitmap(step) : convertBitmap(step - kChartCount);
    if (!ok) {
        // A failed step ends the chain without touching minutes_, so the next tick passes the
        // check again and restarts from step 0.
        step_ = -1;
        return;
    }
    if (step + 1 < 2 * kChartCount) {
        step_ = step + 1;
        nextStep_.start();
        return;
    }
    step_ = -1;
    // Reset then counted, so minutes_ stands at 1 after a finished run.
    minutes_ = 0;
    publish();
    ++minutes_;
}

bool ChartImages::saveBitmap(int chart) {
    const ChartImage& c = kCharts[chart];
    const QString path = p_.config.graphsDirectory + QLatin1String(c.bitmap);
    const QImage image = p_.pictures.chartImage(p_.model, c.chart);
    // A null chart picture is reported the same way as a save that failed.
    if (image.isNull() || !image.save(path, "BMP")) {
        p_.prompter.reportError(QStringLiteral("No se puede guardar ") + path);
        return false;
    }
    return true;
}

bool ChartImages::convertBitmap(int chart) {
    const ChartImage& c = kCharts[chart];
    QImage image;
    QString error;
    const QString bitmap = p_.config.graphsDirectory + QLatin1String(c.bitmap);
    if (!image.load(bitmap, "BMP")) {
        p_.prompter.reportError(QStringLiteral("No se puede leer ") + bitmap);
        return false;
    }
    if (!writeJpegFile(p_.config.graphsDirectory + QLatin1String(c.intermediate), image,
                       kChartQuality, &error)) {
        p_.prompter.reportError(error);
        return false;
    }
    return true;
}

// Each published picture is replaced whole; the working files go.
void ChartImages::publish() {
    const QString& dir = p_.config.graphsDirectory;
    for (const ChartImage& c : kCharts) {
        QFile intermediate(dir + QLatin1String(c.intermediate));
        // When the intermediate cannot be opened the published picture keeps its old contents; the
        // working files are removed either way.
        if (intermediate.open(QIODevice::ReadOnly)) {
            replaceFile(dir + QLatin1String(c.published), intermediate.readAll());
        }
        intermediate.close();
        intermediate.remove();
        QFile::remove(dir + QLatin1String(c.bitmap));
    }
}

}  // namespace zaq
