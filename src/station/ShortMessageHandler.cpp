/*
 * Interprets each short station message in a fixed order. It marks that the station spoke and
 * echoes the raw text when control messages are shown. While a dump runs it passes the text to the
 * dump decoder, then applies the content chain, the terminal colour, the clock reply, the relay
 * texts and the setting echoes. Only the content chain stops at its first match; each later step
 * checks the text itself, so one message may be acted on by several of them. show and showAndLog
 * add a line only when control messages are hidden, so each text appears once, raw or formatted.
 */
#include "station/ShortMessageHandler.h"

#include "formats/DateTimeText.h"
#include "formats/Windows1252.h"
#include "forms/MainForm.h"
#include "forms/MessagesForm.h"
#include "forms/SettingsForm.h"
#include "state/ActivityLog.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ProgramVersion.h"
#include "state/StationFlags.h"
#include "station/FieldReader.h"
#include "station/StationHooks.h"

namespace zaq {
namespace {

// Relay texts have exact lengths, parentheses included: "(S005)" has 6 characters and "(Son2215)"
// has 9.
constexpr qsizetype kRelayTextLength = 6;
constexpr qsizetype kRelayHourLength = 9;
// Sky temperatures outside ±50 °C are ignored.
constexpr float kSkyTemperatureLimit = 50.0f;

}  // namespace

QString ShortMessageHandler::timeText() const {
    return zaq::timeText(p_.clock.now());
}

void ShortMessageHandler::show(const QString& line) {
    if (!p_.messages.showControlMessages()) {
        p_.messages.addMessage(line);
    }
}

void ShortMessageHandler::showAndLog(const QByteArray& raw) {
    const QString text = decodeWindows1252(raw);
    show(text);
    p_.log.appendActivityLog(text);
}

void ShortMessageHandler::handleShortMessage(const QByteArray& raw, char charAfterParen) {
    p_.flags.stationSpoke = true;
    // With control messages shown, a text whose second byte is a space is still not echoed.
    if (p_.messages.showControlMessages() && charAfterParen != ' ') {
        p_.messages.addMessage(decodeWindows1252(raw));
    }
    // The flag is read before the content chain. So the "Start Dump" text itself does not reach
    // the decoder, while the "End Dump" text does.
    if (p_.flags.dumpInProgress) {
        p_.dump.handleDumpMessage(raw);
    }
    applyContentChain(raw);
    // The terminal's background is silver while the latest text contains "wait". It returns to the
    // window colour with the next message that does not.
    p_.messagesForm.Eterminal.colour = raw.contains("wait") ? colours::silver : colours::window;
    applyClockReply(raw);
    applyRelayText(raw);
    p_.echoes.applySettingEcho(raw);
}

// The first row whose pattern occurs in the text applies; later rows are not tried.
void ShortMessageHandler::applyContentChain(const QByteArray& raw) {
    // Order matters here: a text holding both ">101" and "Cerrado" only has its sky temperature
    // read. "Abrir Obs" is tested before "X001".
    if (raw.contains("Placa v2")) {
        show(timeText() + QStringLiteral(" ZAQ RESET"));
        p_.log.appendActivityLog(QStringLiteral("REINICIO de la Estacion"));
    } else if (raw.contains("Apagado")) {
        showAndLog(raw);
    } else if (raw.contains(">101")) {
        applySkyTemperature(raw);
    } else if (raw.contains("Cerrado")) {
        showAndLog(raw);
        p_.flags.closingAlarm = true;
    } else if (raw.contains("Calentadores") || raw.contains("Encendido")) {
        showAndLog(raw);
    } else if (raw.contains("Abrir Obs")) {
        show(timeText() + QStringLiteral(" Orden de Apertura"));
        p_.log.appendActivityLog(decodeWindows1252(raw));
    } else if (raw.contains("X001")) {
        p_.main.PTecho.colour = colours::skyBlue;
        p_.main.PTecho.text = QStringLiteral("Abriendo Obs.");
    } else if (raw.contains("X000")) {
        p_.main.PTecho.text = QStringLiteral("Cerrando Obs.");
    } else if (raw.contains("Cerrar Obs")) {
        show(timeText() + QStringLiteral(" Orden de Cierre"));
        p_.log.appendActivityLog(decodeWindows1252(raw));
    } else if (raw.contains("Timer ON") || raw.contains("Timer OFF")) {
        showAndLog(raw);
    } else if (raw.contains("Start Dump")) {
        p_.flags.dumpInProgress = true;
        showAndLog(raw);
    } else if (raw.contains("End Dump")) {
        p_.flags.dumpInProgress = false;
        showAndLog(raw);
    } else if (raw.contains("STOP Fuente")) {
        p_.flags.supplyStopAlarm = true;
        // This bypasses show, so the line appears with its time whatever the control-messages
        // setting.
        p_.messages.addMessage(timeText() + decodeWindows1252(raw));
    } else if (raw.contains("57K")) {
        p_.messagesForm.BVelocidad.text = QStringLiteral("57K6 bps");
    } else if (raw.contains("9K6")) {
        p_.messagesForm.BVelocidad.text = QStringLiteral("9K6 bps");
    }
}

// ">101 +12.3": the infrared sky temperature, five characters starting five after the '>'.
void ShortMessageHandler::applySkyTemperature(const QByteArray& raw) {
    // The value starts five bytes after the '>', which skips ">101" and the space. In "(>101
    // +12.3)" the '>' is at index 1, so mid(6, 5) gives "+12.3".
    const QByteArray value = raw.mid(raw.indexOf(">101") + 5, 5);
    const double celsius = readDecimal(value.constData(), static_cast<int>(value.size()));
    // Written as a negation so that any value failing both comparisons, NaN included, is dropped.
    if (!(celsius > -kSkyTemperatureLimit && celsius < kSkyTemperatureLimit)) {
        return;
    }
    p_.readings.skyTemperatureC = static_cast<float>(celsius);
    p_.readings.skyTemperatureValid = true;
    p_.readings.skyTemperatureTickMs = p_.clock.tickMs();
    p_.graphs.activateThermalCloudSeries();
    p_.main.PNubladosIR.text = u'(' + decodeWindows1252(value) + QStringLiteral("ºC)");
}

// The answer to "(y)", "(hh:mm:ss)", names the station and its clock in the main caption.
void ShortMessageHandler::applyClockReply(const QByteArray& raw) {
    // The size check makes raw[6] readable. Colons at 3 and 6 match "(12:34:56)", from which
    // mid(1, 8) takes "12:34:56".
    if (raw.size() <= 6 || raw[3] != ':' || raw[6] != ':') {
        return;
    }
    p_.main.window.caption = QStringLiteral("  ZAQ ") + p_.settings.Eident.text +
                             QStringLiteral(" v") + programVersionText() + u' ' +
                             decodeWindows1252(raw.mid(1, 8));
}

void ShortMessageHandler::applyRelayHour(const QByteArray& raw, bool on) {
    // From "(Son2215)", mid(4, 2) gives "22" and mid(6, 2) gives "15", so the label reads "22:15".
    const QString hhmm = decodeWindows1252(raw.mid(4, 2)) + u':' + decodeWindows1252(raw.mid(6, 2));
    if (on) {
        p_.main.Lhon.text = QStringLiteral("on:") + hhmm;
        p_.log.appendActivityLog(hhmm + QStringLiteral(" Hora de Rele ON"));
    } else {
        p_.main.Lhoraoff.text = QStringLiteral("off:") + hhmm;
        p_.log.appendActivityLog(hhmm + QStringLiteral(" Hora de Rele OFF"));
    }
}

// "(Son2215)", "(Sof2245)": the timer relay's hours; "(S005)" and its kind: the relay state.
void ShortMessageHandler::applyRelayText(const QByteArray& raw) {
    if (raw.size() < 2 || raw[1] != 'S') {
        return;
    }
    // The third character is 'n' in "(Son…)" and 'f' in "(Sof…)", which selects the on or off
    // hour.
    if (raw.size() == kRelayHourLength && (raw[3] == 'n' || raw[3] == 'f')) {
        applyRelayHour(raw, raw[3] == 'n');
        return;
    }
    if (raw.size() != kRelayTextLength) {
        return;
    }
    // The state is the last of the three characters after the letter: "(S005)" is relay on.
    const char state = raw[4];
    MainForm& main = p_.main;
    // These states match the echoes of the heater and timer-relay commands: "(S009)" gives Timer
    // RUN and "(S004)" logs Rele OFF. Any other state character changes nothing.
    switch (state) {
        case '0':
        case '4':
        case '5':
            main.LFuncionRele.text = QStringLiteral(" ");
            main.Lhoraoff.text = QStringLiteral(" ");
            main.Lhon.text = QStringLiteral(" ");
            p_.log.appendActivityLog(state == '4' ? QStringLiteral("Rele OFF")
                                     : state == '5'
                                         ? QStringLiteral("Rele ON")
                                         : QStringLiteral("Rele en funcion Calentadores"));
            break;
        case '8':
            main.LFuncionRele.fontColour = colours::none;
            main.LFuncionRele.text = QStringLiteral("Timer STOP");
            p_.log.appendActivityLog(timeText() + QStringLiteral(" Timer STOP"));
            break;
        case '9':
            main.LFuncionRele.fontColour = colours::blue;
            main.LFuncionRele.text = QStringLiteral("Timer RUN");
            p_.log.appendActivityLog(timeText() + QStringLiteral(" Timer ON"));
            break;
        default:
            break;
    }
}

}  // namespace zaq
