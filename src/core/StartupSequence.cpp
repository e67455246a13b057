/*
 * Reports the configuration and reopens the station's transport, either the network device or the
 * serial line. Each run refreshes the periodic processing, focuses the indicators panel and queues
 * its station commands. Because the queue is a stack, the commands queued first reach the station
 * last. both writes one line to the messages list and to the activity log. lastSerialFailure_
 * lasts across runs, so a repeated serial failure is reported only when its cause changes.
 */
#include "core/StartupSequence.h"

#include "formats/DateTimeText.h"
#include "forms/MainForm.h"
#include "forms/SettingsForm.h"
#include "state/ActivityLog.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/MasterPc.h"
#include "state/MessagesList.h"
#include "state/StationFlags.h"
#include "station/ClientSocketZAQ.h"
#include "station/CommandQueue.h"
#include "station/SerialLink.h"
#include "station/StationCommands.h"
#include "station/StationHooks.h"
#include "station/StationLink.h"

namespace zaq {

void StartupSequence::both(const QString& line) {
    p_.messages.addMessage(line);
    p_.log.appendActivityLog(line);
}

// The queue is a stack: the station receives "(y)" first, then "(@t0000)", then "(@01373)".
void StartupSequence::run() {
    p_.periodicProcessing.runPeriodicProcessing();
    p_.main.window.focus(QStringLiteral("PIndicadores"));
    p_.queue.enqueueCommand(commands::kDayExtremes);
    p_.log.appendActivityLog(QStringLiteral("-------- Inicio del programa --------"));
    // startupDone is raised before the transport opens; lowering it again makes the sequence run
    // once more.
    p_.flags.startupDone = true;
    p_.messages.addMessage(timeText(p_.clock.now()));
    if (p_.config.acousticAlarm) {
        both(QStringLiteral("Alarma Acustica Habilitada."));
    }
    // networkMode alone decides between the network device and the serial line.
    if (p_.config.networkMode) {
        openNetwork();
    } else {
        openSerialLine();
    }
    reportOptions();
    p_.messages.addMessage(QStringLiteral("     "));
    p_.queue.enqueueCommand(commands::kStationClock);
}

void StartupSequence::openNetwork() {
    p_.messages.addMessage(QStringLiteral("Habilitada Comunicacion Ethernet."));
    p_.log.appendActivityLog(QStringLiteral("Puerto Serie Deshabilitado."));
    // The serial port is closed before the network device is checked, so only one transport is
    // left open.
    p_.serial.closeSerial();
    p_.link.checkStation();
    both(QStringLiteral("Red Configurada en: ") + p_.config.stationAddress +
         QStringLiteral(" Puerto: ") + p_.config.stationPort);
    // A device that is not detected is reported, and no connection is attempted.
    if (p_.link.stationDetected()) {
        p_.link.connectStation();
        both(QStringLiteral("Dispositivo de Red detectado OK "));
    } else {
        both(QStringLiteral("Dispositivo de Red NO detectado"));
    }
}

void StartupSequence::openSerialLine() {
    // The network client is closed only if it is active, before the serial port is opened.
    if (p_.client.active()) {
        p_.client.close();
    }
    both(QStringLiteral("Datos por Puerto Serie."));
    p_.serial.closeSerial();
    p_.serial.openSerial(9);
    QString text = QStringLiteral("Puerto Serie COM:") + QString::number(p_.config.serialPort);
    // A port that will not open shows the messages window and turns the receive indicator red.
    if (!p_.serial.serialOpenOk()) {
        p_.messages.showMessagesWindow();
        text += QStringLiteral(" NO DISPONIBLE - Deshabilitado PC Master");
        p_.main.LRx.fontColour = colours::red;
    }
    both(text);
    // The cause once, and again only when it changes: the attempt repeats every few seconds.
    const QString cause = p_.serial.serialOpenOk() ? QString() : p_.serial.openFailure();
    if (!cause.isEmpty() && cause != lastSerialFailure_) {
        p_.messages.addMessage(cause);
    }
    // Stored even when empty: a failure, then a success, then the same failure reports the cause a
    // second time.
    lastSerialFailure_ = cause;
}

void StartupSequence::reportOptions() {
    if (p_.config.tx20) {
        both(QStringLiteral("Seleccionado Anemometro TX20."));
    }
    if (p_.config.wmr968Messages) {
        both(QStringLiteral("Activados Mensajes Compatibles WMR968."));
    }
    if (p_.config.autoShutdown) {
        both(QStringLiteral("Habilitado Apagado Automatico por Bateria Baja."));
    }
    // A PC that is not master gets different wording in the messages list and in the activity log.
    if (!isMasterPc(p_.settings)) {
        p_.messages.addMessage(QStringLiteral("Este PC no es Master, solo escucha."));
        p_.log.appendActivityLog(QStringLiteral("PC no Master, solo escucha."));
    }
    if (p_.config.reloadGraphs) {
        // Queued after the day extremes and before the clock request, so on the stack it reaches
        // the station between them.
        p_.queue.enqueueCommand(commands::kDayBlocks);
        p_.messages.addMessage(QStringLiteral("Autorecarga de graficos 24h al inicio."));
    }
}

}  // namespace zaq
