#pragma once

#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

#include "control/SafetySupervisor.h"
#include "history/Archive.h"
#include "settings/DataLogDecoder.h"
#include "settings/ServiceSettings.h"
#include "web/WebApi.h"

namespace zaq {

class AlpacaServer;
class Heartbeat;
class HistoryCatchUp;
class HistoryReader;
class HistoryWriter;
class MqttPublisher;
class Notifier;
class WebServer;
struct AppContext;
struct Configuration;

// What zaq.ini sets while the program runs: the servers, each with the settings it was last given
// (a change stops it and starts it again on its new port, while the rest of the program runs on),
// the unattended verdict's rules, the notifications with their heartbeat, and the archive.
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
    // The archive of the settings: a relative SQLite path lies in the data directory, and so
    // does the spool of rows waiting for it.
    static ArchivePlace archivePlace(const ServiceSettings& settings, const Configuration& config);
    static QString spoolPath(const ArchivePlace& place, const Configuration& config);

  private:
    void startAlpaca(const ServiceSettings& s);
    void startWeb(const ServiceSettings& s);
    void startMqtt(const ServiceSettings& s);
    void startHistory(const ServiceSettings& s);
    void archiveMinute();
    void archiveDay(const std::vector<DataLogDecoder::Record>& day);
    WebApi::Deps webApi() const;

    AppContext& app_;
    std::optional<ServiceSettings> running_;
    std::unique_ptr<AlpacaServer> alpaca_;
    std::unique_ptr<WebServer> web_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Heartbeat> heartbeat_;
    std::unique_ptr<MqttPublisher> mqtt_;
    std::unique_ptr<HistoryWriter> history_;
    std::unique_ptr<HistoryReader> reader_;
    std::unique_ptr<HistoryCatchUp> catchUp_;
    QDateTime historyStarted_;
    bool catchUpConsidered_ = false;
    // The event stream outlives this host: its subscription asks whether the host is still here.
    QObject lifetime_;
};

}  // namespace zaq
