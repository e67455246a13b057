/*
 * Builds one status line from the panels' current texts, the trimmed roof text, the opening
 * verdict and the worst pump lateness.
 */
#include "core/HeadlessStatus.h"

#include "formats/DateTimeText.h"
#include "forms/MainForm.h"
#include "state/SafetyState.h"

namespace zaq {

QString headlessStatusLine(const QDateTime& now, const MainForm& m,
                           const std::vector<VerdictReason>& reasons,
                           const std::optional<QDateTime>& automaticAt,
                           qint64 worstPumpLatenessMs) {
    QString verdict = QStringLiteral("  Apertura permitida");
    if (automaticAt) {
        // Only the hour and minute are shown, not the date.
        verdict += QStringLiteral(", automática a las ") +
                   automaticAt->time().toString(QStringLiteral("HH:mm"));
    }
    // Any reason replaces the permitted text entirely, so the automatic time is then not shown.
    // Each reason is followed by ';' and chop removes the last one, so reasons A and B give "
    // Apertura no permitida: A; B".
    if (!reasons.empty()) {
        verdict = QStringLiteral("  Apertura no permitida:");
        for (const VerdictReason& reason : reasons) {
            verdict += u' ' + reason.text + u';';
        }
        verdict.chop(1);
    }
    return timeText(now) + QStringLiteral(" Temp ") + m.PTempAmbiente.text +
           QStringLiteral(" ºC  Hum ") + m.PHumedad.text + QStringLiteral(" %  Pres ") +
           m.PBarometro.text + QStringLiteral(" hPa  Viento ") + m.PVelViento.text +
           QStringLiteral(" km/h  Nubes ") + m.PNublados.text + QStringLiteral(" %  Cielo ") +
           m.PMagnitud.text + QStringLiteral(" mag  Fuente ") + m.PVFuente.text +
           QStringLiteral(" V  Techo: ") + m.PTecho.text.trimmed() + verdict +
           QStringLiteral("  Retraso max. %1 ms").arg(worstPumpLatenessMs);
}

}  // namespace zaq
