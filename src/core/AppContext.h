/*
 * Gathers every window, state record and module of the program into one object built once for the
 * run. Platform carries the machine-facing services that tests replace, and ProgramOptions carries
 * the start-up choices; both are taken at construction. Members hold references to one another,
 * handed in through their Deps braces, and to ProgramWiring, which the lambdas and hook references
 * reach for later work.
 */
#pragma once

#include <QString>

#include "automation/VerdictLine.h"
#include "automation/WeatherService.h"
#include "cameras/HttpClient.h"
#include "cameras/ImageOverlay.h"
#include "cameras/IpVideoCapture.h"
#include "cameras/SingleBoardCapture.h"
#include "control/BatteryWatch.h"
#include "control/LivePanel.h"
#include "control/RoofControl.h"
#include "control/RoofWatch.h"
#include "control/SafetyEvaluation.h"
#include "control/SafetySupervisor.h"
#include "control/SunCalculator.h"
#include "core/AcousticAlarms.h"
#include "core/MainActions.h"
#include "core/MainTimers.h"
#include "core/ProgramHooks.h"
#include "core/ProgramWiring.h"
#include "core/ServiceHost.h"
#include "core/SoundPlayer.h"
#include "core/StartupSequence.h"
#include "core/SummaryActions.h"
#include "forms/GraphsForm.h"
#include "forms/MainForm.h"
#include "forms/MessagesForm.h"
#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "forms/SummaryForm.h"
#include "graphs/ChartModel.h"
#include "graphs/ChartPictures.h"
#include "graphs/GraphStore.h"
#include "graphs/GraphsActions.h"
#include "graphs/PeriodicProcessing.h"
#include "records/Banner.h"
#include "records/ChartImages.h"
#include "records/ClarityFile.h"
#include "records/DataSources.h"
#include "records/DataTables.h"
#include "records/EasyWeatherFile.h"
#include "records/ExtremesFile.h"
#include "records/MonthYearExtremes.h"
#include "records/RainSummary.h"
#include "records/WebTemplates.h"
#include "settings/ConfigFile.h"
#include "settings/ConfigImage.h"
#include "settings/DataLogDecoder.h"
#include "settings/Datalogger.h"
#include "settings/MessagesActions.h"
#include "settings/PcSettings.h"
#include "settings/ServicesPage.h"
#include "settings/SettingEchoes.h"
#include "settings/StationSettings.h"
#include "settings/ZaqIni.h"
#include "state/ActivityLog.h"
#include "state/Clock.h"
#include "state/Configuration.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ObservatoryEvents.h"
#include "state/ReadingSums.h"
#include "state/SafetyState.h"
#include "state/StationFlags.h"
#include "state/SystemShutdown.h"
#include "station/BlockRecord.h"
#include "station/BlockRefill.h"
#include "station/ClientSocketZAQ.h"
#include "station/CommandQueue.h"
#include "station/DailyExtremes.h"
#include "station/LastDataMessage.h"
#include "station/LiveReadings.h"
#include "station/Pinger.h"
#include "station/SerialLink.h"
#include "station/ShortMessageHandler.h"
#include "station/StationDispatcher.h"
#include "station/StationExtremes.h"
#include "station/StationHooks.h"
#include "station/StationLink.h"
#include "station/WeatherDisplayFeed.h"

namespace zaq {

// What the program asks of the machine: these are replaced in tests.
struct Platform {
    // References only: the platform objects must outlive every AppContext built from them.
    const Clock& clock;
    Prompter& prompter;
    Pinger& pinger;
    SoundPlayer& sound;
    ChartPictures& chartPictures;
    SystemShutdown& shutdown;
    HttpClient& http;
};

struct ProgramOptions {
    // The current directory at start, with "/" appended.
    QString programDirectory = QStringLiteral("./");
    // Replaces /dev/ttyS(n−1) for any port number n ≥ 1.
    QString serialDevice;
    quint16 wdPort = 5557;
};

// The program's state for the whole run, owned by the program entry and handed by reference to
// the modules that need it. Members are built in the order they depend on each other.
struct AppContext {
    // Only the references and the options are set here. Every other member is built by its own
    // initializer, in declaration order.
    explicit AppContext(const Platform& platform, ProgramOptions programOptions = {})
        : clock(platform.clock),
          prompter(platform.prompter),
          pinger(platform.pinger),
          sound(platform.sound),
          chartPictures(platform.chartPictures),
          shutdown(platform.shutdown),
          http(platform.http),
          options(std::move(programOptions)) {}
    // Not copyable: members hold references into this object and lambdas capture this, so a copy
    // would still point at the original.
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const Clock& clock;
    Prompter& prompter;
    Pinger& pinger;
    SoundPlayer& sound;
    ChartPictures& chartPictures;
    SystemShutdown& shutdown;
    HttpClient& http;
    const ProgramOptions options;
    // Built with *this before every member declared below it exists. Its constructor must not
    // reach those members; using them is left to later calls.
    ProgramWiring wiring{*this};

