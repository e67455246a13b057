#pragma once

#include <memory>
#include <optional>

#include "control/SafetySupervisor.h"
#include "settings/ServiceSettings.h"
#include "web/WebApi.h"

namespace zaq {

class AlpacaServer;
class Heartbeat;
class MqttPublisher;
class Notifier;
class WebServer;
struct AppContext;

// What zaq.ini sets while the program runs: the servers, each with the settings it was last given
// (a change stops it and starts it again on its new port, while the rest of the program runs on),
// the unattended verdict's rules, and the notifications with their heartbeat.
class ServiceHost {
  public:
    explicit ServiceHost(AppContext& app);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    void apply(const ServiceSettings& settings);
    // The notifications still waiting get a few seconds to leave.
    void finish();
    static SafetySupervisor::Rules safetyRules(const ServiceSettings& settings);

  private:
    void startAlpaca(const ServiceSettings& s);
    void startWeb(const ServiceSettings& s);
    void startMqtt(const ServiceSettings& s);
    WebApi::Deps webApi() const;

    AppContext& app_;
    std::optional<ServiceSettings> running_;
    std::unique_ptr<AlpacaServer> alpaca_;
    std::unique_ptr<WebServer> web_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Heartbeat> heartbeat_;
    std::unique_ptr<MqttPublisher> mqtt_;
};

}  // namespace zaq
