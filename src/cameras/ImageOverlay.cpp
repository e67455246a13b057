/*
 * Draws caption strips under camera JPEGs and publishes the stamped pictures. `appendTextStrip`
 * does the drawing and writing. `stampCameraImage` calls it twice in place, once per banner line,
 * built from the form labels, settings, configuration and clock. `publishCameraImage` stamps the
 * working file, copies it to the camera's fixed name and, on the interval minute, to a dated name
 * in the captures directory. The minute counter it is given is shared with the caller.
 */
#include "cameras/ImageOverlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "formats/DateTimeText.h"
#include "formats/Jpeg.h"
#include "formats/TextFile.h"
#include "forms/MainForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "records/Banner.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"

namespace zaq {
namespace {

// JPEG quality for every stamped output.
constexpr int kStampQuality = 90;
// By day the sky sensor reads 9 mag/arcsec² or less.
constexpr float kNightSky = 9.0f;

}  // namespace

ImageOverlay::Strip ImageOverlay::appendTextStrip(const QString& input, const QString& output,
                                                  const QString& text) {
    const JpegPicture picture = readJpegFile(input);
    if (!picture.ok()) {
        p_.messages.addMessage(input + QStringLiteral(" formato invalido."));
        return Strip::NotJpeg;
    }
    const QImage& source = picture.image;
    // The canvas is the source plus 22 rows, filled black and with the source drawn at the top.
    // For example, 640×480 becomes 640×502 with the text rectangle at y = 482, 5 pixels in from
    // the left and 20 high.
    QImage image(source.width(), source.height() + kStripHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, source);
    QFont font = QGuiApplication::font();
    // Pictures taller than 400 rows get 12-point text, smaller ones 8-point.
    font.setPointSize(source.height() > 400 ? 12 : 8);
    painter.setFont(font);
    painter.setPen(QColor(166, 202, 240));
    painter.drawText(QRect(5, image.height() - 20, image.width(), 20), Qt::AlignLeft | Qt::AlignTop,
                     text);
    painter.end();
    QString error;
    if (!writeJpegFile(output, image, kStampQuality, &error)) {
        p_.prompter.reportError(error);
        return Strip::NotWritten;
    }
    return Strip::Added;
}

ImageOverlay::Strip ImageOverlay::stampCameraImage(const QString& file) {
    const Strip first = appendTextStrip(file, file, bannerLine1());
    return first == Strip::Added ? appendTextStrip(file, file, bannerLine2()) : first;
}

QString ImageOverlay::bannerLine1() const {
    const int hours = p_.config.hoursFromUt;
    return p_.settings.Eident.text + QStringLiteral("  ") + timeText(p_.clock.now()) +
           (hours == 0 ? QStringLiteral(" UTC ")
                       : QStringLiteral(" UTC+") + QString::number(hours));
}

bool ImageOverlay::publishCameraImage(CameraKind kind, int number, int& minuteCounter) {
    const bool video = kind == CameraKind::IpVideo;
    const QString& dir = p_.config.graphsDirectory;
    const QString working =
        dir + (video ? QStringLiteral("IPcam.jpg") : QStringLiteral("picam.jpg"));
    // A missing single-board working file is reported as " ocupado " but returns true, so it does
    // not end the capture tick.
    if (!video && !QFile::exists(working)) {
        p_.messages.addMessage(QStringLiteral(" ocupado "));
        return true;
    }
    // A working file that is not a JPEG (an error page) is never published.
    switch (stampCameraImage(working)) {
        case Strip::NotJpeg:
            return true;
        case Strip::NotWritten:
            return false;
        case Strip::Added:
            break;
    }
    // A video channel is published under its own number, a single-board camera under the next one:
    // single-board camera 1 becomes IPcam2.jpg.
    const int published = video ? number : number + 1;
    QFile file(working);
    const QByteArray picture = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Copy failures are not reported: the next capture tries again.
    replaceFile(dir + QStringLiteral("IPcam") + QString::number(published) + QStringLiteral(".jpg"),
                picture);
    const bool archive =
        video ? p_.settings.CBalmacenar.checked : p_.settings.CBalmacenarPI.checked;
    const int interval = video ? p_.config.ipVideoIntervalMinutes : p_.config.cameraIntervalMinutes;
    // The dated copy is made only when the counter equals the interval exactly. The counter is
    // zeroed below for single-board cameras; the video walk zeroes its own.
    if (archive && minuteCounter == interval) {
        replaceFile(p_.config.capturesDirectory + datedCaptureName(published, p_.clock.now()),
                    picture);
    }
    // Also once past it: a minute missed must not end the dated copies for the rest of the run.
    if (!video && archive && minuteCounter >= interval) {
        minuteCounter = 0;
    }
    return true;
}

QString ImageOverlay::testCaptionLine() const {
    const MainForm& m = p_.main;
    const int hours = p_.config.hoursFromUt;
    const QString weather = m.PHumedad.text + QStringLiteral("%Hr ") + m.PVelViento.text +
                            QStringLiteral("Km/h") + m.PDirNSEO.text + u' ' + m.PBarometro.text +
                            QStringLiteral("mB");
    const QString start = p_.settings.Eident.text + u' ' + timeText(p_.clock.now());
    if (hours == 0) {
        return start + QStringLiteral(" UTC  ") + m.PTempAmbiente.text + QStringLiteral("ºC ") +
               weather;
    }
    return start + QStringLiteral(" UTC+") + QString::number(hours) + QStringLiteral("   ") +
           m.PTempAmbiente.text + QStringLiteral("ºC, ") + weather;
}

// The caption goes to a separate output file, so the test input stays unstamped and the button can
// be pressed again.
void ImageOverlay::TClick() {
    appendTextStrip(p_.programDirectory + QStringLiteral("ipcam.jpg"),
                    p_.programDirectory + QStringLiteral("ipcamtxt.jpg"), testCaptionLine());
    p_.banner.writeBanner(QStringLiteral("baner-b.jpg"));
}

QString ImageOverlay::bannerLine2() const {
    const MainForm& m = p_.main;
    const QString first = QStringLiteral("ZAQ: ") + m.PTempAmbiente.text + QStringLiteral("ºC, ") +
                          m.PHumedad.text + QStringLiteral("%H ") + m.PVelViento.text +
                          QStringLiteral("Km/h ") + m.LAnemometroMecMax.text +
                          QStringLiteral("max ") + m.PDirNSEO.text + u' ' + m.PBarometro.text +
                          QStringLiteral("mB ") + m.PPluviometro.text + QStringLiteral("mm ");
    // A sky magnitude of 9 or less means day, and the line ends with solar radiation and its
    // percentage. Darker skies end it with the sky magnitude and the word for the banner's sky
    // code.
    if (p_.readings.skyMagnitude <= kNightSky) {
        return first + m.PRadSol.text + QStringLiteral("W/m2 ") + m.LRadSolacuPorcent.text;
    }
    return first + QStringLiteral("MV") + m.PMagnitud.text + u' ' +
           Banner::skyWordOfCode(p_.banner.skyConditionCode());
}

QString ImageOverlay::datedCaptureName(int number, const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Each field is a plain integer argument, so none of the date or time parts is padded.
    return QStringLiteral("c%1_%2-%3-%4-%5-%6-%7.jpg")
        .arg(number)
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

}  // namespace zaq
