/*
 * Builds the single table of configuration fields and moves each field's value between three
 * places: the file's byte image, the Configuration record and the settings form. The table lists
 * the station settings' stored fields first, then kOtherFields, and is built once on first use.
 * loadField copies image to Configuration, fillControl copies Configuration to form, storeValue
 * copies Configuration to image, and storeField copies form to image, also copying text into
 * Configuration for fields marked copiedAtOnce. Each of these dispatches, through visitValue, on
 * the C++ type of the member the field points at, and then on the field's kind.
 */
#include "settings/ConfigFields.h"

#include <array>
#include <type_traits>
#include <vector>

#include "formats/NumberFormat.h"
#include "forms/SettingsForm.h"
#include "settings/ConfigImage.h"
#include "settings/ConfigLayout.h"
#include "settings/StationSetting.h"
#include "state/Configuration.h"

namespace zaq {
namespace {

using namespace cfglayout;
using Kind = ConfigField::Kind;
using Save = ConfigField::Save;
using C = Configuration;
using F = SettingsForm;

// Fields with this control have no form entry, so fillControl and storeField pass over them;
// loadField and storeValue still move their values.
constexpr std::monostate kNoControl{};

// clang-format off
const std::array kOtherFields = {
    // Kept with the calibration, not sent: the station settings add theirs.
    ConfigField{kCloudLimitText, Kind::Integer, 3, 0, Save::Calibration, false, &C::cloudLimitText, kNoControl},
    ConfigField{kThermalK2, Kind::Integer, 4, 0, Save::Calibration, false, &C::thermalAnemometerK2, &F::EK2Anem_term},
    // The PC's own settings, in the order "Guardar Configuración" writes them.
    ConfigField{kMaster, Kind::Flag, 1, 0, Save::Pc, false, &C::master, &F::CBmaster},
    ConfigField{kPingInternet, Kind::Flag, 1, 0, Save::Pc, false, &C::pingInternet, &F::CBPingInternet},
    ConfigField{kAutoShutdown, Kind::Flag, 1, 0, Save::Pc, false, &C::autoShutdown, &F::CBAutoShutDawn},
    ConfigField{kReloadGraphs, Kind::Flag, 1, 0, Save::Pc, false, &C::reloadGraphs, &F::CBDatalogger},
    ConfigField{kSerialPort, Kind::Integer, 2, 0, Save::Pc, false, &C::serialPort, &F::EPuerto},
    ConfigField{kFiveSecondFile, Kind::Flag, 1, 0, Save::Pc, false, &C::fiveSecondFile, &F::CB5sg},
    ConfigField{kNetworkMode, Kind::Flag, 1, 0, Save::Pc, false, &C::networkMode, &F::CBDatosUDP},
    ConfigField{kAcousticAlarm, Kind::Flag, 1, 0, Save::Pc, false, &C::acousticAlarm, &F::CBAlarmaAcustica},
    ConfigField{kIpVideoCapture, Kind::Flag, 1, 0, Save::Pc, false, &C::ipVideoCapture, &F::CBCapturarIPcam},
    ConfigField{kIpVideoArchive, Kind::Flag, 1, 0, Save::Pc, false, &C::ipVideoArchive, &F::CBalmacenar},
    ConfigField{kCameraCapture, Kind::Flag, 1, 0, Save::Pc, false, &C::cameraCapture, &F::CBCapturarPI},
    ConfigField{kCameraArchive, Kind::Flag, 1, 0, Save::Pc, false, &C::cameraArchive, &F::CBalmacenarPI},
    ConfigField{kDataDirectory, Kind::ZeroTerminated, kDirectorySpaces, kDirectoryMax, Save::Pc, true, &C::dataDirectory, &F::EDirectorio},
    ConfigField{kGraphsDirectory, Kind::ZeroTerminated, kDirectorySpaces, kDirectoryMax, Save::Pc, true, &C::graphsDirectory, &F::Ejpg},
    ConfigField{kCapturesDirectory, Kind::ZeroTerminated, kDirectorySpaces, kDirectoryMax, Save::Pc, true, &C::capturesDirectory, &F::EFich5sg},
    ConfigField{kPingHost, Kind::ZeroTerminated, kHostSpaces, kPingHostMax, Save::Pc, true, &C::pingHost, &F::EPingInternet},
    ConfigField{kStationAddress, Kind::ZeroTerminated, kHostSpaces, kStationAddressMax, Save::Pc, true, &C::stationAddress, &F::EDirCOR},
    ConfigField{kStationPort, Kind::Text, kPortWidth, 0, Save::Pc, true, &C::stationPort, &F::EPuertoEth},
    ConfigField{kChartInterval, Kind::Integer, 2, 0, Save::Pc, false, &C::chartIntervalMinutes, &F::ETiempoJpg},
    ConfigField{kIpVideoInterval, Kind::Integer, 2, 0, Save::Pc, false, &C::ipVideoIntervalMinutes, &F::EtiempoTomasIPcam},
    ConfigField{kCameraInterval, Kind::Integer, 2, 0, Save::Pc, false, &C::cameraIntervalMinutes, &F::EtiempoTomasPI},
    ConfigField{kIpVideoAddress, Kind::ZeroTerminated, kHostSpaces, kCameraAddressMax, Save::Pc, false, &C::ipVideoAddress, &F::EdirIPcamara},
    ConfigField{kCameraUser, Kind::Text, kCredentialWidth, 0, Save::Pc, true, &C::cameraUser, &F::EUserPI},
    ConfigField{kCameraPassword, Kind::Text, kCredentialWidth, 0, Save::Pc, true, &C::cameraPassword, &F::EPassPI},
    ConfigField{kCameraAddress, Kind::ZeroTerminated, kHostSpaces, kCameraAddressMax, Save::Pc, true, &C::cameraAddress, &F::EdirCamaraPI},
    ConfigField{kCameraOutputFile, Kind::ZeroTerminated, kOutputFileSpaces, kOutputFileMax, Save::Pc, true, &C::cameraOutputFile, &F::EjpgPI},
    ConfigField{kStationName, Kind::Text, kStationNameWidth, 0, Save::Pc, true, &C::stationName, &F::Eident},
};
// clang-format on

// Calls visit with the value a field loads into, whichever record holds it.
template <typename Config, typename Visitor>
void visitValue(const ConfigField& field, Config& config, Visitor&& visit) {
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            // Members of ClosingLimits are reached through config.limits, every other member
            // directly on the Configuration. Config may be const, so the same helper serves both
            // readers and writers.
            if constexpr (std::is_same_v<Member, int ClosingLimits::*> ||
                          std::is_same_v<Member, float ClosingLimits::*>) {
                visit(config.limits.*member);
            } else {
                visit(config.*member);
            }
        },
        field.value);
}

