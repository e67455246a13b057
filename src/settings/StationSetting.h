#pragma once

#include <QByteArray>
#include <optional>
#include <span>

#include "settings/ConfigFields.h"

namespace zaq {

struct CheckBox;
struct Edit;
struct SettingsForm;

// One setting the station keeps, declared once: the settings window's control and row, where
// zaq.cfg keeps it, the command that sends it ("(L080)"), the request that reads it back ("(l)")
// and the echo that confirms it ("(L080)" again). Sending, storing and reading echoes all read
// this one table.
struct StationSetting {
    // How the value travels in its command.
    enum class Send {
        Integer,   // "(L080)": digits, zero-padded
        Altitude,  // metres: "(M062)" in tens, or "(M00620)" once the station speaks five digits
        CheckBox,  // "(Z001)" ticked, "(Z000)" not
        Decimal,   // the value × scale
        Signed,    // the value × scale with its sign: "(F+03)", "(I-12)"
        FiveDigitGain,  // the value × scale in five digits: "(I00125)"
        Never,          // only read back
    };
    // How an echo's value is written into the field.
    enum class Shown {
        Nothing,
        Integer,
        TimesTen,
        Tenths,
        Hundredths,
        GeneralTenths,
        GeneralHundredths
    };
    // Where zaq.cfg keeps it.
    struct Stored {
        int offset;
        ConfigField::Kind kind;
        int width;
        ConfigField::Value value;
    };

    ConfigField::Save group;  // Limits or Calibration: the button that sends and stores it
    Edit SettingsForm::*edit;
    CheckBox SettingsForm::*box;
    const char* label;  // the window's row label; nullptr: not a row of the window
    const char* hint;
    char letter;  // of the command, its echo and, in lower case, its request
    Send send;
    int scale;  // 1, 10 or 100: the value × scale is what travels
    // The usable range of the scaled value; an integer limit above it is sent as its highest.
    int lowest;
    int highest;
    // Where "(l)" comes in its group's "Leer"; 0 when another row's request reads it too.
    int requestOrder;
    const char* echoFollowers;  // the characters an echo may have after the letter; nullptr: any
    Shown shortEcho;            // "(L080)"
    Shown longEcho;             // "(M00620)"
    const char* logName;        // logged after "Nuevo " when an echo answers a marked field
    std::optional<Stored> stored;

    // "(l)": the letter in lower case ("(\xF1)" for "(\xD1").
    QByteArray request() const;
};

// In the order each group sends them.
std::span<const StationSetting> stationSettings();

}  // namespace zaq
