/*
 * Handles the graphs window's actions. They save the six charts as pictures, ask the station for a
 * 24-hour dump, choose the sky chart's scale, and switch two series on or off. Saving runs in two
 * passes. First every chart is rendered into a BMP in the working directory. Only when all six are
 * written does the second pass turn each BMP into a JPEG in the graphs directory and delete it.
 * The handlers change the chart model and form shared through p_, and none of them redraws the
 * charts itself.
 */
#include "graphs/GraphsActions.h"

#include <QFile>
#include <QImage>

#include "formats/DateTimeText.h"
#include "formats/Jpeg.h"
#include "forms/GraphsForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "graphs/ChartPictures.h"
#include "graphs/GraphStore.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/MasterPc.h"
#include "state/MessagesList.h"
#include "station/CommandQueue.h"

namespace zaq {
namespace {

// The fixed left and right axis ranges of the sky chart for one radio item, in magnitudes.
struct SkyRange {
    double leftMin, leftMax, rightMin, rightMax;
};

// The items of RGCielo, in their order: sky brightness on the left, limiting magnitude right.
constexpr SkyRange kSkyRanges[] = {
    {8, 22, 1, 7},
    {15, 18, 1, 4},
    {17, 20, 3, 6},
    {18, 22, 3, 7},
};

// The charts in the order they are saved, with the name of their files.
struct ChartFile {
    ChartModel::Position chart;
    const char* name;
};
// The order in which the files are written. A failed save or conversion stops there, so the charts
// before it are already on disk.
constexpr ChartFile kChartFiles[] = {
    {ChartModel::Wind, "_anemometro"},        {ChartModel::Temperature, "_temperatura"},
    {ChartModel::RainGauge, "_pluviometria"}, {ChartModel::RainCloudHumidity, "_lluvia_nubes"},
    {ChartModel::Pressure, "_barometro"},     {ChartModel::SkyBrightness, "_magnitudv"},
};

// Nothing is put between the parts, so the directory must end with its separator. For example,
// "g/" with "_barometro" and ".jpg" gives "g/_barometro.jpg".
QString chartFile(const QString& directory, const ChartFile& file, const char* extension) {
    return directory + QLatin1String(file.name) + QLatin1String(extension);
}

}  // namespace

void GraphsActions::Button1Click() {
    if (!saveBitmaps()) {
        return;
    }
    // The message names the JPEG pattern before the conversion has run, so it appears even if a
    // conversion then fails.
    p_.messages.addMessage(timeText(p_.clock.now()) + QStringLiteral("  Graficas guardadas como ") +
                           p_.config.graphsDirectory + QStringLiteral("_*.jpg"));
    convertBitmaps();
}

bool GraphsActions::saveBitmaps() {
    for (const ChartFile& file : kChartFiles) {
        const QString path = chartFile(p_.workingDirectory, file, ".bmp");
        const QImage image = p_.pictures.chartImage(p_.model, file.chart);
        // A null image from the renderer counts as a failed save, and the remaining charts are not
        // tried.
        if (image.isNull() || !image.save(path, "BMP")) {
            p_.prompter.reportError(QStringLiteral("No se puede guardar ") + path);
            return false;
        }
    }
    return true;
}

// Each bitmap becomes a JPEG in the graphs directory; a failure stops here and what was
// written stays.
void GraphsActions::convertBitmaps() {
    for (const ChartFile& file : kChartFiles) {
        const QString bitmap = chartFile(p_.workingDirectory, file, ".bmp");
        QImage image;
        if (!image.load(bitmap, "BMP")) {
            p_.prompter.reportError(QStringLiteral("No se puede leer ") + bitmap);
            return;
        }
        QString error;
        const QString jpeg = chartFile(p_.config.graphsDirectory, file, ".jpg");
        if (!writeJpegFile(jpeg, image, kDefaultJpegQuality, &error)) {
            p_.prompter.reportError(error);
            return;
        }
        // The bitmap is removed only after its JPEG is written. On a failure the bitmap stays for
        // a later retry.
        QFile::remove(bitmap);
    }
}

void GraphsActions::Button3Click() {
    // Asking for the dump commands the station, so the settings must allow commanding before the
    // user is asked anything.
    if (!commandingAllowed(p_.settings, p_.prompter)) {
        return;
    }
    if (!p_.prompter.ask(QStringLiteral("¿Desea recuperar datos de 24h de la estacion?"))) {
        return;
    }
    // The slots are restamped before the command is queued. The blocks that arrive later are then
    // placed against the current time.
    p_.store.requestDayDump(p_.queue);
}

void GraphsActions::RGCieloClick(int item) {
    // An item outside the list, or a click on the item already chosen, changes nothing. The item
    // index also selects the row of kSkyRanges, so the two lists must stay in the same order.
    if (item < 0 || item >= p_.form.RGCielo.items.size() || item == p_.form.RGCielo.itemIndex) {
        return;
    }
    p_.form.RGCielo.itemIndex = item;
    applySkyRange(item);
}

void GraphsActions::applySkyRange(int item) {
    // Only the fixed ranges are set. For example, item 1 gives the left axis 15 to 18 and the
    // right axis 1 to 4, and the chart shows them at its next draw.
    const SkyRange& range = kSkyRanges[item];
    Chart& chart = p_.model.charts[ChartModel::SkyBrightness];
    chart.left.minimum = range.leftMin;
    chart.left.maximum = range.leftMax;
    chart.right.minimum = range.rightMin;
    chart.right.maximum = range.rightMax;
}

void GraphsActions::Bv1minClick() {
    // Flips whether the one-minute mean wind series is shown; its points keep being fed either
    // way.
    p_.model.windMean().active = !p_.model.windMean().active;
}

void GraphsActions::BRSolarPrevistaClick() {
    p_.model.expectedRadiation().active = !p_.model.expectedRadiation().active;
}

}  // namespace zaq