double scaledValue(const ConfigImage& image, const ConfigField& f) {
    // For a scaled field, extent holds the scale: bytes whose decimal reading is 235 give 23.5 at
    // scale 10.
    return image.readScaled(f.offset, f.width, f.extent);
}

}  // namespace

// The station settings' fields first, then the rest.
std::span<const ConfigField> configFields() {
    // The static vector is built on the first call only, so the returned span stays valid for the
    // whole run and keeps the same order on every call.
    static const std::vector<ConfigField> fields = [] {
        std::vector<ConfigField> all;
        for (const StationSetting& setting : stationSettings()) {
            // Station settings without a stored part have no place in the image and are left out.
            if (const auto& stored = setting.stored) {
                // extent carries the scale only for Scaled fields; every other station field gets
                // 0.
                const int extent = stored->kind == Kind::Scaled ? setting.scale : 0;
                // A setting with a check box uses it as its control; otherwise its edit is used.
                const ConfigField::Control control = setting.box != nullptr
                                                         ? ConfigField::Control(setting.box)
                                                         : ConfigField::Control(setting.edit);
                // Fields taken from station settings always have copiedAtOnce false and take their
                // save group from the setting.
                all.push_back({stored->offset, stored->kind, stored->width, extent, setting.group,
                               false, stored->value, control});
            }
        }
        // kOtherFields follow in their array order.
        all.insert(all.end(), kOtherFields.begin(), kOtherFields.end());
        return all;
    }();
    return fields;
}

