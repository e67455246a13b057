/*
 * Decodes one setting echo from the station, a 6- or 8-byte string such as "(L080)" or "(M00620)":
 * byte 1 is the letter, and the 3 or 5 bytes after it are the value. A short echo with 't' counts
 * a ping failure, and a short echo with one of several lower-case letters turns an alarm panel
 * yellow. Every other echo is matched against the station setting table by its length, its letter
 * and the byte after the letter. The value goes into the matching check box or edit and clears
 * that control's colour. When the field was yellow before the echo, a "Nuevo …" line is logged.
 */
#include "settings/SettingEchoes.h"

#include <cstring>

#include "formats/NumberFormat.h"
#include "formats/Windows1252.h"
#include "forms/MainForm.h"
#include "forms/SettingsForm.h"
#include "settings/StationSetting.h"
#include "state/ActivityLog.h"
#include "state/StationFlags.h"
#include "station/FieldReader.h"

namespace zaq {
namespace {

// The lengths count the parentheses: "(M00620)" has 8 bytes and "(L080)" has 6.
constexpr qsizetype kLongEchoLength = 8;
constexpr qsizetype kShortEchoLength = 6;
constexpr int kPingFailLimit = 3;

using Shown = StationSetting::Shown;

// Turns the raw echo number into the field's text by the row's Shown kind. For example, 62 under
// TimesTen becomes "620", and 80 under Tenths is formatted from 8.0.
QString valueText(Shown kind, int v) {
    switch (kind) {
        case Shown::Integer:
            return QString::number(v);
        case Shown::TimesTen:
            return QString::number(v * 10);
        case Shown::Tenths:
            return formatNumber(v * 0.1, 4, 1);
        case Shown::Hundredths:
            return formatNumber(v * 0.01, 5, 3);
        case Shown::GeneralTenths:
            return formatGeneral(v * 0.1);
        case Shown::GeneralHundredths:
            return formatGeneral(v * 0.01);
        case Shown::Nothing:
            break;
    }
    return {};
}

// Any length other than 8 uses the short form; applySettingEcho only ever passes 6 or 8.
Shown shownOf(const StationSetting& setting, qsizetype length) {
    return length == kLongEchoLength ? setting.longEcho : setting.shortEcho;
}

// The first row in table order that matches wins. Shared letters are told apart by echoFollowers:
// "(F120)" has '1' after the letter and so matches the limit row's "01", while "(F+03)" matches
// the offset's "+-". The follower '\0' is refused separately because strchr would find the
// string's terminator. A long "(I00125)" skips the two 'I' rows whose long form is Nothing and
// reaches the gain row.
const StationSetting* findSetting(qsizetype length, char letter, char follower) {
    for (const StationSetting& setting : stationSettings()) {
        const char* allowed = setting.echoFollowers;
        if (setting.letter == letter && shownOf(setting, length) != Shown::Nothing &&
            (allowed == nullptr || (follower != '\0' && std::strchr(allowed, follower)))) {
            return &setting;
        }
    }
    return nullptr;
}

}  // namespace

void SettingEchoes::applySettingEcho(const QByteArray& text) {
    if (text.size() != kLongEchoLength && text.size() != kShortEchoLength) {
        return;
    }
    const char letter = text[1];
    const int valueWidth = text.size() == kLongEchoLength ? 5 : 3;
    // Reads only the bytes between the letter and the closing parenthesis: "(L080)" gives the
    // three bytes "080".
    const int v = readInteger(text.constData() + 2, valueWidth);
    // 't' and the panel letters are handled only in 6-byte echoes; an 8-byte echo with those
    // letters goes on to the table lookup.
    if (text.size() == kShortEchoLength) {
        if (letter == 't') {
            countPingFailure();
            return;
        }
        if (applyAlarmPanel(letter)) {
            return;
        }
    }
    const StationSetting* setting = findSetting(text.size(), letter, text[2]);
    if (setting == nullptr) {
        return;
    }
    // Check-box rows take only the echo's number; the field colour is cleared inside
    // applyCheckBoxEcho.
    if (setting->box != nullptr) {
        applyCheckBoxEcho(settings_.*(setting->box), v);
        return;
    }
    Edit& field = settings_.*(setting->edit);
    // The altitude echoes look at the barometer offset's mark: the station PC has always
    // logged the new altitude only when that field was marked.
    const bool altitude = setting->send == StationSetting::Send::Altitude;
    // For an altitude echo, whether to log is decided by the mark on the barometer offset field,
    // not by the altitude field's own mark.
    const Edit& tested = altitude ? settings_.EOffset_Bar : field;
    // The mark has to be read before the colour is reset two lines below, or no echo would ever be
    // logged.
    const bool marked = tested.colour == colours::yellow;
    field.text = valueText(shownOf(*setting, text.size()), v);
    field.colour = colours::window;
    if (altitude) {
        // An 8-byte altitude echo switches the flag on and a 6-byte one switches it off; later
        // altitude commands and their range follow this flag.
        flags_.altitudeFiveDigits = text.size() == kLongEchoLength;
    }
    if (marked) {
        log_.appendActivityLog(QStringLiteral("Nuevo ") + QString::fromLatin1(setting->logName) +
                               decodeWindows1252(text));
    }
}

void SettingEchoes::applyCheckBoxEcho(CheckBox& box, int value) {
    // Any value other than 0 or 1 leaves the tick as it was, but the colour is still cleared.
    if (value == 1) {
        box.checked = true;
    } else if (value == 0) {
        box.checked = false;
    }
    box.colour = colours::window;
}

// The station closed the roof for this measurement: its panel turns yellow until clicked.
bool SettingEchoes::applyAlarmPanel(char letter) {
    // These letters are lower case, while the table's letters are upper case, so the lower-case
    // echoes here never reach findSetting.
    Panel* panel = nullptr;
    switch (letter) {
        case 'f':
            panel = &main_.PVFuente;
            break;
        case 'i':
            panel = &main_.PMagnitud;
            break;
        case 'l':
            panel = &main_.PLluvia;
            break;
        case 'n':
            panel = &main_.PNublados;
            break;
        case 'w':
            panel = &main_.PVelViento;
            break;
        case 'o':
            panel = &main_.PVelVientoMedia;
            break;
        case 'v':
            panel = &main_.PvelOmni;
            break;
        default:
            return false;
    }
    panel->colour = colours::yellow;
    return true;
}

void SettingEchoes::countPingFailure() {
    // The count stops at kPingFailLimit, so the label goes "Fal 1" to "Fal 3" and later 't' echoes
    // change nothing.
    if (flags_.pingFailCount >= kPingFailLimit) {
        return;
    }
    ++flags_.pingFailCount;
    main_.LPing.text = QStringLiteral("Fal ") + QString::number(flags_.pingFailCount);
}

}  // namespace zaq
