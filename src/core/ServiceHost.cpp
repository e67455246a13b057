#include "core/ServiceHost.h"

#include <tuple>

#include "alpaca/AlpacaServer.h"
#include "core/AppContext.h"
#include "mqtt/MqttPublisher.h"
#include "notify/Heartbeat.h"
#include "notify/Notifier.h"
#include "web/WebServer.h"

namespace zaq {
namespace {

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

}  // namespace

ServiceHost::ServiceHost(AppContext& app)
    : app_(app),
      notifier_(std::make_unique<Notifier>(app.events, app.messages, app.clock)),
      heartbeat_(std::make_unique<Heartbeat>(app.events, app.readings, app.messages)) {
    app.servicesPage.setTest([this](const QString& urls, ServicesPage::Result done) {
        notifier_->sendTest(urls, std::move(done));
    });
}
ServiceHost::~ServiceHost() = default;

void ServiceHost::apply(const ServiceSettings& settings) {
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
    app_.supervisor.setRules(safetyRules(settings));
    notifier_->setRules({settings.notifyUrls, settings.notifyEvents, settings.notifyRepeatMinutes,
                         settings.notifyCommand});
    running_ = settings;
}

void ServiceHost::finish() {
    notifier_->drain(5000);
}

SafetySupervisor::Rules ServiceHost::safetyRules(const ServiceSettings& settings) {
    return {settings.safetyReopenDelayMinutes, settings.safetyStaleSeconds,
            settings.safetyCloseTimeoutSeconds, settings.safetyBackupClose};
}

// The old server lets its port go before the new one takes it.
void ServiceHost::startAlpaca(const ServiceSettings& s) {
    alpaca_.reset();
    if (s.alpacaEnabled) {
        alpaca_ = std::make_unique<AlpacaServer>(app_.weather, app_.messages,
                                                 app_.options.programDirectory);
        alpaca_->start(s.alpacaBind, s.alpacaPort.number, s.alpacaDiscoveryPort.number);
    }
}

WebApi::Deps ServiceHost::webApi() const {
    return {app_.weather,    app_.mainForm, app_.sun,   app_.stationExtremes,
            app_.chartModel, app_.banner,   app_.config};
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
