/*
 * Fills three labels of the main form from the weather service: the opening verdict with any
 * observatory alarms, the time and age of the last station message, and the roof order still
 * pending. verdictOf and lastMessageText only read the service and are static, so they can be used
 * without a form; refresh writes their results into the labels.
 */
#include "automation/VerdictLine.h"

#include <cmath>

#include "automation/WeatherService.h"
#include "formats/DateTimeText.h"
#include "forms/MainForm.h"
#include "state/CurrentReadings.h"
#include "state/SafetyState.h"

namespace zaq {

void VerdictLine::refresh() {
    showVerdict();
    main_.LUltimoMensaje.text = lastMessageText(weather_);
    // pendingOrder is not const: through roofMotion it may clear the order the service remembers
    // once the roof stands where it was sent.
    const QString pending = weather_.pendingOrder();
    main_.LOrdenPendiente.text =
        pending.isEmpty() ? QString() : QStringLiteral("Orden pendiente: ") + pending;
}

// The alarms follow the verdict, and turn the line red whatever it says.
void VerdictLine::showVerdict() {
    const Verdict verdict = verdictOf(weather_);
    QStringList alarms;
    for (const ObservatoryAlarm& alarm : weather_.alarms()) {
        alarms << WeatherService::alarmText(alarm);
    }
    Label& line = main_.LVeredicto;
    line.fontColour = colours::window;
    // The line is green only when opening is permitted and no alarm is active; the font is set
    // every time, whatever the colour.
    line.colour = verdict.permitted && alarms.isEmpty() ? colours::green : colours::red;
    line.text = verdict.text + (alarms.isEmpty() ? QString()
                                                 : QStringLiteral("  ALARMA: ") +
                                                       alarms.join(QStringLiteral("; ")));
}

// A silent station says since when, alone: its old readings are no reason any more.
VerdictLine::Verdict VerdictLine::verdictOf(const WeatherService& weather) {
    const std::vector<VerdictReason> reasons = weather.verdictReasons();
    // Permission needs both the service's safe flag and an empty reason list. When the supervisor
    // knows when it will be safe again, the time is added, as in "Apertura permitida, automática a
    // las 21:05".
    if (weather.safe() && reasons.empty()) {
        const std::optional<QDateTime> automatic = weather.safeAgainAt();
        return {true, QStringLiteral("Apertura permitida") +
                          (automatic ? QStringLiteral(", automática a las ") +
                                           automatic->time().toString(QStringLiteral("HH:mm"))
                                     : QString())};
    }
    QStringList texts;
    for (const VerdictReason& reason : reasons) {
        // A StationSilent reason returns at once, dropping every reason before and after it.
        if (reason.kind == VerdictReason::Kind::StationSilent) {
            return {false, reason.text};
        }
        texts << reason.text;
    }
    // Not safe with no reasons at all gives the bare "Apertura NO permitida".
    return {false, QStringLiteral("Apertura NO permitida") +
                       (texts.isEmpty() ? QString()
                                        : QStringLiteral(": ") + texts.join(QStringLiteral("; ")))};
}

QString VerdictLine::lastMessageText(const WeatherService& weather) {
    if (!weather.readingsReceived()) {
        return QStringLiteral("Sin mensajes de la estacion");
    }
    // The age is floored before it is formatted: 119.7 s shows as "119 s", while 185 s is at least
    // 120 and shows as "3 min" by integer division.
    const auto age = static_cast<qint64>(std::floor(weather.secondsSinceReadings()));
    return QStringLiteral("Ultimo mensaje %1 (hace %2)")
        .arg(paddedLongTimeText(weather.readings().readingsAt.time()),
             age < 120 ? QStringLiteral("%1 s").arg(age) : QStringLiteral("%1 min").arg(age / 60));
}

}  // namespace zaq
