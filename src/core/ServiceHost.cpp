#include "core/ServiceHost.h"

#include <tuple>

#include "alpaca/AlpacaServer.h"
#include "core/AppContext.h"
#include "web/WebServer.h"

namespace zaq {
namespace {

auto alpacaPart(const ServiceSettings& s) {
    return std::tie(s.alpacaEnabled, s.alpacaPort, s.alpacaBind, s.alpacaDiscoveryPort);
}
auto webPart(const ServiceSettings& s) {
    return std::tie(s.webEnabled, s.webPort, s.webBind);
}

}  // namespace

ServiceHost::ServiceHost(AppContext& app) : app_(app) {}
ServiceHost::~ServiceHost() = default;

void ServiceHost::apply(const ServiceSettings& settings) {
    if (!running_ || alpacaPart(*running_) != alpacaPart(settings)) {
        startAlpaca(settings);
    }
    if (!running_ || webPart(*running_) != webPart(settings)) {
        startWeb(settings);
    }
    app_.supervisor.setRules(safetyRules(settings));
    running_ = settings;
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

void ServiceHost::startWeb(const ServiceSettings& s) {
    web_.reset();
    if (s.webEnabled) {
        web_ = std::make_unique<WebServer>(
            WebApi::Deps{app_.weather, app_.mainForm, app_.sun, app_.stationExtremes,
                         app_.chartModel, app_.banner, app_.config},
            app_.messages);
        web_->start(s.webBind, s.webPort.number);
    }
}

}  // namespace zaq
