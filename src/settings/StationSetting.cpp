/*
 * Holds the one table of station settings, in the order each group sends them, and exposes it as a
 * read-only span. Each row ties together the settings form control (an edit or a check box member
 * pointer), its label and hint, the command letter and how its value travels, the scale and range,
 * the position of its request in its group's read, its echo forms, its log name and, when zaq.cfg
 * keeps it, its offset, kind, width and configuration member. Rows without a label are not rows of
 * the window, but their requests and echoes are still used.
 */
#include "settings/StationSetting.h"

#include <array>

#include "forms/SettingsForm.h"
#include "settings/ConfigLayout.h"
#include "state/Configuration.h"

namespace zaq {
namespace {

using namespace cfglayout;
using S = StationSetting;
using Send = S::Send;
using Shown = S::Shown;
using Kind = ConfigField::Kind;
using C = Configuration;
using L = ClosingLimits;
using F = SettingsForm;
// Every row is tagged with one of these two groups. The limits buttons and the calibration buttons
// each filter the table by this tag, so a row's tag decides which button checks, stores and sends
// it.
constexpr auto kLimits = ConfigField::Save::Limits;
// Some letters are shared: 'F' by the supply limit and the supply offset, and 'I' by the sky
// limit, sky offset and sky gain. Their echoes are told apart by echoFollowers and echo length.
// The gain's requestOrder of 0 keeps a second "(i)" out of the calibration read, and the
// unlabelled 'E' row's order 8 still puts "(e)" into it.
constexpr auto kCalibration = ConfigField::Save::Calibration;

// clang-format off
const std::array kSettings = {
    // "Niveles de Cierre": an integer limit above its highest is sent as its highest.
    S{kLimits, &F::ELimiteLluvia, nullptr, "Lluvia %:", "Valor Max: 100", 'L', Send::Integer, 1, 0, 100, 1, nullptr, Shown::Integer, Shown::Nothing, "Limite Lluvia ", S::Stored{kLimitRain, Kind::Integer, 3, &L::rainPercent}},
    S{kLimits, &F::ELimiteNubes, nullptr, "Nubes % :", "Valor Max: 100", 'N', Send::Integer, 1, 0, 100, 2, nullptr, Shown::Integer, Shown::Nothing, "Limite Nubes ", S::Stored{kLimitCloud, Kind::Integer, 3, &L::cloudPercent}},
    S{kLimits, &F::ELimiteLuznoche, nullptr, "Magnitud Vis:", "Limite de brillo.", 'I', Send::Decimal, 10, 0, 299, 3, "012", Shown::Tenths, Shown::Nothing, "Limite Mag V ", S::Stored{kLimitSky, Kind::Scaled, 3, &L::skyMagnitude}},
    S{kLimits, &F::ELimiteKmh, nullptr, "Viento Km/h:", "Velocidad de Racha", 'W', Send::Integer, 1, 0, 250, 6, nullptr, Shown::Integer, Shown::Nothing, "Limite Km/h ", S::Stored{kLimitWind, Kind::Integer, 3, &L::windKmh}},
    S{kLimits, &F::ELimiteKmhMedia, nullptr, "Viento Media:", "Media en 10 min.", 'O', Send::Integer, 1, 0, 250, 5, nullptr, Shown::Integer, Shown::Nothing, "Limite Km/h Media ", S::Stored{kLimitMeanWind, Kind::Integer, 3, &L::meanWindKmh}},
    S{kLimits, &F::ELimiteKmhT, nullptr, "Viento T. Km/h:", "", 'V', Send::Integer, 1, 0, 250, 4, nullptr, Shown::Integer, Shown::Nothing, "Limite Km/h T ", S::Stored{kLimitThermalWind, Kind::Integer, 3, &L::thermalWindKmh}},
    S{kLimits, &F::ELimiteEspera, nullptr, "Espera PC sg:", "Tiempo sin recibir presencia del PC para cerrar. Valor max 255 sg.", 'T', Send::Integer, 1, 0, 255, 7, nullptr, Shown::Integer, Shown::Nothing, "Limite Espera pc ", S::Stored{kLimitPcWait, Kind::Integer, 3, &L::pcWaitSeconds}},
    S{kLimits, &F::ELimiteFuente, nullptr, "Fuente v:", "Valor minimo para cierre.", 'F', Send::Decimal, 10, 0, 199, 8, "01", Shown::GeneralTenths, Shown::Nothing, "Limite Fuente ", S::Stored{kLimitSupply, Kind::Scaled, 3, &L::supplyVolts}},
    S{kLimits, &F::ELimiteRocio, nullptr, "Rocio ºC:", "Tamb - Trocio", 'C', Send::Integer, 1, 0, 100, 9, nullptr, Shown::Integer, Shown::Nothing, "Limite Rocio ", S::Stored{kLimitDew, Kind::Integer, 3, &L::dewMarginC}},
    // "Calibración".
    S{kCalibration, &F::EKPluvio, nullptr, "K Pluvio:", "mililitros por cuenta, tip. 124.", 'P', Send::Integer, 1, -99, 999, 1, nullptr, Shown::Integer, Shown::Nothing, "K Pluvio ", S::Stored{kRainGaugeFactor, Kind::Integer, 3, &C::rainGaugeFactor}},
    S{kCalibration, &F::EOffset_Bar, nullptr, "Baro. of. mBar:", "Max 250", 'B', Send::Integer, 1, -99, 999, 2, nullptr, Shown::Integer, Shown::Nothing, "Offset Bar ", S::Stored{kBarometerOffset, Kind::Integer, 3, &C::barometerOffset}},
    S{kCalibration, &F::EAltura_Bar, nullptr, "Nivel mar, m:", "Altura en metros.", 'M', Send::Altitude, 1, -999, 9999, 3, nullptr, Shown::TimesTen, Shown::Integer, "Altura Bar ", S::Stored{kAltitude, Kind::Integer, 4, &C::altitudeM}},
    S{kCalibration, &F::EOffset_UV, nullptr, "Rad.Solar Of.:", "", 'U', Send::Integer, 1, -99, 999, 4, nullptr, Shown::Integer, Shown::Nothing, "Offset Luz Dia ", S::Stored{kSolarOffset, Kind::Number, 3, &C::solarOffset}},
    S{kCalibration, &F::EKAnem_mec, nullptr, "K. Ane. Mec:", "Medida brazo en mm. 36 con TX20.", 'A', Send::Integer, 1, -99, 999, 5, nullptr, Shown::Integer, Shown::Nothing, "K Anem. mec. ", S::Stored{kAnemometerArm, Kind::Integer, 3, &C::anemometerArmMm}},
    S{kCalibration, nullptr, &F::CBtx20, "TX20 :", "Para cambiar color pinchar TX20.", 'Z', Send::CheckBox, 1, 0, 1, 6, nullptr, Shown::Integer, Shown::Nothing, nullptr, S::Stored{kTx20, Kind::Flag, 1, &C::tx20}},
    S{kCalibration, nullptr, &F::CBoregon, "WR918", "Para cambiar color pinchar WR918.", '\xD1', Send::CheckBox, 1, 0, 1, 7, nullptr, Shown::Integer, Shown::Nothing, nullptr, S::Stored{kWmr968, Kind::Flag, 1, &C::wmr968Messages}},
    S{kCalibration, &F::EKAnem_1631, nullptr, "K Ane. Term:", "Max 250", 'G', Send::Integer, 1, -99, 999, 9, nullptr, Shown::Integer, Shown::Nothing, "K Anem T ", S::Stored{kThermalFactor, Kind::Integer, 4, &C::thermalAnemometerFactor}},
    S{kCalibration, &F::EGNubes, nullptr, "Nubes G:", "Ganancia.", 'R', Send::Decimal, 10, -99, 999, 12, nullptr, Shown::GeneralTenths, Shown::Nothing, "G Nubes ", S::Stored{kCloudGain, Kind::Scaled, 3, &C::cloudGain}},
    S{kCalibration, &F::EGLuzdia, nullptr, "Rad.Solar G.:", "Ganancia.", 'J', Send::Decimal, 100, -99, 999, 13, nullptr, Shown::GeneralHundredths, Shown::Nothing, "G Luz dia ", S::Stored{kDaylightGain, Kind::Scaled, 3, &C::daylightGain}},
    S{kCalibration, &F::EOfsetVcc, nullptr, "Fuente Of.:", "Decimas de voltio", 'F', Send::Signed, 10, -99, 99, 10, "+-", Shown::GeneralTenths, Shown::Nothing, "Offset Vcc ", std::nullopt},
    S{kCalibration, &F::EOfsetMagV, nullptr, "Mag. Vis. Of:", "Offset aplicado a la magnitu.", 'I', Send::Signed, 10, -99, 99, 11, "+-", Shown::Tenths, Shown::Nothing, "Offset Mag V ", S::Stored{kSkyOffset, Kind::Scaled, 3, &C::skyOffset}},
    S{kCalibration, &F::EGMagV, nullptr, "Mag. Vis. G:", "Ganancia aplicada en el uP a la frecuencia del sensor.", 'I', Send::FiveDigitGain, 100, -9999, 99999, 0, nullptr, Shown::Nothing, Shown::Hundredths, "cad G Mag V ", S::Stored{kSkyGain, Kind::Scaled, 3, &C::skyGain}},
    // Read back with the calibration, never sent.
    S{kCalibration, &F::EOffset_Ane1631, nullptr, nullptr, nullptr, 'E', Send::Never, 1, 0, 0, 8, nullptr, Shown::Integer, Shown::Nothing, "Offset Anem T ", std::nullopt},
};
// clang-format on

}  // namespace

// Setting bit 0x20 turns an ASCII upper-case letter into lower case, so 'L' (0x4C) becomes 'l'
// (0x6C) and the request is "(l)".
QByteArray StationSetting::request() const {
    return QByteArray("(") + static_cast<char>(letter | 0x20) + ")";
}

// The span points into the static array, so it stays valid for the whole run and keeps the table's
// order.
std::span<const StationSetting> stationSettings() {
    return kSettings;
}

}  // namespace zaq
