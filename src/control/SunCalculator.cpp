/*
 * Reads the site typed in the settings window on every call and passes it, with the local instant,
 * to sunPositionAt. Each position computed also rewrites the right ascension, declination,
 * sidereal time and hour angle labels. computeSunPosition and expectedClearSkyRadiation build on
 * sunPosition, and showSunAltitude keeps the last altitude for lastAltitude.
 */
#include "control/SunCalculator.h"

#include <cmath>

#include "formats/DayCount.h"
#include "formats/NumberFormat.h"
#include "formats/UserNumber.h"
#include "forms/MainForm.h"
#include "forms/MessagesForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "state/Clock.h"
#include "state/Configuration.h"

namespace zaq {
namespace {

// The first n characters of the shortest decimal text.
QString decimalText(double value, int n) {
    // This cuts and does not round: it keeps the first n characters, whatever they are.
    return formatGeneral(value).left(n);
}

}  // namespace

// A field that is not a number is reported once while it stays so: the graphs' refill asks for
// the sun hundreds of times in a row and would otherwise raise a box each time.
std::optional<Site> SunCalculator::readSite() {
    const SettingsForm& f = p_.settings;
    const auto fail = [this](const QString& text) {
        if (text != lastReported_) {
            lastReported_ = text;
            p_.prompter.reportError(notANumberText(text));
        }
        return std::nullopt;
    };
    // Every field is checked before any is used, and the first one that fails is the one reported.
    for (const Edit* field : {&f.ELatGrad, &f.ELatMin, &f.ELongHoras, &f.ELongMin}) {
        if (!parseUserDecimal(field->text)) {
            return fail(field->text);
        }
    }
    const auto hours = parseUserInteger(f.EHorasTU.text);
    if (!hours) {
        return fail(f.EHorasTU.text);
    }
    // Cleared on success, so the same bad text typed again after a good read is reported anew.
    lastReported_.clear();
    Site site{};
    // Degrees plus minutes over 60: 40 and 25 give 40.4167. The value is negated to −40.4167 when
    // the hemisphere field holds S or s.
    site.latitude = *parseUserDecimal(f.ELatGrad.text) + *parseUserDecimal(f.ELatMin.text) / 60.0;
    if (f.Ens.text == "S" || f.Ens.text == "s") {
        site.latitude = -site.latitude;
    }
    site.longitude =
        *parseUserDecimal(f.ELongHoras.text) + *parseUserDecimal(f.ELongMin.text) / 60.0;
    // Only an upper-case O or W makes the longitude negative; a lower-case letter leaves it
    // positive.
    if (f.Eeo.text == "O" || f.Eeo.text == "W") {
        site.longitude = -site.longitude;
    }
    site.hoursFromUt = *hours;
    return site;
}

double SunCalculator::daysSinceEpoch() const {
    // Qualified so that the free function of the same name, which this member hides, is the one
    // called rather than this method.
    return zaq::daysSinceEpoch(toDayCount(p_.clock.now()));
}

std::optional<SunPosition> SunCalculator::sunPosition(const QDateTime& local) {
    const auto site = readSite();
    if (!site) {
        return std::nullopt;
    }
    // The third argument is the days since the epoch for the clock's now, not for the instant
    // asked about.
    const SunPosition sun = sunPositionAt(toDayCount(local), *site, daysSinceEpoch());
    showLabels(sun);
    return sun;
}

std::optional<double> SunCalculator::computeSunPosition(const QDateTime& local) {
    const auto sun = sunPosition(local);
    if (!sun) {
        return std::nullopt;
    }
    return sun->altitude;
}

void SunCalculator::showLabels(const SunPosition& sun) {
    // Degrees to hours: 195.5° is 13.0333 h, shown as 13h followed by the remaining 2 minutes.
    const double hoursRa = sun.rightAscension / 15.0;
    const double wholeRa = std::trunc(hoursRa);
    p_.messages.LAR.text = QStringLiteral("AR :  ") +
                           QString::number(std::abs(static_cast<int>(wholeRa))) +
                           QStringLiteral("h ") + decimalText((hoursRa - wholeRa) * 60.0, 6);
    const double wholeDec = std::trunc(sun.declination);
    p_.messages.LDEC.text =
        QStringLiteral("DEC: ") + QString::number(std::abs(static_cast<int>(wholeDec))) +
        QStringLiteral("º ") + decimalText((sun.declination - wholeDec) * 60.0, 6);
    // The sidereal time as hours, minutes and seconds, in single precision.
    const float s = sun.siderealTime * (1.0f / 15.0f);
    // Each part is truncated: 187.5° is 12.5 h, giving 12:30:00.
    const int hh = static_cast<int>(s);
    const float m = (s - static_cast<float>(hh)) * 60.0f;
    const int mm = static_cast<int>(m);
    const int ss = static_cast<int>((m - static_cast<float>(mm)) * 60.0f);
    const double hoursH = sun.hourAngle / 15.0;
    const double wholeH = std::trunc(hoursH);
    p_.messages.LHS.text = QStringLiteral("HSL: ") +
                           QString::asprintf("%02i:%02i:%02i", hh, mm, ss) +
                           QStringLiteral("  AH: ") + QString::number(static_cast<int>(wholeH)) +
                           QStringLiteral("h ") + decimalText((hoursH - wholeH) * 60.0, 4);
}

std::optional<double> SunCalculator::expectedClearSkyRadiation(const QDateTime& local) {
    const auto h = computeSunPosition(local);
    if (!h) {
        return std::nullopt;
    }
    return clearSkyRadiation(*h, local.date().month(), local.date().dayOfYear(),
                             p_.config.altitudeM);
}

void SunCalculator::showSunAltitude() {
    const auto h = computeSunPosition(p_.clock.now());
    // Stored even when empty, so lastAltitude is cleared while the site is not a number; the label
    // then keeps its last text.
    lastAltitude_ = h;
    if (h) {
        p_.main.LAlturaSol.text = formatGeneral(*h).left(3) + QStringLiteral("º");
    }
}

}  // namespace zaq
