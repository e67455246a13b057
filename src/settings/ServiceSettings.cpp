#include "settings/ServiceSettings.h"

#include <QNetworkInterface>
#include <array>

#include "state/ObservatoryEvents.h"

namespace zaq {
namespace {

using S = ServiceSettings;

const std::array kKeys = {
    IniKey{"Station", "SerialDevice", "Dispositivo serie (al reiniciar):", &S::stationSerialDevice},
    IniKey{"Alpaca", "Enabled", "Servidor ASCOM Alpaca", &S::alpacaEnabled},
    IniKey{"Alpaca", "Port", "Puerto:", &S::alpacaPort},
    IniKey{"Alpaca", "Bind", "Dirección:", &S::alpacaBind},
    IniKey{"Alpaca", "DiscoveryPort", "Puerto descubrimiento:", &S::alpacaDiscoveryPort},
    IniKey{"Web", "Enabled", "Página web", &S::webEnabled},
    IniKey{"Web", "Port", "Puerto:", &S::webPort},
    IniKey{"Web", "Bind", "Dirección:", &S::webBind},
    IniKey{"Safety", "ReopenDelayMinutes", "Reapertura tras (min):", &S::safetyReopenDelayMinutes},
    IniKey{"Safety", "StaleSeconds", "Datos caducan tras (s):", &S::safetyStaleSeconds},
    IniKey{"Safety", "CloseTimeoutSeconds",
           "Techo sin cerrar tras (s):", &S::safetyCloseTimeoutSeconds},
    IniKey{"Safety", "BackupClose", "Cierre de respaldo", &S::safetyBackupClose},
    IniKey{"Safety", "AutoOpenAtStart", "Apertura Auto al iniciar", &S::safetyAutoOpenAtStart},
    IniKey{"Notifications", "Urls", "URLs de Apprise:", &S::notifyUrls, true},
    IniKey{"Notifications", "Events", "Eventos:", &S::notifyEvents},
    IniKey{"Notifications", "RepeatMinutes",
           "Repetir alarmas cada (min):", &S::notifyRepeatMinutes},
    IniKey{"Notifications", "HeartbeatUrl", "URL de latido:", &S::notifyHeartbeatUrl, true},
    IniKey{"Notifications", "HeartbeatMinutes", "Latido cada (min):", &S::notifyHeartbeatMinutes},
    IniKey{"Notifications", "Command", "Orden por evento:", &S::notifyCommand},
    IniKey{"Mqtt", "Enabled", "MQTT", &S::mqttEnabled},
    IniKey{"Mqtt", "Host", "Servidor:", &S::mqttHost},
    IniKey{"Mqtt", "Port", "Puerto:", &S::mqttPort},
    IniKey{"Mqtt", "User", "Usuario:", &S::mqttUser},
    IniKey{"Mqtt", "Password", "Contraseña:", &S::mqttPassword, true},
    IniKey{"Mqtt", "CaFile", "Certificado CA (TLS):", &S::mqttCaFile},
    IniKey{"Mqtt", "BaseTopic", "Tema base:", &S::mqttBaseTopic},
    IniKey{"Mqtt", "Discovery", "Descubrimiento de Home Assistant", &S::mqttDiscovery},
    IniKey{"Mqtt", "DiscoveryPrefix", "Prefijo de descubrimiento:", &S::mqttDiscoveryPrefix},
    IniKey{"Mqtt", "Control", "Ordenes del techo por MQTT", &S::mqttControl},
    IniKey{"History", "Enabled", "Archivo histórico", &S::historyEnabled},
    IniKey{"History", "Database", "Base de datos (sqlite, postgresql):", &S::historyDatabase},
    IniKey{"History", "Path", "Fichero SQLite:", &S::historyPath},
    IniKey{"History", "Url", "URL PostgreSQL:", &S::historyUrl, true},
    IniKey{"History", "Station", "Nombre de la estación:", &S::historyStation},
    IniKey{"History", "CatchUp", "Recuperar del datalogger al iniciar", &S::historyCatchUp},
};

// A server may listen on any address or on one of this machine's own.
bool ownAddress(const QHostAddress& address) {
    return address == QHostAddress(QHostAddress::AnyIPv4) ||
           address == QHostAddress(QHostAddress::AnyIPv6) ||
           QNetworkInterface::allAddresses().contains(address);
}

std::optional<QString> set(bool& value, const QString& text) {
    if (text == QLatin1String("true") || text == QLatin1String("false")) {
        value = text == QLatin1String("true");
        return std::nullopt;
    }
    return QStringLiteral("no es true ni false");
}

std::optional<QString> set(Port& value, const QString& text) {
    bool number = false;
    const uint port = text.toUInt(&number);
    if (!number || port > 65535) {
        return QStringLiteral("no es un puerto (1-65535, 0 = uno libre)");
    }
    value.number = static_cast<quint16>(port);
    return std::nullopt;
}

std::optional<QString> set(QHostAddress& value, const QString& text) {
    QHostAddress address;
    if (!address.setAddress(text)) {
        return QStringLiteral("no es una direccion IP");
    }
    if (!ownAddress(address)) {
        return QStringLiteral("no es una direccion de este equipo");
    }
    value = address;
    return std::nullopt;
}

// Minutes may have decimals (0.5), written with a point or a comma.
std::optional<QString> set(double& value, const QString& text) {
    bool number = false;
    const double minutes = QString(text).replace(u',', u'.').toDouble(&number);
    if (!number || !(minutes >= 0) || minutes > 24 * 60) {
        return QStringLiteral("no es un numero de 0 a 1440");
    }
    value = minutes;
    return std::nullopt;
}

std::optional<QString> set(int& value, const QString& text) {
    bool number = false;
    const int seconds = text.toInt(&number);
    if (!number || seconds < 1 || seconds > 86400) {
        return QStringLiteral("no es un numero entero de 1 a 86400");
    }
    value = seconds;
    return std::nullopt;
}

std::optional<QString> set(QString& value, const QString& text) {
    value = text;
    return std::nullopt;
}

// The events by their keys, separated by commas; none is a valid choice.
std::optional<QString> set(QStringList& value, const QString& text) {
    QStringList keys;
    for (const QString& key : text.split(u',', Qt::SkipEmptyParts)) {
        if (!eventkeys::kAll.contains(key.trimmed())) {
            return QStringLiteral("%1 no es un evento (%2)")
                .arg(key.trimmed(), eventkeys::kAll.join(u','));
        }
        keys << key.trimmed();
    }
    value = keys;
    return std::nullopt;
}

QString text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(Port value) {
    return QString::number(value.number);
}
QString text(const QHostAddress& value) {
    return value.toString();
}
QString text(const QString& value) {
    return value;
}
QString text(double value) {
    return QString::number(value);
}
QString text(int value) {
    return QString::number(value);
}
QString text(const QStringList& value) {
    return value.join(u',');
}

}  // namespace

QString IniKey::path() const {
    return QString::fromLatin1(section) + u'/' + QString::fromLatin1(name);
}

std::span<const IniKey> iniKeys() {
    return kKeys;
}

const IniKey* findIniKey(const QString& section, const QString& name) {
    for (const IniKey& key : kKeys) {
        if (section == QLatin1String(key.section) && name == QLatin1String(key.name)) {
            return &key;
        }
    }
    return nullptr;
}

QString iniText(const ServiceSettings& settings, const IniKey& key) {
    return std::visit([&](auto member) { return text(settings.*member); }, key.member);
}

std::optional<QString> setFromText(ServiceSettings& settings, const IniKey& key,
                                   const QString& value) {
    return std::visit([&](auto member) { return set(settings.*member, value.trimmed()); },
                      key.member);
}

}  // namespace zaq
