/*
 * Drives the settings window's "Niveles de Cierre" and "Calibración" groups from the station
 * setting table. It supplies row lists for the layout and hints for the controls, checks ranges,
 * stores values in the configuration image and file, and queues commands for the station. A field
 * marked yellow is one to send. The "Leer" buttons grey every field of a group and queue its
 * requests, and echoes later clear those colours. Saving limits checks, stores, writes, queues and
 * reloads; saving calibration checks and queues first, and stores only when something was queued.
 */
#include "settings/StationSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/UserNumber.h"
#include "formats/Windows1252.h"
#include "forms/MainForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "settings/ConfigFields.h"
#include "settings/ConfigFile.h"
#include "settings/ConfigImage.h"
#include "settings/ConfigLayout.h"
#include "settings/StationSetting.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/StationFlags.h"
#include "station/CommandQueue.h"
#include "station/FieldReader.h"
#include "station/Pinger.h"

namespace zaq {
namespace {

using F = SettingsForm;
using Send = StationSetting::Send;
using Group = ConfigField::Save;

// The settings of one group, in the order they are sent.
std::vector<const StationSetting*> group(Group which) {
    std::vector<const StationSetting*> rows;
    for (const StationSetting& setting : stationSettings()) {
        // Rows without a label are left out, so the 'E' row never appears here; the order is the
        // table's order.
        if (setting.group == which && setting.label != nullptr) {
            rows.push_back(&setting);
        }
    }
    return rows;
}

// "(l)" … in the order the group's "Leer" asks for them.
std::vector<QByteArray> requests(Group which) {
    std::vector<std::pair<int, QByteArray>> ordered;
    for (const StationSetting& setting : stationSettings()) {
        // Only requestOrder is checked, not the label, so the unlabelled 'E' row's request is
        // included; rows with order 0 are not.
        if (setting.group == which && setting.requestOrder > 0) {
            ordered.emplace_back(setting.requestOrder, setting.request());
        }
    }
    // Within each group the orders are distinct, so sorting follows them alone. The limits read
    // becomes "(l)", "(n)", "(i)", "(v)", "(o)", "(w)", "(t)", "(f)", "(c)".
    std::sort(ordered.begin(), ordered.end());
    std::vector<QByteArray> texts;
    for (auto& [order, text] : ordered) {
        texts.push_back(std::move(text));
    }
    return texts;
}

Control& fieldOf(SettingsForm& form, const StationSetting& setting) {
    // Every table row has exactly one of edit and box set; box wins the check.
    return setting.box != nullptr ? static_cast<Control&>(form.*setting.box)
                                  : static_cast<Control&>(form.*setting.edit);
}

bool isGrey(const Control& c) {
    // A grey field is one the last read has not yet answered; the limits checks and storing skip
    // it.
    return c.colour == colours::buttonFace;
}
bool isMarked(const Control& c) {
    return c.colour == colours::yellow;
}

// "(", the letter, the value in `digits` digits (zero-padded, a minus sign for negative values) and
// ")", cut to the command's fixed width.
QByteArray command(char letter, int value, int digits = 3) {
    // command('L', 80) gives "(L080)", and command('B', -5) pads to two digits and gives "(B-05)".
    // With digits 5, command('M', 620, 5) gives "(M00620)".
    const QByteArray number =
        QByteArray::number(std::abs(value)).rightJustified(value < 0 ? digits - 1 : digits, '0');
    const QByteArray text = QByteArray("(") + letter + (value < 0 ? "-" : "") + number + ")";
    // A value too long for its width is cut, closing parenthesis included: command('L', 1234)
    // builds "(L1234)", and cutting it to 6 bytes leaves "(L123)".
    return text.left(digits == 5 ? 8 : 6);
}

// A field's text read as a C-style integer: leading digits, 0 if none.
int integerValue(const QString& text) {
    const QByteArray bytes = encodeWindows1252(text);
    return readInteger(bytes.constData(), static_cast<int>(bytes.size()));
}

// Limit texts never fail: C-style conversions, 0 for anything else.
int limitValue(const StationSetting& row, const QString& text) {
    if (row.scale == 1) {
        // Scale-1 limits are only clamped from above, so rain "300" becomes 100; the lower bound
        // is checked in limitsInRange.
        return std::min(integerValue(text), row.highest);
    }
    QString pointed = text;
    const qsizetype comma = pointed.indexOf(u',');
    if (comma >= 0) {
        // Only the first comma becomes a point, so "2,5" reaches scaleLeadingDecimal as "2.5".
        pointed[comma] = u'.';
    }
    return scaleLeadingDecimal(pointed, row.scale);
}

// "0,0 a 29,9": a scaled range in the window's own number form.
QString rangeText(int low, int high, int scale) {
    // rangeText(0, 299, 10) gives "0,0 a 29,9", with one decimal for scale 10 and two for scale
    // 100.
    const int decimals = scale == 100 ? 2 : scale == 10 ? 1 : 0;
    const auto shown = [&](int v) {
        return QString::number(static_cast<double>(v) / scale, 'f', decimals).replace(u'.', u',');
    };
    return shown(low) + QStringLiteral(" a ") + shown(high);
}

// The lowest and highest scaled values a command carries in its fixed width: the altitude's
// widen once the station speaks five digits.
std::pair<int, int> usableRange(const StationSetting& row, bool fiveDigitAltitude) {
    // In five-digit mode the altitude accepts -9999 to 99999 metres instead of the table's -999 to
    // 9999.
    if (row.send == Send::Altitude && fiveDigitAltitude) {
        return {-9999, 99999};
    }
    return {row.lowest, row.highest};
}

}  // namespace

std::vector<StationSettings::Row> StationSettings::rowsOf(Group which) {
    std::vector<Row> rows;
    for (const StationSetting* r : group(which)) {
        rows.push_back({r->edit, r->box, QString::fromUtf8(r->label), QString::fromUtf8(r->hint)});
    }
    return rows;
}

std::vector<StationSettings::Row> StationSettings::limitRows() {
    return rowsOf(Group::Limits);
}

std::vector<StationSettings::Row> StationSettings::calibrationRows() {
    return rowsOf(Group::Calibration);
}

StationSettings::StationSettings(Deps deps) : p_(deps) {
    for (const StationSetting& setting : stationSettings()) {
        if (setting.label != nullptr) {
            fieldOf(p_.form, setting).hint = QString::fromUtf8(setting.hint);
        }
    }
}

void StationSettings::toggleMark(Control& field) {
    field.colour = field.colour == colours::window ? colours::yellow : colours::window;
}

bool StationSettings::refuse(const QString& row, const QString& range) {
    p_.prompter.warn(QStringLiteral("Valor fuera de rango en %1 admite de %2.").arg(row, range));
    return false;
}

void StationSettings::BGrabarClick() {
    // The question comes first and the range check second; when either fails, nothing is stored,
    // written or queued.
    if (!p_.prompter.ask(QStringLiteral("¿Confirma Guardar Niveles?")) || !limitsInRange()) {
        return;
    }
    storeLimits();
    p_.file.writeConfiguration();
    // When nothing is marked, the notice comes after the values have already been stored and the
    // file written. Its answer is ignored, and the file is reloaded either way.
    if (enqueueMarkedLimits() == 0) {
        p_.prompter.ask(QStringLiteral("Ningun parametro seleccionado"));
    }
    p_.file.loadConfiguration();
}

// Negative limits and decimals the station cannot read back are refused before anything is
// stored or sent; integers above their clamp are sent clamped.
bool StationSettings::limitsInRange() {
    for (const StationSetting* row : group(Group::Limits)) {
        const Edit& field = p_.form.*row->edit;
        if (isGrey(field)) {
            continue;
        }
        const int v = limitValue(*row, field.text);
        // Scale-1 values are already clamped, so only their lower bound can fail. Scaled rows
        // check both bounds: sky "35" becomes 350, which is above 299 and is refused.
        if (v < row->lowest || (row->scale > 1 && v > row->highest)) {
            return refuse(QString::fromUtf8(row->label),
                          rangeText(row->lowest, row->highest, row->scale));
        }
    }
    return true;
}

void StationSettings::storeLimits() {
    for (const StationSetting* row : group(Group::Limits)) {
        const Edit& field = p_.form.*row->edit;
        if (isGrey(field)) {
            continue;
        }
        // Every limits row in the table has a Stored entry, so this dereference holds for this
        // group.
        const StationSetting::Stored& stored = *row->stored;
        if (row->scale == 1) {
            // Integer limits are stored as the text typed, so rain "300" is stored as "300" while
            // it is sent as 100. Scaled limits are stored as their number.
            p_.image.writeText(stored.offset, stored.width, field.text);
        } else {
            p_.image.writeScaled(stored.offset, stored.width, limitValue(*row, field.text), 1);
        }
    }
    // The sky limit is written with its terminating zero.
    p_.image.writeChar(cfglayout::kLimitSky + 3, '\0');
}

int StationSettings::enqueueMarkedLimits() {
    int queued = 0;
    for (const StationSetting* row : group(Group::Limits)) {
        const Edit& field = p_.form.*row->edit;
        // Only yellow fields are sent; grey fields and fields in the window colour are skipped.
        if (isMarked(field)) {
            p_.queue.enqueueCommand(command(row->letter, limitValue(*row, field.text)));
            ++queued;
        }
    }
    return queued;
}

void StationSettings::BLeerClick() {
    for (const StationSetting* row : group(Group::Limits)) {
        (p_.form.*row->edit).colour = colours::buttonFace;
    }
    for (const QByteArray& request : requests(Group::Limits)) {
        p_.queue.enqueueCommand(request);
    }
}

void StationSettings::BAjuste_Meteo_FlashClick() {
    if (!p_.prompter.ask(QStringLiteral("¿Desea Guardar Constantes en la Estacion?")) ||
        !calibrationInRange()) {
        return;
    }
    // nullopt means a text failed to parse and the error was already reported. Commands queued for
    // earlier rows stay in the queue.
    const std::optional<int> queued = enqueueMarkedCalibration();
    if (!queued) {
        return;
    }
    // When nothing was queued, nothing is stored either.
    if (*queued == 0) {
        p_.prompter.ask(QStringLiteral("No hay parametros seleccionados"));
        return;
    }
    storeCalibration();
}

// Values the fixed-width commands cannot carry are refused before anything is queued; a text
// that is not a number is left to the sending, which reports it.
bool StationSettings::calibrationInRange() {
    for (const StationSetting* row : group(Group::Calibration)) {
        // Check boxes have no edit and are skipped, as are unmarked edits.
        if (row->edit == nullptr || !isMarked(p_.form.*row->edit)) {
            continue;
        }
        const QString& text = (p_.form.*row->edit).text;
        std::optional<int> v;
        // The integer reading never fails; the scaled parse may give nothing, and such a row
        // passes here and is reported when sent.
        if (row->send == Send::Integer || row->send == Send::Altitude) {
            v = integerValue(text);
        } else {
            v = parseUserScaled(text, row->scale);
        }
        // The altitude is checked in metres: without five digits, 6200 m is sent as 620 tens,
        // "(M620)".
        const auto [low, high] = usableRange(*row, p_.flags.altitudeFiveDigits);
        // A gain above 999 (above 9,99 at scale 100) is not refused; the sending resets it
        // instead.
        if (row->send == Send::FiveDigitGain && v && *v > 999) {
            continue;  // reset to 1.00 when sent
        }
        if (v && (*v < low || *v > high)) {
            return refuse(QString::fromUtf8(row->label), rangeText(low, high, row->scale));
        }
    }
    return true;
}

std::optional<int> StationSettings::enqueueMarkedCalibration() {
    int queued = 0;
    for (const StationSetting* row : group(Group::Calibration)) {
        if (row->box != nullptr) {
            const CheckBox& box = p_.form.*row->box;
            if (isMarked(box)) {
                // A marked box sends "(Z001)" when ticked and "(Z000)" when not.
                p_.queue.enqueueCommand(command(row->letter, box.checked ? 1 : 0));
                ++queued;
            }
            continue;
        }
        Edit& field = p_.form.*row->edit;
        if (!isMarked(field)) {
            continue;
        }
        if (row->send == Send::Integer || row->send == Send::Altitude) {
            const int v = integerValue(field.text);
            // Integer rows send the value as it is. Altitude sends the metres in five digits when
            // the station speaks them, otherwise the metres divided by ten in three.
            p_.queue.enqueueCommand(row->send == Send::Integer    ? command(row->letter, v)
                                    : p_.flags.altitudeFiveDigits ? command(row->letter, v, 5)
                                                                  : command(row->letter, v / 10));
            ++queued;
            continue;
        }
        const auto scaled = parseUserScaled(field.text, row->scale);
        if (!scaled) {
            // The loop stops at the first text that does not parse, so later marked rows are not
            // queued.
            p_.prompter.reportError(notANumberText(field.text));
            return std::nullopt;
        }
        const int v = *scaled;
        if (row->send == Send::FiveDigitGain) {
            if (v > 999) {
                // Only the text is reset; this row is neither queued nor counted.
                field.text = QStringLiteral("1.00");
                continue;
            }
            p_.queue.enqueueCommand(command(row->letter, v, 5));
        } else {
            QByteArray c = command(row->letter, v);
            // The signed form: a leading zero digit becomes "+".
            if (row->send == Send::Signed && c[2] == '0') {
                c[2] = '+';
            }
            p_.queue.enqueueCommand(c);
        }
        ++queued;
    }
    return queued;
}

// Every calibration value, marked or not, with the data directories as typed; the PC's copies
// take the new values at once.
void StationSettings::storeCalibration() {
    // Every scaled calibration text is parsed before anything is written, so a bad text leaves the
    // image untouched.
    std::vector<std::pair<const ConfigField*, int>> scaled;
    for (const ConfigField& f : configFields()) {
        const auto* edit = std::get_if<Edit F::*>(&f.control);
        if (f.save != ConfigField::Save::Calibration || f.kind != ConfigField::Kind::Scaled ||
            edit == nullptr) {
            continue;
        }
        const QString& text = (p_.form.**edit).text;
        const auto value = parseUserScaled(text, f.extent);
        if (!value) {
            p_.prompter.reportError(notANumberText(text));
            return;
        }
        scaled.emplace_back(&f, *value);
    }
    // The image begins with the text "cfg:" in a 5-wide field.
    p_.image.writeText(cfglayout::kPrefix, 5, QStringLiteral("cfg:"));
    for (const ConfigField& f : configFields()) {
        // The three data directories are stored with the calibration, whatever their group.
        const bool directory = f.offset == cfglayout::kDataDirectory ||
                               f.offset == cfglayout::kGraphsDirectory ||
                               f.offset == cfglayout::kCapturesDirectory;
        if ((f.save == ConfigField::Save::Calibration && f.kind != ConfigField::Kind::Scaled) ||
            directory) {
            storeField(f, p_.form, p_.image, p_.config);
        }
    }
    // Scaled values are written last, from the numbers parsed above.
    for (const auto& [f, value] : scaled) {
        p_.image.writeScaledValue(f->offset, f->width, value);
        if (f->offset == cfglayout::kSkyGain) {
            // The sky gain is written twice, to its own offset and to kSkyGainCopy.
            p_.image.writeScaledValue(cfglayout::kSkyGainCopy, f->width, value);
        }
    }
    // The cloud limit's text from the limits group is also stored here, whether it is marked or
    // not.
    p_.image.writeText(cfglayout::kCloudLimitText, 3, p_.form.ELimiteNubes.text);
    p_.file.writeConfiguration();
    // Reloading after the write refreshes the PC's copies with the new values.
    p_.file.loadConfiguration();
}

void StationSettings::BLeerOffsetsClick() {
    for (const StationSetting* row : group(Group::Calibration)) {
        // fieldOf covers check boxes too, so every calibration control turns grey until its echo
        // arrives.
        fieldOf(p_.form, *row).colour = colours::buttonFace;
    }
    for (const QByteArray& request : requests(Group::Calibration)) {
        p_.queue.enqueueCommand(request);
    }
}

void StationSettings::BrtcClick() {
    if (!p_.prompter.ask(QStringLiteral("¿Desea ajustar el reloj de la estacion con el del PC?"))) {
        return;
    }
    const QDateTime now = p_.clock.now();
    // Each part is two zero-padded digits, in the order day, month, year minus 2000, hour, minute,
    // second; a day of 5 becomes "05".
    const QString text = QStringLiteral("(Y%1%2%3%4%5%6)")
                             .arg(now.date().day(), 2, 10, QChar(u'0'))
                             .arg(now.date().month(), 2, 10, QChar(u'0'))
                             .arg(now.date().year() - 2000, 2, 10, QChar(u'0'))
                             .arg(now.time().hour(), 2, 10, QChar(u'0'))
                             .arg(now.time().minute(), 2, 10, QChar(u'0'))
                             .arg(now.time().second(), 2, 10, QChar(u'0'));
    p_.queue.enqueueCommand(text.toLatin1());
}

void StationSettings::BTestPingClick() {
    p_.main.LPing.text = QStringLiteral("---");
    // When repaintNow_ is set, it runs between showing "---" and the ping, which returns its
    // answer directly.
    if (repaintNow_) {
        repaintNow_();
    }
    const bool answered = p_.pinger.ping(p_.form.EPingInternet.text);
    p_.main.LPing.text = answered ? QStringLiteral("-OK-") : QStringLiteral("Fallo");
}

// The space bar toggles the box, so a key pressed on it may have changed the master setting.
void StationSettings::CBmasterKeyPress() {
    // Only a warning is shown; the master setting itself is not changed here.
    p_.prompter.warn(QStringLiteral("PC Master modificado desde teclado. Verifique su estado."));
}

}  // namespace zaq