void loadField(const ConfigField& f, const ConfigImage& image, Configuration& config) {
    visitValue(f, config, [&](auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            value = image.readFlag(f.offset);
        } else if constexpr (std::is_same_v<T, int>) {
            // Kind Number reads a decimal number and the cast drops its fraction toward zero, so
            // 12.7 becomes 12; other integer kinds are read through readDecimal.
            value = f.kind == Kind::Number ? static_cast<int>(image.readNumber(f.offset, f.width))
                                           : image.readDecimal(f.offset, f.width);
        } else if constexpr (std::is_same_v<T, QString>) {
            // Zero-terminated text is read back up to extent characters, the same cut that
            // writeZeroTerminated applies; other text is read up to width.
            value = f.kind == Kind::ZeroTerminated ? image.readZeroTerminated(f.offset, f.extent)
                                                   : image.readText(f.offset, f.width);
        } else {
            // Any other member type is read as scaled and converted to that type.
            value = static_cast<T>(scaledValue(image, f));
        }
    });
}

void fillControl(const ConfigField& f, const Configuration& config, SettingsForm& form) {
    visitValue(f, config, [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        // A check box takes only a bool value; a check box on a field of any other type is left as
        // it is.
        if (const auto* box = std::get_if<CheckBox SettingsForm::*>(&f.control)) {
            if constexpr (std::is_same_v<T, bool>) {
                (form.**box).checked = value;
            }
            return;
        }
        const auto* edit = std::get_if<Edit SettingsForm::*>(&f.control);
        // A field with no control changes nothing on the form.
        if (edit == nullptr) {
            return;
        }
        QString& text = (form.**edit).text;
        if constexpr (std::is_same_v<T, QString>) {
            text = value;
        } else if constexpr (std::is_same_v<T, int>) {
            // Number fields are shown through formatNumber with no decimals; other integers are
            // shown as plain digits.
            text = f.kind == Kind::Number ? formatNumber(value, 4, 0) : QString::number(value);
        } else if constexpr (!std::is_same_v<T, bool>) {
            // Two decimals when extent is 100, otherwise one. A bool field with an edit leaves the
            // text unchanged.
            text = formatNumber(value, 4, f.extent == 100 ? 2 : 1);
        }
    });
}

void storeValue(const ConfigField& f, const Configuration& config, ConfigImage& image) {
    visitValue(f, config, [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            image.writeFlag(f.offset, value);
        } else if constexpr (std::is_same_v<T, int>) {
            // Integers are written as plain digits cut to the field width from the right: 12345 in
            // a width of 4 becomes "1234".
            image.writeText(f.offset, f.width, QString::number(value));
        } else if constexpr (std::is_same_v<T, QString>) {
            if (f.kind == Kind::ZeroTerminated) {
                // For zero-terminated text, width is the count of blank bytes and extent is the
                // longest text kept.
                image.writeZeroTerminated(f.offset, f.width, f.extent, value);
            } else {
                image.writeText(f.offset, f.width, value);
            }
        } else {
            // Remaining types are multiplied by extent, the scale, before being written.
            image.writeScaled(f.offset, f.width, value, f.extent);
        }
    });
}

void storeField(const ConfigField& f, const SettingsForm& form, ConfigImage& image,
                Configuration& config) {
    if (const auto* box = std::get_if<CheckBox SettingsForm::*>(&f.control)) {
        // The check box goes to the image as a flag without touching Configuration.
        image.writeFlag(f.offset, (form.**box).checked);
        return;
    }
    const auto* edit = std::get_if<Edit SettingsForm::*>(&f.control);
    if (edit == nullptr) {
        return;
    }
    const QString& text = (form.**edit).text;
    // The edit's text goes into the image as typed, not parsed, so numeric fields take the form's
    // own characters.
    if (f.kind == Kind::ZeroTerminated) {
        image.writeZeroTerminated(f.offset, f.width, f.extent, text);
    } else {
        image.writeText(f.offset, f.width, text);
    }
    // Only fields marked copiedAtOnce also change Configuration here, and only when the member is
    // a string. The copy is cut to what a later read of the image would return.
    if (f.copiedAtOnce) {
        visitValue(f, config, [&](auto& value) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, QString>) {
                value = text.left(f.kind == Kind::ZeroTerminated ? f.extent : f.width);
            }
        });
    }
}

}  // namespace zaq
