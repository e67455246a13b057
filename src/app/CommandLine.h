#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "automation/ServerRegistration.h"
#include "settings/ServiceSettings.h"
#include "settings/ZaqIni.h"

namespace zaq {

// The program's command line, read before any window exists.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, PrintSettings, Setup, ImportHistory, Refuse };

    Action action = Action::Run;
    bool headless = false;
    ServerSwitch server = ServerSwitch::Register;
    QString programDirectory;
    // --import-history: the files and folders to import.
    QStringList importPaths;
    // The Weather Display feed port (ZAQ_WD_PORT).
    quint16 wdPort = 5557;
    // A zaq.ini key an option sets for this run: "--web 8081" is Web/Enabled=true and
    // Web/Port=8081.
    struct Override {
        QString option;
        QString key;
        QString value;
    };
    std::vector<Override> overrides;
    // For Help, Version and Refuse: what to print (Refuse: one line for standard error).
    QString text;
};

// Arguments after the program name; the environment gives ZAQ_SERIAL_DEVICE and ZAQ_WD_PORT.
CommandLine readCommandLine(QStringList arguments);

// The settings of zaq.ini with the options' overrides, each key's source, and a line for every
// value that could not be used.
struct EffectiveSettings {
    ServiceSettings settings;
    QStringList complaints;
    QHash<QString, QString> sources;  // "Web/Port" → "zaq.ini", "--web"; missing: the default
};
EffectiveSettings effectiveSettings(const ZaqIni& ini, const CommandLine& line);
// "--print-settings": every key with its value and source, secrets masked.
QString settingsText(const ZaqIni& ini, const EffectiveSettings& effective);

// Windows need a display: none is named by QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY.
bool displayMissing();
QString noDisplayText();

}  // namespace zaq
