/*
 * Keeps the servers, notifications, heartbeat, safety rules and history archive in step with the
 * service settings. apply compares each group of settings with the copy it last applied, and
 * restarts only the groups that changed; on the first call every group starts. The constructor
 * routes the settings page's test sends, the per-minute and per-day listeners and the observatory
 * events to this host. Minute rows, day rows and event rows reach the archive only while a writer
 * exists. finish lets queued notifications leave and then releases the reader and the writer.
 */
#include "core/ServiceHost.h"

#include <QDir>
#include <QPointer>
#include <tuple>

#include "alpaca/AlpacaServer.h"
#include "core/AppContext.h"
#include "history/HistoryCatchUp.h"
#include "history/HistoryReader.h"
#include "history/HistoryWriter.h"
#include "mqtt/MqttPublisher.h"
#include "notify/Heartbeat.h"
#include "notify/Notifier.h"
#include "state/RoofState.h"
#include "web/WebServer.h"

namespace zaq {
namespace {

// std::tie builds tuples of references, so != compares the settings field by field; a field left
// out of a tuple never causes a restart when it changes.
auto alpacaPart(const ServiceSettings& s) {
    return std::tie(s.alpacaEnabled, s.alpacaPort, s.alpacaBind, s.alpacaDiscoveryPort);
}
auto webPart(const ServiceSettings& s) {
    return std::tie(s.webEnabled, s.webPort, s.webBind);
}
auto mqttPart(const ServiceSettings& s) {
    return std::tie(s.mqttEnabled, s.mqttHost, s.mqttPort, s.mqttUser, s.mqttPassword, s.mqttCaFile,
                    s.mqttBaseTopic, s.mqttDiscovery, s.mqttDiscoveryPrefix, s.mqttControl);
}
auto heartbeatPart(const ServiceSettings& s) {
    return std::tie(s.notifyHeartbeatUrl, s.notifyHeartbeatMinutes);
}
auto historyPart(const ServiceSettings& s) {
    return std::tie(s.historyEnabled, s.historyDatabase, s.historyPath, s.historyUrl,
                    s.historyStation, s.historyCatchUp);
}

}  // namespace

ServiceHost::ServiceHost(AppContext& app)
    : app_(app),
      notifier_(std::make_unique<Notifier>(app.events, app.messages, app.clock)),
      heartbeat_(std::make_unique<Heartbeat>(app.events, app.readings, app.messages)) {
    // The settings page's test button sends through the same notifier that real notifications use.
    app.servicesPage.setTest([this](const QString& urls, ServicesPage::Result done) {
        notifier_->sendTest(urls, std::move(done));
    });
    app.wiring.setMinuteListener([this] { archiveMinute(); });
    app.dataLogDecoder.setDayListener([this](const auto& day) { archiveDay(day); });
    // When the host is destroyed, lifetime_ goes with it and the QPointer turns null, so later
    // events are dropped instead of reaching a destroyed history_.
    app.events.subscribe([this, alive = QPointer<QObject>(&lifetime_)](const ObservatoryEvent& e) {
        if (alive && history_) {
            history_->post(EventRow{e.at.toSecsSinceEpoch(), e.key, e.text});
        }
    });
}

// Only these two listeners are cleared; the event subscription stays and relies on the QPointer
// check.
ServiceHost::~ServiceHost() {
    app_.wiring.setMinuteListener({});
    app_.dataLogDecoder.setDayListener({});
}

void ServiceHost::apply(const ServiceSettings& settings) {
    // running_ is empty until the first apply finishes, so the first call starts every group.
    if (!running_ || alpacaPart(*running_) != alpacaPart(settings)) {
        startAlpaca(settings);
    }
    if (!running_ || webPart(*running_) != webPart(settings)) {
        startWeb(settings);
    }
    if (!running_ || mqttPart(*running_) != mqttPart(settings)) {
        startMqtt(settings);
    }
    if (!running_ || heartbeatPart(*running_) != heartbeatPart(settings)) {
        heartbeat_->setRules(settings.notifyHeartbeatUrl, settings.notifyHeartbeatMinutes);
    }
    if (!running_ || historyPart(*running_) != historyPart(settings)) {
        startHistory(settings);
    }
    // The safety and notification rules are handed over on every call, without a comparison.
    app_.supervisor.setRules(safetyRules(settings));
    notifier_->setRules({settings.notifyUrls, settings.notifyEvents, settings.notifyRepeatMinutes,
                         settings.notifyCommand});
    // Stored last, so the next call compares against exactly what was applied here.
    running_ = settings;
}

void ServiceHost::finish() {
    // Notifications get their 5000 wait before the reader and the writer are released.
    notifier_->drain(5000);
    reader_.reset();
    history_.reset();
}

SafetySupervisor::Rules ServiceHost::safetyRules(const ServiceSettings& settings) {
    return {settings.safetyReopenDelayMinutes, settings.safetyStaleSeconds,
            settings.safetyCloseTimeoutSeconds, settings.safetyBackupClose};
}

ArchivePlace ServiceHost::archivePlace(const ServiceSettings& s, const Configuration& config) {
    // A relative path is joined to the data directory with plain concatenation: "historia.db" and
    // "/var/zaq/" give "/var/zaq/historia.db". An empty station name falls back to the host name.
    const QString path =
        QDir::isAbsolutePath(s.historyPath) ? s.historyPath : config.dataDirectory + s.historyPath;
    return {s.historyDatabase, path, s.historyUrl,
            s.historyStation.isEmpty() ? QSysInfo::machineHostName() : s.historyStation};
}

QString ServiceHost::spoolPath(const ArchivePlace& place, const Configuration& config) {
    // SQLite spools beside its database file, e.g. "/var/zaq/historia.db.pendiente"; any other
    // database spools to one fixed file in the data directory.
    return place.database == QLatin1String("sqlite")
               ? place.path + QStringLiteral(".pendiente")
               : config.dataDirectory + QStringLiteral("zaq-historia.pendiente");
}

// A new writer takes over once the old one has written, or spooled, what it held.
void ServiceHost::startHistory(const ServiceSettings& s) {
    // The old writer, reader and catch-up go before anything new is built, so two writers never
    // hold the archive at once.
    history_.reset();
    reader_.reset();
    catchUp_.reset();
    // While enabled, the label shows the text of an empty writer state until the first
    // archiveMinute replaces it.
    app_.settingsForm.LEstadoHistorico.text = s.historyEnabled
                                                  ? historyStateText(HistoryWriter::State())
                                                  : QStringLiteral("deshabilitado");
    if (!s.historyEnabled) {
        return;
    }
    const ArchivePlace place = archivePlace(s, app_.config);
    history_ = std::make_unique<HistoryWriter>(
        HistoryWriter::Rules{place, spoolPath(place, app_.config)},
        [this](const QString& text) { app_.messages.addMessage(text); });
    reader_ = std::make_unique<HistoryReader>(place);
    if (s.historyCatchUp) {
        catchUp_ = std::make_unique<HistoryCatchUp>(
            HistoryCatchUp::Deps{app_.queue, app_.messages, app_.settingsForm, app_.clock});
        // The start time and the lowered flag let archiveMinute start this catch-up once, for this
        // writer only.
        historyStarted_ = app_.clock.now();
        catchUpConsidered_ = false;
    }
}

// After each periodic processing: the minute's record with what else the program knows of it.
void ServiceHost::archiveMinute() {
    if (!history_) {
        return;
    }
    const HistoryWriter::State state = history_->state();
    // The catch-up starts at most once per writer, on the first minute in which the writer reports
    // started, with the newest archived moment it found and the moment the writer was made.
    if (catchUp_ && !catchUpConsidered_ && state.started) {
        catchUpConsidered_ = true;
        catchUp_->start(state.newestAtStart, historyStarted_);
    }
    const GraphRecord& record = app_.graphStore.newest();
    const std::optional<Site> site = app_.sun.site();
    // The supply reading is in tenths of a volt: 125 becomes 12.5. Any roof state other than
    // Closed counts as open, and the sun's altitude is kUnknown while no site is known.
    const MinuteState minute{app_.periodic.meanWindDirection(),
                             app_.readings.rainTotalMm,
                             app_.readings.skyTemperatureC,
                             app_.readings.supplyTenthsV * 0.1,
                             app_.safety.openingPermitted,
                             app_.supervisor.safe(),
                             roofState(app_.mainForm.PTecho) != RoofState::Closed,
                             site ? sunAltitudeAt(recordMoment(record), *site) : kUnknown};
    history_->post(minuteRowOf(record, minute));
    app_.settingsForm.LEstadoHistorico.text = historyStateText(state);
}

void ServiceHost::archiveDay(const std::vector<DataLogDecoder::Record>& day) {
    // Day records from the station log are archived only while a catch-up exists and has asked for
    // them.
    if (history_ && catchUp_ && catchUp_->asked()) {
        history_->post(catchUp_->rowsOf(day, app_.sun.site()));
    }
}

// The old server lets its port go before the new one takes it.
void ServiceHost::startAlpaca(const ServiceSettings& s) {
    alpaca_.reset();
    // With Alpaca disabled, alpaca_ stays null after the reset.
    if (s.alpacaEnabled) {
        alpaca_ = std::make_unique<AlpacaServer>(app_.weather, app_.messages,
                                                 app_.options.programDirectory);
        alpaca_->start(s.alpacaBind, s.alpacaPort.number, s.alpacaDiscoveryPort.number);
    }
}

WebApi::Deps ServiceHost::webApi() const {
    // The reader is passed as a function, so the web server and MQTT see whichever reader exists
    // when they ask: null while history is disabled, or during its restart.
    return {app_.weather,    app_.mainForm,   app_.sun,
            app_.stationExtremes, app_.chartModel, app_.graphStore,
            app_.banner,     app_.config,     [this] { return reader_.get(); }};
}

void ServiceHost::startWeb(const ServiceSettings& s) {
    web_.reset();
    if (s.webEnabled) {
        web_ = std::make_unique<WebServer>(webApi(), app_.messages);
        web_->start(s.webBind, s.webPort.number);
    }
}

// The old connection says "offline" and goes before the new one comes.
void ServiceHost::startMqtt(const ServiceSettings& s) {
    mqtt_.reset();
    if (s.mqttEnabled) {
        // The last two fields are built from the base topic: "obs" gives "zaq-obs" and
        // "obs/status".
        const MqttLink::Settings link{s.mqttHost,
                                      s.mqttPort.number,
                                      s.mqttUser,
                                      s.mqttPassword,
                                      s.mqttCaFile,
                                      QStringLiteral("zaq-") + s.mqttBaseTopic,
                                      s.mqttBaseTopic + QStringLiteral("/status")};
        mqtt_ = std::make_unique<MqttPublisher>(
            MqttPublisher::Rules{link, s.mqttBaseTopic, s.mqttDiscovery, s.mqttDiscoveryPrefix,
                                 s.mqttControl},
            webApi(), app_.weather, app_.events, app_.messages);
        mqtt_->start();
    }
}

}  // namespace zaq
