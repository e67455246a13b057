#pragma once

#include <memory>
#include <optional>

#include "control/SafetySupervisor.h"
#include "settings/ServiceSettings.h"

namespace zaq {

class AlpacaServer;
class WebServer;
struct AppContext;

// What zaq.ini sets while the program runs: the servers, each with the settings it was last given
// (a change stops it and starts it again on its new port, while the rest of the program runs on),
// and the unattended verdict's rules.
class ServiceHost {
  public:
    explicit ServiceHost(AppContext& app);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    void apply(const ServiceSettings& settings);
    static SafetySupervisor::Rules safetyRules(const ServiceSettings& settings);

  private:
    void startAlpaca(const ServiceSettings& s);
    void startWeb(const ServiceSettings& s);

    AppContext& app_;
    std::optional<ServiceSettings> running_;
    std::unique_ptr<AlpacaServer> alpaca_;
    std::unique_ptr<WebServer> web_;
};

}  // namespace zaq
