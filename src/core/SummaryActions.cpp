/*
 * Copies the main window's temperature, wind, rain and humidity texts, the banner's sky word and
 * the sky magnitude into the summary labels. Closing the summary shows the main window again.
 */
#include "core/SummaryActions.h"

#include "formats/NumberFormat.h"
#include "forms/MainForm.h"
#include "forms/SummaryForm.h"
#include "records/Banner.h"
#include "state/CurrentReadings.h"

namespace zaq {

void SummaryActions::Timer1Timer() {
    p_.summary.LTG.text = p_.main.PTempAmbiente.text;
    p_.summary.LAG.text = p_.main.PVelViento.text;
    p_.summary.LLG.text = p_.main.PPluviometro.text;
    p_.summary.LHG.text = p_.main.PHumedad.text;
    p_.summary.LCieloG.text = p_.banner.skyWord();
    // Four significant digits and two decimals: 18.456 shows "18,46".
    p_.summary.LBrilloG.text = formatNumber(p_.readings.skyMagnitude, 4, 2);
}

void SummaryActions::FormClose() {
    p_.summary.window.hide();
    p_.main.window.show();
}

}  // namespace zaq
