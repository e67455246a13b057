/*
 * Turns the argument list and a few environment variables into one CommandLine value: an action to
 * refuse, show help or show the version, with its text, plus the settings for a run. The server
 * switches and the --alpaca switch, whose port is optional, are taken out of the list first, and
 * then QCommandLineParser reads the rest. Each check returns at its first failure, so only one
 * refusal is ever reported. Environment variables fill what the options leave out. Two small
 * helpers tell the caller whether any display is configured, and what to print when none is.
 */
#include "core/CommandLine.h"

#include <QCommandLineParser>

#include "alpaca/AlpacaServer.h"
#include "base/ProgramVersion.h"

namespace zaq {
namespace {

// Fixed help text, not generated from the parser's options below, so an option added there needs
// its own line here as well.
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
        "  --alpaca [PUERTO]        sirve la seguridad, las condiciones y el techo a\n"
        "                           los clientes ASCOM Alpaca (por defecto, 11111)\n"
        "  --alpaca-bind DIRECCION  la direccion del servidor Alpaca (por defecto,\n"
        "                           127.0.0.1); Alpaca no tiene contraseña: use solo\n"
        "                           la de la red del observatorio\n"
        "  --alpaca-discovery-port PUERTO\n"
        "                           el puerto UDP del descubrimiento Alpaca (por\n"
        "                           defecto, 32227)\n"
        "  /RegServer               registra zaq.Weather en D-Bus y termina\n"
        "  /UnregServer             borra ese registro y termina\n"
        "  /Automation              iniciado para un cliente de zaq.Weather: termina\n"
        "                           cuando el ultimo cliente deja el bus\n"
        "  -h, --help               esta ayuda\n"
        "  --version                la version del programa\n\n"
        "Variables de entorno:\n"
        "  ZAQ_SERIAL_DEVICE        como --serial-device\n"
        "  ZAQ_WD_PORT              el puerto de Weather Display (por defecto, 5557)\n"
        "  ZAQ_SHUTDOWN_COMMAND     la orden de apagado por bateria baja (por defecto,\n"
        "                           systemctl poweroff -i)\n");
}

// Every refusal gets the same prefix and hint: refusal("x") gives "zaq: x (zaq --help lista las
// opciones)".
QString refusal(const QString& text) {
    return QStringLiteral("zaq: ") + text + QStringLiteral(" (zaq --help lista las opciones)");
}

// "--alpaca" takes its port only when one follows, which the option parser cannot say:
// it is taken out before. False with the refusal for a port that is not one.
bool takeAlpacaSwitch(QStringList& arguments, CommandLine& line) {
    // Only the first --alpaca is handled, because the loop returns after it. A second one stays in
    // the list, and the parser, which has no such option, refuses it as unknown.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString port;
        const QString& word = arguments[i];
        if (word.startsWith(QLatin1String("--alpaca="))) {
            // "--alpaca=" is nine characters, so "--alpaca=8080" leaves "8080". A bare "--alpaca="
            // leaves an empty port, which then fails toUInt below.
            port = word.mid(9);
        } else if (word == QLatin1String("--alpaca") || word == QLatin1String("-alpaca")) {
            // value() gives an empty string past the end, so a trailing --alpaca takes the default
            // port. "--alpaca 8080" uses both words, while "--alpaca --headless" takes the default
            // port and leaves --headless for the parser.
            const QString next = arguments.value(i + 1);
            const bool given = !next.isEmpty() && !next.startsWith(u'-');
            port = given ? next : QString::number(AlpacaServer::kDefaultPort);
            if (given) {
                arguments.removeAt(i + 1);
            }
        } else {
            continue;
        }
        // Removed after its value, so that index i still points at the switch; the parser never
        // sees either word.
        arguments.removeAt(i);
        bool number = false;
        const uint value = port.toUInt(&number);
        // Text that is not a number fails toUInt, and 70000 parses but does not fit 16 bits, so
        // both are refused; 0 passes.
        if (!number || value > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = refusal(QStringLiteral("--alpaca no es un puerto valido: ") + port);
            return false;
        }
        line.alpacaPort = static_cast<quint16>(value);
        return true;
    }
    return true;
}

}  // namespace

