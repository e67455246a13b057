#include "app/CommandLine.h"

#include <QCommandLineParser>

#include "alpaca/AlpacaServer.h"
#include "state/ProgramVersion.h"
#include "web/WebServer.h"

namespace zaq {
namespace {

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
        "  --web [PUERTO]           la pagina web del observatorio, solo lectura (por\n"
        "                           defecto, 8080; 0, un puerto libre)\n"
        "  --web-bind DIRECCION     la direccion de la pagina (por defecto, 127.0.0.1);\n"
        "                           use solo la de la red del observatorio\n"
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

QString refusal(const QString& text) {
    return QStringLiteral("zaq: ") + text + QStringLiteral(" (zaq --help lista las opciones)");
}

// "--alpaca" and "--web" take their port only when one follows, which the option parser cannot
// say: they are taken out before. False with the refusal for a port that is not one.
bool takePortSwitch(QStringList& arguments, const QString& name, quint16 defaultPort,
                    std::optional<quint16>& chosen, CommandLine& line) {
    const QString option = QStringLiteral("--") + name;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString port;
        const QString& word = arguments[i];
        if (word.startsWith(option + u'=')) {
            port = word.mid(option.size() + 1);
        } else if (word == option || word == option.mid(1)) {
            const QString next = arguments.value(i + 1);
            const bool given = !next.isEmpty() && !next.startsWith(u'-');
            port = given ? next : QString::number(defaultPort);
            if (given) {
                arguments.removeAt(i + 1);
            }
        } else {
            continue;
        }
        arguments.removeAt(i);
        bool number = false;
        const uint value = port.toUInt(&number);
        if (!number || value > 65535) {
            line.action = CommandLine::Action::Refuse;
            line.text = refusal(option + QStringLiteral(" no es un puerto valido: ") + port);
            return false;
        }
        chosen = static_cast<quint16>(value);
        return true;
    }
    return true;
}

// "--alpaca-bind" and "--web-bind": false with the refusal for what is not an IP address.
bool readBindAddress(const QCommandLineParser& parser, const QCommandLineOption& option,
                     QHostAddress& address, CommandLine& line) {
    if (parser.isSet(option) && !address.setAddress(parser.value(option))) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("--") + option.names().constFirst() +
                            QStringLiteral(" no es una direccion IP: ") + parser.value(option));
        return false;
    }
    return true;
}

}  // namespace

CommandLine readCommandLine(QStringList arguments) {
    QCommandLineParser parser;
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
    const QCommandLineOption webBind(QStringLiteral("web-bind"), QString(),
                                     QStringLiteral("DIRECCION"));
    parser.addOptions({headless, serialDevice, programDirectory, alpacaBind, discoveryPort, webBind,
                       help, version});

    CommandLine line;
    line.server = takeServerSwitches(arguments);
    if (!takePortSwitch(arguments, QStringLiteral("alpaca"), AlpacaServer::kDefaultPort,
                        line.alpacaPort, line) ||
        !takePortSwitch(arguments, QStringLiteral("web"), WebServer::kDefaultPort, line.webPort,
                        line)) {
        return line;
    }
    if (!parser.parse(QStringList{QStringLiteral("zaq")} + arguments)) {
        line.action = CommandLine::Action::Refuse;
        const QStringList unknown = parser.unknownOptionNames();
        line.text = refusal(unknown.isEmpty()
                                ? parser.errorText()
                                : QStringLiteral("opcion desconocida: ") + unknown.constFirst());
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = refusal(QStringLiteral("argumento desconocido: ") +
                            parser.positionalArguments().constFirst());
        return line;
    }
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
    line.serialDevice = parser.isSet(serialDevice) ? parser.value(serialDevice)
                                                   : qEnvironmentVariable("ZAQ_SERIAL_DEVICE");
    line.programDirectory = parser.value(programDirectory);
    if (!readBindAddress(parser, alpacaBind, line.alpacaBind, line) ||
        !readBindAddress(parser, webBind, line.webBind, line)) {
        return line;
    }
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

bool displayMissing() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString noDisplayText() {
    return QStringLiteral(
        "zaq: no se encuentra una pantalla (DISPLAY); zaq --headless funciona sin ventanas");
}

}  // namespace zaq
