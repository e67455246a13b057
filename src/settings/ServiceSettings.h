#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <variant>

#include "state/ObservatoryEvents.h"

namespace zaq {

// A TCP or UDP port of a service: 0 takes a free one, said in the messages list.
struct Port {
    quint16 number;
    bool operator==(const Port&) const = default;
};

// Everything the station PC never had, as zaq.ini keeps it: one section per service. The
// defaults are those of the members.
struct ServiceSettings {
    // Replaces /dev/ttyS(n-1) of zaq.cfg's port number; read at start.
    QString stationSerialDevice;

    bool alpacaEnabled = false;
    Port alpacaPort{11111};
    QHostAddress alpacaBind{QHostAddress::LocalHost};
    Port alpacaDiscoveryPort{32227};

    bool webEnabled = false;
    Port webPort{8080};
    QHostAddress webBind{QHostAddress::LocalHost};

    // The unattended verdict: safe again only after this long of unbroken permission (0: at
    // once, as the panel), unsafe when the newest live message is older than the seconds.
    double safetyReopenDelayMinutes = 10;
    int safetyStaleSeconds = 60;
    // A roof order not carried out in this time is sent again, then alarmed; a roof the station
    // left open in unsafe weather is closed from here when the backup close is on.
    int safetyCloseTimeoutSeconds = 120;
    bool safetyBackupClose = true;
    // "Apertura Auto" ticked at start, for an observatory PC nobody sits at.
    bool safetyAutoOpenAtStart = false;

    // Apprise URLs, separated by spaces: they carry tokens and passwords.
    QString notifyUrls;
    // The events sent, by key; an alarm is sent again every RepeatMinutes while it lasts.
    QStringList notifyEvents = eventkeys::kAll;
    int notifyRepeatMinutes = 30;
    // A push monitor's address, asked every HeartbeatMinutes (decimals allowed) while all is well.
    QString notifyHeartbeatUrl;
    double notifyHeartbeatMinutes = 5;
    // Run once per event sent, with the event's key, time and text.
    QString notifyCommand;

    // The broker for home automation; the base topic names this installation.
    bool mqttEnabled = false;
    QString mqttHost = QStringLiteral("127.0.0.1");
    Port mqttPort{1883};
    QString mqttUser;
    QString mqttPassword;
    QString mqttCaFile;
    QString mqttBaseTopic = QStringLiteral("zaq");
    bool mqttDiscovery = true;
    QString mqttDiscoveryPrefix = QStringLiteral("homeassistant");
    // The roof's orders from MQTT, under the network surfaces' rules.
    bool mqttControl = false;

    // The archive of every minute: "sqlite" (Path, in the data directory when relative) or
    // "postgresql" (Url, postgresql://user:password@host:port/database), shared by several
    // stations, each under its name (empty: this machine's). CatchUp fills a PC's absence from
    // the station's datalogger.
    bool historyEnabled = true;
    QString historyDatabase = QStringLiteral("sqlite");
    QString historyPath = QStringLiteral("zaq-historia.sqlite");
    QString historyUrl;
    QString historyStation;
    bool historyCatchUp = true;

    bool operator==(const ServiceSettings&) const = default;
};

// One key of zaq.ini: its section and name, its caption on the settings page, the member it
// sets, and whether its value is a secret, never shown. A section is its keys' rows.
struct IniKey {
    using Member = std::variant<bool ServiceSettings::*, Port ServiceSettings::*,
                                QHostAddress ServiceSettings::*, QString ServiceSettings::*,
                                double ServiceSettings::*, int ServiceSettings::*,
                                QStringList ServiceSettings::*>;
    const char* section;
    const char* name;
    const char* caption;  // on the settings window's "Servicios" page
    Member member;
    bool secret = false;

    // "Web/Port": how an override and the settings page name it.
    QString path() const;
};

std::span<const IniKey> iniKeys();
const IniKey* findIniKey(const QString& section, const QString& name);

// The value as zaq.ini writes it.
QString iniText(const ServiceSettings& settings, const IniKey& key);
// Sets the key from its text; when the text is not a value of the key, leaves it and returns
// what was wrong, in the program's words ("no es un puerto (1-65535, 0 = uno libre)").
std::optional<QString> setFromText(ServiceSettings& settings, const IniKey& key,
                                   const QString& text);

}  // namespace zaq