    // The windows as data, in their order of creation.
    MainForm mainForm;
    MessagesForm messagesForm;
    GraphsForm graphsForm;
    SettingsForm settingsForm;
    SummaryForm summaryForm;
    // Declared after messagesForm, which it is built on.
    MessagesList messages{messagesForm};

    // Looked for in the program directory from the options, which are initialized above.
    ZaqIni zaqIni = ZaqIni::inDirectory(options.programDirectory);
    ConfigImage configImage;
    Configuration config;
    // configImage and config, both declared just above, are built before the file that is given
    // them.
    ConfigFile configFile{options.programDirectory + QStringLiteral("zaq.cfg"), configImage,
                          config};
    // Reads config.graphsDirectory from the config built above.
    ActivityLog activityLog{clock, messages, settingsForm, config.graphsDirectory};
    // Given the activity log, which must be declared before it.
    ObservatoryEvents events{clock, activityLog};
    WeatherDisplayFeed wdFeed{{mainForm, settingsForm, messages, clock, options.wdPort}};

    StationFlags flags;
    SafetyState safety;
    CurrentReadings readings;
    ReadingSums sums;
    BlockRecord blockRecord;
    StationExtremes stationExtremes;
    LastDataMessage lastDataMessage;

    // Declared before every module that sends orders; the roof watch, the link and the datalogger,
    // among others, take it by reference.
    CommandQueue queue{messages, events};
    LivePanel livePanel{mainForm, readings, safety, flags};
    // Starts with rules made from a default ServiceSettings; setRules can replace them later.
    SafetySupervisor supervisor{{safety, readings, mainForm, clock, events},
                                ServiceHost::safetyRules(ServiceSettings())};
    // Supervisor, roof watch, roof control, battery watch and safety evaluation are declared so
    // that each takes only the ones before it. The evaluation needs the roof and the battery
    // watch, the roof needs the watch, and the watch needs the supervisor.
    RoofWatch roofWatch{{readings, settingsForm, supervisor, queue, messages, events, clock}};
    RoofControl roof{{mainForm, settingsForm, safety, supervisor, roofWatch, queue, prompter}};
    // Writing the rain summary is left to the wiring, called when the battery watch asks for it.
    BatteryWatch batteryWatch{{settingsForm, readings, flags, messages, events, clock, shutdown,
                               [this] { wiring.writeRainSummary(); }}};
    SafetyEvaluation safetyEvaluation{
        {readings, config.limits, safety, mainForm, batteryWatch, supervisor, roof}};

    SunCalculator sun{{settingsForm, messagesForm, mainForm, config, clock, prompter}};
    // This lambda, like the one given to the periodic processing, asks the wiring for clear-sky
    // radiation at call time. Neither depends on the order of the sun calculator here.
    GraphStore graphStore{
        options.programDirectory + QStringLiteral("zaqgraf.hex"), clock, messages,
        [this](const QDateTime& t) { return wiring.expectedClearSkyRadiation(t); }};
    ChartModel chartModel;
    PeriodicProcessing periodic{
        {sums, readings, flags, graphStore, chartModel, mainForm, clock,
         [this](const QDateTime& t) { return wiring.expectedClearSkyRadiation(t); },
         [this] { wiring.writePeriodicFiles(); }}};
    // One DataSources is shared by the tables, EasyWeather, Clarity and rain-summary writers
    // below.
    DataSources dataSources{config,   readings,     graphStore, safety, periodic,
                            mainForm, settingsForm, messages,   clock};
    DataTables dataTables{dataSources};
    EasyWeatherFile easyWeather{dataSources};
    ClarityFile clarity{dataSources};
    RainSummary rainSummary{dataSources};
    MonthYearExtremes monthYearExtremes;
    WebTemplates webTemplates{{readings, stationExtremes, monthYearExtremes, graphStore, config,
                               chartModel, messages, clock, options.programDirectory}};
    // Given a callback into the wiring for writing the web templates.
    ExtremesFile extremesFile{{stationExtremes, monthYearExtremes, readings, config, messages,
                               clock, options.programDirectory + QStringLiteral("extremas.txt"),
                               [this] { wiring.writeWebTemplates(); }}};
    Banner banner{{mainForm, settingsForm, config, readings, graphStore, messages, prompter, clock,
                   options.programDirectory}};
    ChartImages chartImages{{chartModel, chartPictures, config, sums, prompter}};
    ImageOverlay overlay{{mainForm, settingsForm, config, readings, banner, messages, prompter,
                          clock, options.programDirectory}};
    SingleBoardCapture singleBoard{{settingsForm, config, http, messages, overlay}};
    IpVideoCapture ipVideo{{settingsForm, config, http, messages, overlay}};
    // Where every hook lands.
    LiveFollowUp& liveFollowUp = wiring;
    // Like liveFollowUp above, each hook is the same wiring object bound as another interface it
    // implements. The station modules below report back into it through these.
    GraphFeed& graphFeed = wiring;
    ExtremesSink& extremes = wiring;
    DumpDecoder& dumpDecoder = wiring;
    WdCaptureTap& wdTap = wiring;
    LinkHooks& linkHooks = wiring;
    TimerDuties& timerDuties = wiring;

