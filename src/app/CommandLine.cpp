/*
 * Turns the program's arguments and environment into a CommandLine, merges its setting overrides
 * over zaq.ini, and renders the settings in use. A CommandLine holds an action, text to show,
 * overrides, and a few plain values. readCommandLine first removes the server switches and the
 * optional-port switches, then parses the rest and checks in a fixed order: parse errors and stray
 * arguments refuse, help and version stop with their text, one action is chosen, and the addresses
 * and ports are validated. effectiveSettings applies the overrides and records where each value
 * came from, and settingsText prints that source beside every key.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include "formats/SecretUrls.h"
#include "state/ProgramVersion.h"

namespace zaq {
namespace {

// Written by hand, separately from the options registered in readCommandLine, so a new option must
// be added in both places.
QString usageText() {
    return QStringLiteral(
        "Uso: zaq [opciones]\n"
        "Compañero de PC de la estacion meteorologica ZAQ.\n\n"
        "Opciones:\n"
        "  --headless               sin ventanas: cada linea de mensajes a la salida\n"
        "                           estandar, y una linea de estado cada minuto\n"
        "  --serial-device RUTA     dispositivo del puerto serie (en lugar de\n"
        "                           /dev/ttyS(n-1))\n"
        "  --program-directory DIR  directorio de zaq.cfg y de los ficheros del\n"
        "                           programa (por defecto, el directorio actual)\n"
        "  Las opciones de Alpaca y de la pagina web valen para esta ejecucion por\n"
        "  encima de zaq.ini (Configuracion, pagina Servicios).\n"
        "  --alpaca [PUERTO]        sirve la seguridad, las condiciones y el techo a\n"
        "                           los clientes ASCOM Alpaca (por defecto, 11111)\n"
        "  --alpaca-bind DIRECCION  la direccion del servidor Alpaca (por defecto,\n"
        "                           127.0.0.1); Alpaca no tiene contraseña: use solo\n"
        "                           la de la red del observatorio\n"
        "  --alpaca-discovery-port PUERTO\n"
        "                           el puerto UDP del descubrimiento Alpaca (por\n"
        "                           defecto, 32227)\n"
        "  --web [PUERTO]           la pagina web del observatorio, solo lectura (por\n"
        "                           defecto, 8080; 0, un puerto libre)\n"
        "  --web-bind DIRECCION     la direccion de la pagina (por defecto, 127.0.0.1);\n"
        "                           use solo la de la red del observatorio\n"
        "  /RegServer               registra zaq.Weather en D-Bus y termina\n"
        "  /UnregServer             borra ese registro y termina\n"
        "  /Automation              iniciado para un cliente de zaq.Weather: termina\n"
        "                           cuando el ultimo cliente deja el bus\n"
        "  --setup                  pregunta en el terminal lo necesario para empezar\n"
        "                           (estacion, observatorio, directorios) y escribe\n"
        "                           zaq.cfg y zaq.ini\n"
        "  --print-settings         los ajustes de zaq.ini en uso, de donde sale cada\n"
        "                           uno, el estado del archivo historico, y termina\n"
        "  --import-history RUTA... importa al archivo historico las tablas mensuales\n"
        "                           zaq_MM_AAAA.txt, zaqgraf.hex y los DataLog_ (ficheros\n"
        "                           o carpetas que los contienen) y termina\n"
        "  -h, --help               esta ayuda\n"
        "  --version                la version del programa\n\n"
        "Variables de entorno:\n"
        "  ZAQ_SERIAL_DEVICE        como --serial-device (por encima de zaq.ini)\n"
        "  ZAQ_WD_PORT              el puerto de Weather Display (por defecto, 5557)\n"
        "  ZAQ_SHUTDOWN_COMMAND     la orden de apagado por bateria baja (por defecto,\n"
        "                           systemctl poweroff -i)\n");
}

// Every refusal except the ZAQ_WD_PORT one goes through here and so carries the --help hint.
QString refusal(const QString& text) {
    return QStringLiteral("zaq: ") + text + QStringLiteral(" (zaq --help lista las opciones)");
}

// "--alpaca" and "--web" take their port only when one follows, which the option parser cannot
// say: they are taken out before. False with the refusal for a port that is not one.
bool takePortSwitch(QStringList& arguments, const QString& name, const QString& section,
                    quint16 defaultPort, CommandLine& line) {
    const QString option = QStringLiteral("--") + name;
    // Only the first occurrence is taken. A repeated switch stays in the arguments, and the parser
    // later refuses it as an unknown option.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString port;
        const QString& word = arguments[i];
        // Example: "--alpaca=1234" gives 1234; "--alpaca 4567" takes the next word; "--alpaca
        // --headless" takes the default. "-alpaca" also matches, like the single-dash long options
        // the parser accepts.
        if (word.startsWith(option + u'=')) {
            port = word.mid(option.size() + 1);
        } else if (word == option || word == option.mid(1)) {
            const QString next = arguments.value(i + 1);
            // A next word starting with '-' counts as another option, so "--web -1" uses the
            // default port and leaves "-1" to the parser.
            const bool given = !next.isEmpty() && !next.startsWith(u'-');
            port = given ? next : QString::number(defaultPort);
            if (given) {
                // The value is removed before the switch itself; removing index i first would
                // shift the value into i.
                arguments.removeAt(i + 1);
            }
        } else {
            continue;
        }
        arguments.removeAt(i);
        bool number = false;
        const uint value = port.toUInt(&number);
        // An empty value, as in "--alpaca=", fails toUInt. Port 0 passes this check.
        if (!number || value > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = refusal(option + QStringLiteral(" no es un puerto valido: ") + port);
            return false;
        }
        // One switch gives two overrides under the same option name: the section is enabled and
        // its port is set.
        line.overrides.push_back(
            {option, section + QStringLiteral("/Enabled"), QStringLiteral("true")});
        line.overrides.push_back(
            {option, section + QStringLiteral("/Port"), QString::number(value)});
        return true;
    }
    return true;
}

// "--alpaca-bind" and "--web-bind": false with the refusal for what is not an IP address.
bool readBindAddress(const QCommandLineParser& parser, const QCommandLineOption& option,
                     const QString& key, CommandLine& line) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString name = QStringLiteral("--") + option.names().constFirst();
    // setAddress only parses IPv4 or IPv6 text, so a host name is refused rather than resolved.
    if (QHostAddress().setAddress(parser.value(option))) {
        line.overrides.push_back({name, key, parser.value(option)});
        return true;
    }
    line.action = CommandLine::Action::Refuse;
    line.text = refusal(name + QStringLiteral(" no es una direccion IP: ") + parser.value(option));
    return false;
}

}  // namespace

CommandLine readCommandLine(QStringList arguments) {
    QCommandLineParser parser;
    // Makes single-dash words such as "-help" or "-headless" parse like their double-dash forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption headless(QStringLiteral("headless"));
    const QCommandLineOption serialDevice(QStringLiteral("serial-device"), QString(),
                                          QStringLiteral("RUTA"));
    const QCommandLineOption programDirectory(QStringLiteral("program-directory"), QString(),
                                              QStringLiteral("DIR"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption printSettings(QStringLiteral("print-settings"));
    const QCommandLineOption setup(QStringLiteral("setup"));
    // Takes no value; the paths to import come from the positional arguments.
    const QCommandLineOption importHistory(QStringLiteral("import-history"));
    const QCommandLineOption alpacaBind(QStringLiteral("alpaca-bind"), QString(),
                                        QStringLiteral("DIRECCION"));
    const QCommandLineOption discoveryPort(QStringLiteral("alpaca-discovery-port"), QString(),
                                           QStringLiteral("PUERTO"));
    const QCommandLineOption webBind(QStringLiteral("web-bind"), QString(),
                                     QStringLiteral("DIRECCION"));
    parser.addOptions({headless, serialDevice, programDirectory, alpacaBind, discoveryPort, webBind,
                       help, version, printSettings, setup, importHistory});

    CommandLine line;
    // These switches are removed first, because the parser is not told of them and would refuse
    // them as unknown.
    line.server = takeServerSwitches(arguments);
    if (!takePortSwitch(arguments, QStringLiteral("alpaca"), QStringLiteral("Alpaca"),
                        ServiceSettings().alpacaPort.number, line) ||
        !takePortSwitch(arguments, QStringLiteral("web"), QStringLiteral("Web"),
                        ServiceSettings().webPort.number, line)) {
        return line;
    }
    // The parser expects the program name as the first word.
    if (!parser.parse(QStringList{QStringLiteral("zaq")} + arguments)) {
        line.action = CommandLine::Action::Refuse;
        const QStringList unknown = parser.unknownOptionNames();
        // Example: "--foo" gives "opcion desconocida: foo". A missing value, such as "--web-bind"
        // given last, gives the parser's own error text.
        line.text = refusal(unknown.isEmpty()
                                ? parser.errorText()
                                : QStringLiteral("opcion desconocida: ") + unknown.constFirst());
        return line;
    }
    if (parser.isSet(importHistory) && parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("--import-history necesita las rutas a importar"));
        return line;
    }
    // Positional arguments belong only to --import-history; without that option, any positional
    // argument is refused.
    if (!parser.isSet(importHistory) && !parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("argumento desconocido: ") +
                            parser.positionalArguments().constFirst());
        return line;
    }
    // Help and version win over any action option, but only once the argument checks above have
    // passed.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::ShowHelp;
        line.text = usageText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::ShowVersion;
        line.text = QStringLiteral("zaq ") + programVersionText() + u'\n';
        return line;
    }
    // Only one action is kept, in this priority: print-settings, then setup, then import-history.
    // With none of them, the action keeps CommandLine's default.
    if (parser.isSet(printSettings)) {
        line.action = CommandLine::Action::PrintSettings;
    } else if (parser.isSet(setup)) {
        line.action = CommandLine::Action::Setup;
    } else if (parser.isSet(importHistory)) {
        line.action = CommandLine::Action::ImportHistory;
        line.importPaths = parser.positionalArguments();
    }
    line.headless = parser.isSet(headless);
    // The option over the variable, both over zaq.ini's [Station] SerialDevice.
    if (parser.isSet(serialDevice)) {
        line.overrides.push_back({QStringLiteral("--serial-device"),
                                  QStringLiteral("Station/SerialDevice"),
                                  parser.value(serialDevice)});
    } else if (qEnvironmentVariableIsSet("ZAQ_SERIAL_DEVICE")) {
        line.overrides.push_back({QStringLiteral("ZAQ_SERIAL_DEVICE"),
                                  QStringLiteral("Station/SerialDevice"),
                                  qEnvironmentVariable("ZAQ_SERIAL_DEVICE")});
    }
    // Empty when the option is not given.
    line.programDirectory = parser.value(programDirectory);
    // These checks come after the action is chosen, so a refusal here replaces that action while
    // the earlier overrides stay in the line.
    if (!readBindAddress(parser, alpacaBind, QStringLiteral("Alpaca/Bind"), line) ||
        !readBindAddress(parser, webBind, QStringLiteral("Web/Bind"), line)) {
        return line;
    }
    if (parser.isSet(discoveryPort)) {
        bool number = false;
        const uint port = parser.value(discoveryPort).toUInt(&number);
        // Port 0 passes here, as it does for the --alpaca and --web switches.
        if (!number || port > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = refusal(QStringLiteral("--alpaca-discovery-port no es un puerto valido: ") +
                                parser.value(discoveryPort));
            return line;
        }
        line.overrides.push_back({QStringLiteral("--alpaca-discovery-port"),
                                  QStringLiteral("Alpaca/DiscoveryPort"), QString::number(port)});
    }
    if (qEnvironmentVariableIsSet("ZAQ_WD_PORT")) {
        bool ok = false;
        const uint port = qEnvironmentVariable("ZAQ_WD_PORT").toUInt(&ok);
        // Unlike the switches above, ZAQ_WD_PORT refuses 0, and its refusal text does not carry
        // the --help hint.
        if (!ok || port == 0 || port > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = QStringLiteral("zaq: ZAQ_WD_PORT no es un puerto valido: ") +
                        qEnvironmentVariable("ZAQ_WD_PORT");
            return line;
        }
        line.wdPort = static_cast<quint16>(port);
    }
    return line;
}

EffectiveSettings effectiveSettings(const ZaqIni& ini, const CommandLine& line) {
    const ZaqIni::Read read = ini.read();
    // Starts from the file's own complaints and marks every key read from the file as coming from
    // zaq.ini.
    EffectiveSettings effective{read.settings, read.complaints, {}};
    for (const QString& key : read.fromFile) {
        effective.sources.insert(key, QStringLiteral("zaq.ini"));
    }
    for (const CommandLine::Override& o : line.overrides) {
        // The key is dereferenced without a check, so every override must name a key that
        // findIniKey knows.
        const IniKey* key = findIniKey(o.key.section(u'/', 0, 0), o.key.section(u'/', 1));
        // The value before the override is kept for the complaint, which reads like "--web 99999:
        // <reason>; se usa <previous value>."
        const QString instead = iniText(effective.settings, *key);
        // setFromText returns a reason only on failure; on failure the key keeps its previous
        // source.
        if (const auto why = setFromText(effective.settings, *key, o.value)) {
            effective.complaints << o.option + u' ' + o.value + QStringLiteral(": ") + *why +
                                        QStringLiteral("; se usa ") + instead + u'.';
            continue;
        }
        // A successful override replaces the key's source with the option or variable name, so a
        // later override of the same key wins.
        effective.sources.insert(o.key, o.option);
    }
    return effective;
}

QString settingsText(const ZaqIni& ini, const EffectiveSettings& effective) {
    // Every note starts with ';', so the output keeps the ini file's shape.
    QString text = QStringLiteral("; ") + ini.path() + u'\n';
    for (const QString& complaint : effective.complaints) {
        text += QStringLiteral("; ") + complaint + u'\n';
    }
    QString section;
    // A header is written each time the section changes, so iniKeys() must list a section's keys
    // together, or that header repeats.
    for (const IniKey& key : iniKeys()) {
        if (section != QLatin1String(key.section)) {
            section = QLatin1String(key.section);
            text += u'[' + section + QStringLiteral("]\n");
        }
        // Secret keys are passed through maskedUrls before they are printed.
        const QString value = key.secret ? maskedUrls(iniText(effective.settings, key),
                                                      iniText(effective.settings, key))
                                         : iniText(effective.settings, key);
        const QString line = QLatin1String(key.name) + u'=' + value;
        // "name=value" is padded to 28 columns so the sources line up; a key with no recorded
        // source shows "por defecto".
        text += line.leftJustified(28) + QStringLiteral(" ; ") +
                effective.sources.value(key.path(), QStringLiteral("por defecto")) + u'\n';
    }
    return text;
}

// True only when all three variables are unset or empty. Any non-empty QT_QPA_PLATFORM, even one
// naming an offscreen platform, counts as having a display.
bool displayMissing() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString noDisplayText() {
    return QStringLiteral(
        "zaq: no se encuentra una pantalla (DISPLAY); zaq --headless funciona sin ventanas");
}

}  // namespace zaq
