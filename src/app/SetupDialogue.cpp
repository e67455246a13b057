/*
 * Runs a first-start questionnaire over a pair of text streams, showing each current value in
 * brackets so that an empty line keeps it. answer is the base of every question; askNumber and
 * askChoice repeat a question until the reply parses or the input has ended, and askYes puts a
 * boolean onto an S/N choice. run reads zaq.ini, walks the settings form's fields in a fixed
 * order, then saves zaq.cfg through the settings window's directory handler before writing
 * zaq.ini, where the serial device lives.
 */
#include "app/SetupDialogue.h"

#include "core/AppContext.h"
#include "formats/UserNumber.h"
#include "settings/ZaqIni.h"

namespace zaq {

// The flush makes the prompt visible before the blocking read. readLine gives an empty string at
// end of input, so an exhausted input keeps the bracketed value just as an empty line does:
// current "1" and reply "  " give "1".
QString SetupDialogue::answer(const QString& question, const QString& current) {
    out_ << question << QStringLiteral(" [") << current << QStringLiteral("]: ") << Qt::flush;
    const QString given = in_.readLine().trimmed();
    return given.isEmpty() ? current : given;
}

QString SetupDialogue::askNumber(const QString& question, const QString& current) {
    for (;;) {
        const QString given = answer(question, current);
        // The atEnd test keeps the loop from spinning forever on a closed input: the last reply is
        // returned even if it is not a number.
        if (parseUserDecimal(given) || in_.atEnd()) {
            return given;
        }
        out_ << QStringLiteral("No es un numero: ") << given << Qt::endl;
    }
}

// The reply is upper-cased, so "r" matches "R"; at end of input an unlisted reply falls back to
// current, which is itself never checked against choices.
QString SetupDialogue::askChoice(const QString& question, const QString& current,
                                 const QStringList& choices) {
    for (;;) {
        const QString given = answer(question, current).toUpper();
        if (choices.contains(given) || in_.atEnd()) {
            return choices.contains(given) ? given : current;
        }
        out_ << QStringLiteral("Responda ") << choices.join(QStringLiteral(" o ")) << Qt::endl;
    }
}

bool SetupDialogue::askYes(const QString& question, bool current) {
    return askChoice(question, current ? QStringLiteral("S") : QStringLiteral("N"),
                     {QStringLiteral("S"), QStringLiteral("N")}) == QLatin1String("S");
}

int SetupDialogue::run(AppContext& app, const ZaqIni& ini) {
    SettingsForm& f = app.settingsForm;
    ZaqIni::Read read = ini.read();
    ServiceSettings& services = read.settings;
    out_ << QStringLiteral("Configuracion de ZAQ en ") << app.options.programDirectory
         << QStringLiteral(" (Intro deja el valor entre corchetes).") << Qt::endl;
    // The bracketed default follows the form's current network checkbox, R when checked and S
    // otherwise.
    const bool network =
        askChoice(QStringLiteral("La estacion llega por el puerto serie (S) o por la red (R)"),
                  f.CBDatosUDP.checked ? QStringLiteral("R") : QStringLiteral("S"),
                  {QStringLiteral("S"), QStringLiteral("R")}) == QLatin1String("R");
    f.CBDatosUDP.checked = network;
    if (network) {
        f.EDirCOR.text = answer(QStringLiteral("Direccion IP de la estacion"), f.EDirCOR.text);
        f.EPuertoEth.text =
            askNumber(QStringLiteral("Puerto TCP de la estacion"), f.EPuertoEth.text);
    } else {
        // zaq.ini's device is offered when set, otherwise /dev/ttyUSB0.
        const QString device = services.stationSerialDevice.isEmpty()
                                   ? QStringLiteral("/dev/ttyUSB0")
                                   : services.stationSerialDevice;
        services.stationSerialDevice =
            answer(QStringLiteral("Dispositivo del puerto serie"), device);
        // Empty or non-numeric text converts to 0, so any value below 1 is replaced by "1".
        if (f.EPuerto.text.toInt() < 1) {
            f.EPuerto.text = QStringLiteral("1");
        }
    }
    f.Eident.text = answer(QStringLiteral("Nombre del observatorio"), f.Eident.text);
    f.ELatGrad.text = askNumber(QStringLiteral("Latitud, grados"), f.ELatGrad.text);
    f.ELatMin.text = askNumber(QStringLiteral("Latitud, minutos"), f.ELatMin.text);
    f.Ens.text = askChoice(QStringLiteral("Norte (N) o sur (S)"), f.Ens.text,
                           {QStringLiteral("N"), QStringLiteral("S")});
    f.ELongHoras.text = askNumber(QStringLiteral("Longitud, grados"), f.ELongHoras.text);
    f.ELongMin.text = askNumber(QStringLiteral("Longitud, minutos"), f.ELongMin.text);
    f.Eeo.text = askChoice(QStringLiteral("Este (E) u oeste (O)"), f.Eeo.text,
                           {QStringLiteral("E"), QStringLiteral("O")});
    f.EHorasTU.text = askNumber(QStringLiteral("Horas sobre UT"), f.EHorasTU.text);
    f.EDirectorio.text = answer(QStringLiteral("Directorio de datos"), f.EDirectorio.text);
    f.Ejpg.text = answer(QStringLiteral("Directorio de graficos y registros"), f.Ejpg.text);
    f.EFich5sg.text = answer(QStringLiteral("Directorio de capturas"), f.EFich5sg.text);
    f.CBmaster.checked = askYes(QStringLiteral("Este PC manda a la estacion (PC Master), S o N"),
                                f.CBmaster.checked);

    // The save runs with this dialogue as prompter, so its question is answered yes and its
    // warnings appear on out_.
    app.pcSettings.BOkDirectorioClick();
    // Any note from loadNotes counts as failure, and by short-circuit zaq.ini is then not written
    // at all; either failure gives exit code 1.
    if (!app.configFile.loadNotes().isEmpty() || !ini.write(services)) {
        out_ << QStringLiteral("No se han podido escribir los ajustes.") << Qt::endl;
        return 1;
    }
    out_ << QStringLiteral("Escritos ") << app.options.programDirectory
         << QStringLiteral("zaq.cfg y ") << ini.path() << QStringLiteral(".") << Qt::endl;
    return 0;
}

}  // namespace zaq