    // The receiving chain is built from the inside out: the extremes, readings, refill and
    // short-message handlers first, then the dispatcher that takes them, then the link that takes
    // the dispatcher.
    DailyExtremes dailyExtremes{stationExtremes, mainForm};
    LiveReadings liveReadings{readings, sums, flags, clock, settingsForm, liveFollowUp};
    BlockRefill blockRefill{blockRecord, clock, messages, graphFeed};
    SettingEchoes settingEchoes{settingsForm, mainForm, flags, activityLog};
    ShortMessageHandler shortMessages{{mainForm, settingsForm, messagesForm, messages, activityLog,
                                       flags, readings, graphFeed, dumpDecoder, settingEchoes,
                                       clock}};
    StationDispatcher dispatcher{{flags, sums, lastDataMessage, messagesForm, messages,
                                  shortMessages, liveReadings, blockRefill, extremes, wdTap}};

    // The configured port, with the serialDevice option passed beside it.
    SerialLink serial{config.serialPort, options.serialDevice};
    // Bytes from the socket client go to the wiring, as do bytes from the weather service below.
    ClientSocketZAQ client{messages, flags,
                           [this](const QByteArray& bytes) { wiring.feedStationBytes(bytes); }};
    StationLink link{{queue, serial, client, dispatcher, flags, safety, mainForm, settingsForm,
                      config, pinger, messages, activityLog, events, clock, linkHooks}};

    DataLogDecoder dataLogDecoder{config, messages};
    Datalogger datalogger{
        {messagesForm, messages, settingsForm, config, queue, serial, flags, prompter, clock}};
    GraphsActions graphsActions{{graphsForm, chartModel, graphStore, queue, settingsForm, config,
                                 messages, prompter, chartPictures, clock,
                                 options.programDirectory}};
    // Choosing a sky range is passed to the wiring by item number.
    PcSettings pcSettings{{settingsForm, graphsForm, configImage, config, configFile, prompter,
                           flags, [this](int item) { wiring.selectSkyRange(item); }}};
    StationSettings stationSettings{{settingsForm, mainForm, configImage, config, configFile, queue,
                                     flags, prompter, pinger, clock}};
    ServicesPage servicesPage{{settingsForm, prompter, zaqIni}};
    // Declared after safetyEvaluation, which it re-runs when a station alarm sounds.
    AcousticAlarms alarms{{settingsForm, flags, safety, sound, activityLog, safetyEvaluation, clock,
                           options.programDirectory}};
    StartupSequence startup{{flags, config, settingsForm, mainForm, queue, link, serial, client,
                             messages, activityLog, liveFollowUp, clock}};
    // The timers take the roof control, supervisor and roof watch, as well as the startup sequence
    // and alarms, all declared above.
    MainTimers timers{{link, startup, alarms, queue, messages, flags, mainForm, settingsForm,
                       timerDuties, roof, supervisor, roofWatch}};
    MessagesActions messagesActions{
        {messagesForm, messages, settingsForm, config, queue, prompter, clock}};
    WeatherService weather{{readings, safety, lastDataMessage, mainForm, settingsForm, queue, roof,
                            supervisor, roofWatch, events, messages, clock,
                            [this](const QByteArray& b) { wiring.feedStationBytes(b); }}};
    // Built on the weather service declared just above.
    VerdictLine verdictLine{weather, mainForm};
    MainActions actions{{mainForm, messagesForm, graphsForm, settingsForm, summaryForm, clock}};
    // The button actions take only windows, clock, readings and the banner, all built earlier.
    SummaryActions summaryActions{{summaryForm, mainForm, readings, banner}};
};

}  // namespace zaq
