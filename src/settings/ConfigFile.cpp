/*
 * Loads the configuration from the file's byte image, and prepares an image of defaults when there
 * is no file. loadConfiguration reads the file into the shared ConfigImage, records notes about a
 * missing or short file, converts the image into the shared Configuration and then replaces any
 * directory setting that holds control characters. writeConfiguration writes the image as it
 * stands, so a change reaches the file only after it has been stored in the image.
 */
#include "settings/ConfigFile.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "formats/TextFile.h"
#include "settings/ConfigFields.h"
#include "settings/ConfigImage.h"
#include "settings/ConfigLayout.h"
#include "state/Configuration.h"

namespace zaq {

using namespace cfglayout;

void ConfigFile::loadConfiguration() {
    notes_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        notes_ << QStringLiteral("No hay fichero de configuracion ") + path_ +
                      QStringLiteral(
                          ": se usan los valores por defecto, y se escribira ahi al "
                          "guardar los ajustes.");
        // Defaults go into both the record and the in-memory image; no file is written until
        // writeConfiguration is called.
        config_ = Configuration{};
        writeDefaults();
        return;
    }
    // Room for every byte of the image to have been written as a CR LF pair.
    const int read = image_.loadFileBytes(file.read(2 * ConfigImage::kSize));
    // A short file is still read: image bytes past its end keep what the image held before.
    if (read < ConfigImage::kSize) {
        notes_ << QStringLiteral(
                      "%1 tiene %2 bytes de %3: se lee lo que contiene. zaq.cfg es un "
                      "fichero binario que escribe la ventana de configuracion; "
                      "zaq --setup lo crea preguntando.")
                      .arg(path_)
                      .arg(read)
                      .arg(ConfigImage::kSize);
    }
    readValues();
    // Runs after readValues so that it checks the values just loaded; only the Configuration
    // values change, not the image.
    refuseControlCharacters();
}

// A damaged file must not put control characters into the names of the files written.
void ConfigFile::refuseControlCharacters() {
    const std::pair<QString*, const char*> directories[] = {
        {&config_.dataDirectory, "Directorio de datos"},
        {&config_.graphsDirectory, "Directorio de graficos"},
        {&config_.capturesDirectory, "Directorio de capturas"},
    };
    for (const auto& [directory, setting] : directories) {
        const bool control = std::any_of(directory->cbegin(), directory->cend(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7F;
        });
        if (control) {
            *directory = QStringLiteral("./");
            notes_ << QStringLiteral(
                          "El ajuste \"%1\" de zaq.cfg tiene caracteres de control: "
                          "se usa el directorio del programa.")
                          .arg(QLatin1String(setting));
        }
    }
}

bool ConfigFile::writeConfiguration() const {
    return replaceFile(path_, image_.fileBytes(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Without a file the image holds the defaults too, so that a save of one group (the closing
// limits, say) does not write zeros for the others.
void ConfigFile::writeDefaults() {
    image_ = ConfigImage{};
    for (const ConfigField& field : configFields()) {
        storeValue(field, config_, image_);
    }
    // Any interval other than 1 is stored as '5', matching readValues, which reads any value but 1
    // as 5.
    image_.writeChar(kDataInterval, config_.dataIntervalMinutes == 1 ? '1' : '5');
    // Coordinates are stored unsigned with three decimals, and the sign goes to a letter: latitude
    // -40.5 is written as "40.500" with 'S'.
    image_.writeText(kLatitude, kCoordinateWidth,
                     QString::asprintf("%03.3f", std::fabs(config_.latitude)));
    image_.writeChar(kLatitudeHemisphere, config_.latitude < 0 ? 'S' : 'N');
    image_.writeText(kLongitude, kCoordinateWidth,
                     QString::asprintf("%03.3f", std::fabs(config_.longitude)));
    image_.writeChar(kLongitudeSide, config_.longitude < 0 ? 'O' : 'E');
    // Only the low byte of the hours from UT is kept, so -1 is stored as 0xFF, and readValues
    // turns it back into -1 through signed char.
    image_.writeChar(kHoursFromUt, static_cast<char>(config_.hoursFromUt & 0xFF));
}

// The table's fields, then those with a rule of their own.
void ConfigFile::readValues() {
    const ConfigImage& im = image_;
    Configuration& c = config_;
    for (const ConfigField& field : configFields()) {
        loadField(field, im, c);
    }
    // The four IP video channel flags sit in consecutive bytes starting at kIpVideoChannel1.
    for (int i = 0; i < 4; ++i) {
        c.ipVideoChannels[static_cast<std::size_t>(i)] = im.readFlag(kIpVideoChannel1 + i);
    }
    c.dataIntervalMinutes = im.readDecimal(kDataInterval, 1) == 1 ? 1 : 5;
    c.skyRangeIndex = im.charAt(kSkyRange) - '0';
    // A zero or negative chart interval falls back to 3.
    if (c.chartIntervalMinutes <= 0) {
        c.chartIntervalMinutes = 3;
    }
    c.latitude = im.readNumber(kLatitude, kCoordinateWidth);
    if (im.charAt(kLatitudeHemisphere) == 'S') {
        c.latitude = -c.latitude;
    }
    c.longitude = im.readNumber(kLongitude, kCoordinateWidth);
    const char side = im.charAt(kLongitudeSide);
    // West is accepted as either 'O' or 'W', while writeDefaults writes 'O'.
    if (side == 'O' || side == 'W') {
        c.longitude = -c.longitude;
    }
    c.hoursFromUt = static_cast<signed char>(im.charAt(kHoursFromUt));
}

}  // namespace zaq
