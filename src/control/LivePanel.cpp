/*
 * Copies the current readings onto the main window's panels and handles clicks that acknowledge
 * their alarms. refreshLivePanel redraws the heater, roof, climate, rain, wind, sky and supply
 * panels in turn. The two pressure panels are written only through their own methods. Readings
 * kept in tenths are multiplied by 0.1 before formatting. The click handlers share acknowledge,
 * which greys the clicked panel and clears the closing alarm flag.
 */
#include "control/LivePanel.h"

#include "formats/NumberFormat.h"
#include "forms/MainForm.h"
#include "state/CurrentReadings.h"
#include "state/SafetyState.h"
#include "state/StationFlags.h"

namespace zaq {

void LivePanel::refreshLivePanel() {
    showHeater();
    showRoof();
    showClimate();
    showRain();
    showWind();
    showSkyAndSupply();
}

// Upper case: the dew-controlled heater; lower case: the plain relay.
void LivePanel::showHeater() {
    Panel& p = main_.PCalentar;
    // Any other letter leaves the panel's text and colour as they were.
    switch (readings_.heaterLetter) {
        case 'E':
            p.text = QStringLiteral(" Calentador ON");
            p.colour = colours::red;
            break;
        case 'e':
            p.text = QStringLiteral(" Rele ON");
            p.colour = colours::green;
            break;
        case 'A':
            p.text = QStringLiteral(" Calentador OFF");
            p.colour = colours::buttonFace;
            break;
        case 'a':
            p.text = QStringLiteral(" Rele OFF");
            p.colour = colours::buttonFace;
            break;
        default:
            break;
    }
}

// Right after a roof order the panel keeps the order's echo until the hold-off has run out.
void LivePanel::showRoof() {
    if (safety_.roofOrderHeld()) {
        return;
    }
    Panel& roof = main_.PTecho;
    Button& button = main_.BBAbrirObs;
    // 'A' and 'a' both count as open and differ only in colour, sky blue versus yellow; the button
    // then offers the opposite order. Any other letter leaves both the panel and the button
    // unchanged.
    switch (readings_.roofLetter) {
        case 'A':
        case 'a':
            roof.text = QStringLiteral("Obs. Abierto");
            roof.colour = readings_.roofLetter == 'A' ? colours::skyBlue : colours::yellow;
            button.text = QStringLiteral("Cerrar");
            break;
        case 'C':
            roof.text = QStringLiteral("Obs. Cerrado");
            roof.colour = colours::buttonFace;
            button.text = QStringLiteral("Abrir Obs.");
            break;
        default:
            break;
    }
}

void LivePanel::showClimate() {
    // A heater letter of 'p' blanks all three climate panels, whatever the readings hold.
    if (readings_.heaterLetter == 'p') {
        const QString none = QStringLiteral("  --");
        main_.PTempAmbiente.text = none;
        main_.PHumedad.text = none;
        main_.PPuntoRocio.text = none;
        return;
    }
    // These readings are kept times ten: 215 becomes 21.5 before formatting.
    main_.PTempAmbiente.text = formatNumber(readings_.temperatureX10 * 0.1, 4, 1);
    main_.PHumedad.text = formatNumber(readings_.humidityX10 * 0.1, 4, 1);
    main_.PPuntoRocio.text = formatNumber(readings_.dewPointX10 * 0.1, 4, 1);
}

void LivePanel::showRain() {
    main_.PPluviometro.text = formatNumber(readings_.rainTodayTenths * 0.1, 5, 1);
    main_.PPluvioAcumuladoMes.text =
        readings_.rainMonthValid ? formatNumber(readings_.rainMonthMm, 5, 1) : QStringLiteral("-");
    // The running total adds today's tenths to the stored total: 250.0 mm and 34 tenths show as
    // 253.4.
    main_.PPluvioAcumulado.text =
        formatGeneral(readings_.rainTotalMm + readings_.rainTodayTenths * 0.1);
    main_.PLluvia.text = formatNumber(readings_.rainSensorX10 * 0.1, 4, 0);
}

void LivePanel::showWind() {
    main_.PVelViento.text = formatNumber(readings_.windKmh, 4, 1);
    main_.PVelVientoMedia.text = formatGeneral(readings_.windMeanKmh);
    main_.PDirViento.text = QString::number(readings_.windDirectionDeg);
    main_.PDirNSEO.text = compassWord(readings_.windDirectionDeg);
    main_.PvelOmni.text = formatNumber(readings_.windThermalKmh, 4, 1);
}

// The pressures are not refreshed here: the first message shows them at once and the periodic
// processing writes the minute's means.
void LivePanel::showSkyAndSupply() {
    main_.PNublados.text = formatNumber(readings_.cloudX10 * 0.1, 4, 0);
    main_.PMagnitud.text = formatNumber(readings_.skyMagnitude, 4, 2);
    main_.PRadSol.text = formatGeneral(readings_.daylight);
    // The supply is kept in tenths of a volt: 124 shows as 12.4.
    main_.PVFuente.text = formatGeneral(readings_.supplyTenthsV * 0.1);
}

void LivePanel::showSeaPressure() {
    main_.PBarometro.text = formatNumber(readings_.pressureSeaX10 * 0.1, 5, 1);
}

void LivePanel::showAbsolutePressure() {
    main_.PBarometroAbs.text = formatNumber(readings_.pressureAbsX10 * 0.1, 5, 1);
}

QString LivePanel::compassWord(int d) {
    // Eight sectors of 45 degrees, each centred on a compass point: 22 is still N and 23 is NE,
    // 202 is S and 203 is SW. Any value above 337 or at most 22, negatives included, gives N.
    if (d > 337 || d <= 22) {
        return QStringLiteral(" N");
    }
    if (d <= 67) {
        return QStringLiteral("NE");
    }
    if (d <= 112) {
        return QStringLiteral(" E");
    }
    if (d <= 157) {
        return QStringLiteral("SE");
    }
    if (d <= 202) {
        return QStringLiteral(" S");
    }
    if (d <= 247) {
        return QStringLiteral("SW");
    }
    if (d <= 292) {
        return QStringLiteral("W");
    }
    // Only 293 to 337 reaches this line.
    return QStringLiteral("NW");
}

// A click acknowledges the closing alarm, whatever colour the panel has.
void LivePanel::acknowledge(Panel& panel) {
    panel.colour = colours::buttonFace;
    flags_.closingAlarm = false;
}

void LivePanel::PLluviaClick() {
    acknowledge(main_.PLluvia);
}
void LivePanel::PNubladosClick() {
    acknowledge(main_.PNublados);
}
void LivePanel::PMagnitudClick() {
    acknowledge(main_.PMagnitud);
}
void LivePanel::PVelVientoClick() {
    acknowledge(main_.PVelViento);
}
void LivePanel::PVelVientoMediaClick() {
    acknowledge(main_.PVelVientoMedia);
}
void LivePanel::PvelOmniClick() {
    acknowledge(main_.PvelOmni);
}

void LivePanel::PVFuenteClick() {
    acknowledge(main_.PVFuente);
    // The supply panel also resets both supply-stop flags, along with the closing alarm.
    flags_.supplyStopAlarm = false;
    flags_.supplyStopLogged = false;
}

}  // namespace zaq
