/*
 * Paints the weather banner: the template picture from the program directory gets the station
 * name, the time and five lines of readings, then replaces the banner in the graphs directory.
 * drawLines builds the text from the main form's fields and the graph store; its sky line also
 * sets skyWord_, which writeBanner turns into skyCode_, so drawing must come first.
 */
#include "records/Banner.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "formats/DateTimeText.h"
#include "formats/Jpeg.h"
#include "formats/TextFile.h"
#include "forms/MainForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "graphs/GraphStore.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ReadingLimit.h"

namespace zaq {
namespace {

constexpr int kBannerQuality = 90;
// The record three hours before the newest.
constexpr int kTendencyRecords = 180;
// Expected radiation at or above this counts as day in skyLine; below it the sky is judged by the
// cloud reading.
constexpr double kDayRadiation = 75;

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

// Text from its top-left corner, in the user-interface typeface; nothing but the letters painted.
void drawText(QPainter& painter, int x, int y, int points, bool bold, const QColor& colour,
              const QString& text) {
    QFont font = QGuiApplication::font();
    font.setPointSize(points);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    // The box is larger than any line drawn; only its top-left corner places the text.
    painter.drawText(QRect(x, y, 4000, 400), Qt::AlignLeft | Qt::AlignTop, text);
}

// The sky words and their sky-condition codes, read both ways.
struct SkyCode {
    const char* word;
    int code;
};
// Each word begins with a space because it is appended straight after other text.
constexpr SkyCode kSkyCodes[] = {
    {" Despejado", 12}, {" Nubes", 6}, {" Muy Nublado", 2}, {" Llueve", 3}};

int codeOf(const QString& word) {
    for (const SkyCode& s : kSkyCodes) {
        if (word == QLatin1String(s.word)) {
            return s.code;
        }
    }
    // A word not in the table gives 2, the code of " Muy Nublado".
    return 2;
}

}  // namespace

QString Banner::skyWordOfCode(int code) {
    for (const SkyCode& s : kSkyCodes) {
        if (code == s.code) {
            return QLatin1String(s.word);
        }
    }
    return QStringLiteral(" ¿?");
}

QString Banner::tendencySymbol(double t) {
    // Pressure change over the tendency span: below -2 gives "--", below -1 "-", up to 1 blank, up
    // to 2 "+", above "++"; e.g. -1.5 gives "-".
    if (t < -2) {
        return QStringLiteral("--");
    }
    if (t < -1) {
        return QStringLiteral("-");
    }
    if (t <= 1) {
        return QStringLiteral(" ");
    }
    return t <= 2 ? QStringLiteral("+") : QStringLiteral("++");
}

QString Banner::daySkyWord(double expected, double measured, double rain) {
    // Rain above 3 overrides the sky reading; a sensor value of 35, times 0.1 in skyLine, gives
    // 3.5 and " Llueve".
    if (rain > 3) {
        return QStringLiteral(" Llueve");
    }
    // The gap, truncated and without sign, is judged against shares of expected: with 800
    // expected, 700 measured gives 100, under 160, clear; 400 measured gives 400, under 480, "
    // Nubes".
    const double d = std::fabs(std::trunc(measured - expected));
    if (d < 0.2 * expected) {
        return QStringLiteral(" Despejado");
    }
    return d < 0.6 * expected ? QStringLiteral(" Nubes") : QStringLiteral(" Muy Nublado");
}

QString Banner::nightSkyWord(int cloudX10, int cloudLimit, double rain) {
    using L = ReadingLimit;
    if (rain > 3) {
        return QStringLiteral(" Llueve");
    }
    // Below the limit is clear, below the limit plus 20 cloudy, otherwise very cloudy, as
    // ReadingLimit compares the tenths.
    if (!L::atLeast(cloudX10, L::tenthsOfWhole(cloudLimit))) {
        return QStringLiteral(" Despejado");
    }
    return !L::atLeast(cloudX10, L::tenthsOfWhole(cloudLimit + 20))
               ? QStringLiteral(" Nubes")
               : QStringLiteral(" Muy Nublado");
}

bool Banner::writeBanner(const QString& templateName) {
    const QString templatePath = p_.programDirectory + templateName;
    // A missing template writes nothing and returns true; an invalid one only adds a message.
    if (!QFile::exists(templatePath)) {
        return true;
    }
    const JpegPicture picture = readJpegFile(templatePath);
    if (!picture.ok()) {
        p_.messages.addMessage(QStringLiteral(" baner-b.jpg formato invalido"));
        return true;
    }
    // RGB32 lets QPainter draw on it whatever the template's format.
    QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
    drawLines(image);
    // skyWord_ was just set by drawLines through skyLine, so the code matches this banner.
    skyCode_ = codeOf(skyWord_);
    const QString working = p_.config.graphsDirectory + QStringLiteral("jpg_baner.jpg");
    QString error;
    if (!writeJpegFile(working, image, kBannerQuality, &error)) {
        p_.prompter.reportError(error);
        return false;
    }
    // The published banner is replaced whole, so the upload never takes half a picture.
    QFile written(working);
    // If the working file cannot be reopened the published banner stays as it was; the working
    // file is removed either way.
    if (written.open(QIODevice::ReadOnly)) {
        replaceFile(p_.config.graphsDirectory + QStringLiteral("baner.jpg"), written.readAll());
    }
    written.close();
    QFile::remove(working);
    return true;
}

void Banner::drawLines(QImage& image) {
    const MainForm& m = p_.main;
    QPainter painter(&image);
    drawText(painter, 10, 2, 14, false, kBlue, u' ' + p_.settings.Eident.text);
    int y = 2 + 12 + 8;
    const auto& records = p_.store.records();
    const double t = records.back().pressureSeaLevel -
                     records[records.size() - 1 - kTendencyRecords].pressureSeaLevel;
    const QString time = timeText(p_.clock.now());
    // Without an offset from UT the shorter label is drawn further right and 2 lower.
    if (p_.config.hoursFromUt == 0) {
        drawText(painter, 20, y + 2, 8, true, kGreen, time + QStringLiteral(" UTC"));
    } else {
        drawText(painter, 15, y, 8, true, kGreen,
                 time + QStringLiteral(" UTC+") + QString::number(p_.config.hoursFromUt));
    }
    y = y + 10 + 8;
    // Five lines, each 14 below the last: temperature, humidity, wind, rain with pressure and its
    // tendency, then the sky.
    const QString lines[] = {
        m.PTempAmbiente.text + QStringLiteral("ºC  (") + m.LTemperaturaMax.text +
            QStringLiteral("  ") + m.LTemperaturaMin.text + u')',
        m.PHumedad.text + QStringLiteral("%Hr  (") + m.LHumedadMax.text + QStringLiteral("  ") +
            m.LHumedadMin.text + u')',
        m.PVelViento.text + QStringLiteral("Km/h  ") + m.PDirNSEO.text + QStringLiteral(" max.") +
            m.LAnemometroMecMax.text,
        m.PPluviometro.text + QStringLiteral("mm ") + m.PBarometro.text + QStringLiteral("mB ") +
            tendencySymbol(t),
        skyLine(),
    };
    for (const QString& line : lines) {
        drawText(painter, 10, y, 10, false, kGreen, line);
        y += 10 + 4;
    }
}

QString Banner::skyLine() {
    const GraphRecord& newest = p_.store.newest();
    const double rain = p_.readings.rainSensorX10 * 0.1;
    // Day or night follows expected radiation, not measured, so a dark cloudy noon is still judged
    // by day.
    if (newest.expectedRadiation >= kDayRadiation) {
        skyWord_ = daySkyWord(newest.expectedRadiation, newest.solarRadiation, rain);
        return u' ' + p_.main.PRadSol.text + QStringLiteral("w/m2 (") +
               p_.main.LRadSolacuPorcent.text + QStringLiteral("ac) ") + skyWord_;
    }
    skyWord_ = nightSkyWord(p_.readings.cloudX10, p_.config.limits.cloudPercent, rain);
    return QStringLiteral("Bri.Cielo ") + p_.main.PMagnitud.text + skyWord_;
}

}  // namespace zaq
