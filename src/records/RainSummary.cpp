/*
 * Appends today's rain and the accumulated total as one line to pluviometria.txt in the graphs
 * directory. createWithHeader puts the title block and column rules in place before the line is
 * appended.
 */
#include "records/RainSummary.h"

#include "formats/DateTimeText.h"
#include "formats/NumberFormat.h"
#include "formats/TextFile.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"

namespace zaq {

void RainSummary::writeRainSummary() {
    const QString name = s_.config.graphsDirectory + QStringLiteral("pluviometria.txt");
    createWithHeader(name, QStringLiteral("RESUMEN DE DATOS PLUVIOMETRICOS \n"
                                          "Datos completos si el PC permanece encendido 24h. \n"
                                          "Caso contrario, consultar historico a la estacion. \n") +
                               QString(51, u'-') +
                               QStringLiteral("\nFecha       l/m2    Acumulados\n") +
                               QString(36, u'-') + u'\n');
    // Today's rain is held in tenths of a millimetre. For example, 25 tenths gives 2.5, printed
    // "2.5", and the accumulated column prints truncated(2.5 + rainTotalMm) with "%d".
    const double day = s_.readings.rainTodayTenths * 0.1;
    appendText(name, shortDateText(s_.clock.now().date()) +
                         QString::asprintf("\t%0.1f\t\t%d\n", day,
                                           truncated(day + s_.readings.rainTotalMm)));
}

}  // namespace zaq