CommandLine readCommandLine(QStringList arguments) {
    QCommandLineParser parser;
    // Lets "-headless" mean "--headless". "-h" still means help, because "h" is declared as a
    // name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption headless(QStringLiteral("headless"));
    const QCommandLineOption serialDevice(QStringLiteral("serial-device"), QString(),
                                          QStringLiteral("RUTA"));
    const QCommandLineOption programDirectory(QStringLiteral("program-directory"), QString(),
                                              QStringLiteral("DIR"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption alpacaBind(QStringLiteral("alpaca-bind"), QString(),
                                        QStringLiteral("DIRECCION"));
    const QCommandLineOption discoveryPort(QStringLiteral("alpaca-discovery-port"), QString(),
                                           QStringLiteral("PUERTO"));
    parser.addOptions(
        {headless, serialDevice, programDirectory, alpacaBind, discoveryPort, help, version});

    CommandLine line;
    // The server switches are read before anything else, so line.server is filled even when the
    // command line is later refused.
    line.server = takeServerSwitches(arguments);
    if (!takeAlpacaSwitch(arguments, line)) {
        return line;
    }
    // parse() skips the first element of its list as the program name, hence the added "zaq".
    if (!parser.parse(QStringList{QStringLiteral("zaq")} + arguments)) {
        line.action = CommandLine::Action::Refuse;
        // An unknown option is refused by its own name. Other failures, such as an option missing
        // its value, keep Qt's error text.
        const QStringList unknown = parser.unknownOptionNames();
        line.text = refusal(unknown.isEmpty()
                                ? parser.errorText()
                                : QStringLiteral("opcion desconocida: ") + unknown.constFirst());
        return line;
    }
    // A word that is not an option is refused, and the refusal names the first such word.
    if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("argumento desconocido: ") +
                            parser.positionalArguments().constFirst());
        return line;
    }
    // Help is checked before the version, so it wins when both are given. Both come after the
    // refusals, so "--help --bogus" is still refused.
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
    line.headless = parser.isSet(headless);
    // The option wins over ZAQ_SERIAL_DEVICE. With neither, the device is an empty string.
    line.serialDevice = parser.isSet(serialDevice) ? parser.value(serialDevice)
                                                   : qEnvironmentVariable("ZAQ_SERIAL_DEVICE");
    // Empty when not given; the default directory is left to the caller.
    line.programDirectory = parser.value(programDirectory);
    // setAddress accepts only a literal IP address, so a host name such as "localhost" is refused.
    // Without the option, alpacaBind keeps its default.
    if (parser.isSet(alpacaBind) && !line.alpacaBind.setAddress(parser.value(alpacaBind))) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("--alpaca-bind no es una direccion IP: ") +
                            parser.value(alpacaBind));
        return line;
    }
    // The same 16-bit check as for --alpaca, and 0 passes here too.
    if (parser.isSet(discoveryPort)) {
        bool number = false;
        const uint port = parser.value(discoveryPort).toUInt(&number);
        if (!number || port > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = refusal(QStringLiteral("--alpaca-discovery-port no es un puerto valido: ") +
                                parser.value(discoveryPort));
            return line;
        }
        line.alpacaDiscoveryPort = static_cast<quint16>(port);
    }
    // A variable that is set but empty counts as set and fails toUInt, so "ZAQ_WD_PORT=" is
    // refused. Unlike the options, 0 is refused here, and the text carries no --help hint.
    if (qEnvironmentVariableIsSet("ZAQ_WD_PORT")) {
        bool ok = false;
        const uint port = qEnvironmentVariable("ZAQ_WD_PORT").toUInt(&ok);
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

// True only when all three variables are unset or empty. Any QT_QPA_PLATFORM value, offscreen
// included, counts as a display.
bool displayMissing() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString noDisplayText() {
    return QStringLiteral(
        "zaq: no se encuentra una pantalla (DISPLAY); zaq --headless funciona sin ventanas");
}

}  // namespace zaq
