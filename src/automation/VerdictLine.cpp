#include "automation/VerdictLine.h"

#include <cmath>

#include "automation/WeatherService.h"
#include "base/CurrentReadings.h"
#include "base/MainForm.h"
#include "base/SafetyState.h"
#include "ui/DateTimeText.h"

namespace zaq {

void VerdictLine::refresh() {
    showVerdict();
    showLastMessage();
    const QString pending = weather_.pendingOrder();
    main_.LOrdenPendiente.text =
        pending.isEmpty() ? QString() : QStringLiteral("Orden pendiente: ") + pending;
}

// A silent station says since when, alone: its old readings are no reason any more.
void VerdictLine::showVerdict() {
    Label& line = main_.LVeredicto;
    const std::vector<VerdictReason> reasons = weather_.verdictReasons();
    line.fontColour = colours::window;
    if (weather_.safe() && reasons.empty()) {
        line.text = QStringLiteral("Apertura permitida");
        line.colour = colours::green;
        return;
    }
    line.colour = colours::red;
    QStringList texts;
    for (const VerdictReason& reason : reasons) {
        if (reason.kind == VerdictReason::Kind::StationSilent) {
            line.text = reason.text;
            return;
        }
        texts << reason.text;
    }
    line.text =
        QStringLiteral("Apertura NO permitida") +
        (texts.isEmpty() ? QString() : QStringLiteral(": ") + texts.join(QStringLiteral("; ")));
}

void VerdictLine::showLastMessage() {
    if (!weather_.readingsReceived()) {
        main_.LUltimoMensaje.text = QStringLiteral("Sin mensajes de la estacion");
        return;
    }
    const auto age = static_cast<qint64>(std::floor(weather_.secondsSinceReadings()));
    main_.LUltimoMensaje.text = QStringLiteral("Ultimo mensaje %1 (hace %2)")
                                    .arg(paddedLongTimeText(weather_.readings().readingsAt.time()),
                                         age < 120 ? QStringLiteral("%1 s").arg(age)
                                                   : QStringLiteral("%1 min").arg(age / 60));
}

}  // namespace zaq
