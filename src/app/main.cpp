// The program entry: the application, its five windows in their order, and the message loop.
// With --headless the same objects run without windows (on Qt's offscreen platform, so pictures
// can still be drawn) and every line of the messages list goes to standard output.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/SetupDialogue.h"
#include "automation/ServerRegistration.h"
#include "automation/WeatherObject.h"
#include "cameras/NetworkHttpClient.h"
#include "core/AlsaSoundPlayer.h"
#include "core/AppContext.h"
#include "core/CommandShutdown.h"
#include "core/HeadlessPrompter.h"
#include "core/ProgramLife.h"
#include "core/QtChatter.h"
#include "core/QuitSignals.h"
#include "core/ServiceHost.h"
#include "core/WindowConstruction.h"
#include "core/WindowedApplication.h"
#include "history/Archive.h"
#include "history/HistoryImport.h"
#include "history/HistorySpool.h"
#include "history/HistoryWriter.h"
#include "state/ProgramVersion.h"
#include "station/IcmpPinger.h"
#include "windows/ChartPicturesView.h"
#include "windows/GraphsWindow.h"
#include "windows/MainWindow.h"
#include "windows/MessagesWindow.h"
#include "windows/PrompterView.h"
#include "windows/SettingsWindow.h"
#include "windows/SummaryWindow.h"

namespace {

// The windows of the program, created in the order main, messages, graphs, settings, summary.
struct Windows {
    // In a headless run these stay null, so only code under headless == nullptr may dereference
    // them.
    std::unique_ptr<zaq::MainWindow> main;
    std::unique_ptr<zaq::MessagesWindow> messages;
    std::unique_ptr<zaq::GraphsWindow> graphs;
    std::unique_ptr<zaq::SettingsWindow> settings;
    std::unique_ptr<zaq::SummaryWindow> summary;
};

// Builds the platform services, the AppContext, the automation object, the service host and,
// unless headless is set, the windows; then runs Qt's loop and returns its exit code. headless is
// non-null exactly when the run has no windows, and then the same object is also the prompter.
int run(const zaq::CommandLine& args, const QString& programDirectory,
        const QString& registrationFailure, zaq::Prompter& prompter,
        zaq::HeadlessPrompter* headless, bool startedWithoutDisplay) {
    zaq::SystemClock clock;
    // The pinger must exist before the AppContext that owns the messages list, so it captures this
    // pointer by reference; reports made before it is set are dropped.
    zaq::MessagesList* messages = nullptr;
    zaq::IcmpPinger pinger([&messages](const QString& why) {
        if (messages != nullptr) {
            messages->addMessage(why);
        }
    });
    zaq::AlsaSoundPlayer sound;
    zaq::ChartPicturesView chartPictures;
    zaq::CommandShutdown shutdown;
    zaq::NetworkHttpClient http;
    // Read once here; the serial device from the effective settings goes into the AppContext's
    // options, and the same settings are applied to the service host below.
    const zaq::EffectiveSettings effective =
        zaq::effectiveSettings(zaq::ZaqIni::inDirectory(programDirectory), args);
    // The locals passed in are declared before app, so they are destroyed after it.
    zaq::AppContext app({clock, prompter, pinger, sound, chartPictures, shutdown, http},
                        {programDirectory, effective.settings.stationSerialDevice, args.wdPort});
    messages = &app.messages;
    // Both the messages list and the wiring's status lines are echoed to standard output, flushed
    // at once so a pipe sees each line as it comes.
    if (headless != nullptr) {
        headless->attach(app.messages);
        app.messages.addListener([](const QString& line) {
            std::fputs(line.toUtf8().constData(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
        app.wiring.setStatusListener([](const QString& line) {
            std::fputs(line.toUtf8().constData(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
    }

    if (!registrationFailure.isEmpty()) {
        app.messages.addMessage(QStringLiteral("zaq.Weather sin registrar: ") +
                                registrationFailure);
    }
    if (startedWithoutDisplay) {
        app.messages.addMessage(QStringLiteral(
            "Iniciado por un cliente de automatizacion sin pantalla: sin ventanas."));
    }
    // A program started for a client ends with its last client, as the signals end it.
    zaq::WeatherObject weatherObject(app.weather, app.messages,
                                     args.server == zaq::ServerSwitch::Automation
                                         ? std::function<void()>([] { QCoreApplication::exit(0); })
                                         : std::function<void()>());
    weatherObject.publish();
    // Complaints about unusable zaq.ini values are only reported; the run goes on with the
    // effective settings.
    for (const QString& complaint : effective.complaints) {
        app.messages.addMessage(complaint);
    }
    zaq::ServiceHost services(app);
    services.apply(effective.settings);
    // A headless observatory PC has nobody to tick it.
    if (effective.settings.safetyAutoOpenAtStart) {
        app.settingsForm.CBAperturaAuto.checked = true;
        app.messages.addMessage(QStringLiteral(
            "Apertura Auto activada al iniciar (zaq.ini [Safety] AutoOpenAtStart)."));
    }
    app.servicesPage.show(effective.settings);
    // The lambda holds services by reference; services lives until run returns, after the loop has
    // ended.
    app.servicesPage.setApply([&services](const zaq::ServiceSettings& s) { services.apply(s); });

    // Construction is interleaved with the window objects: constructMainWindow comes before the
    // main, messages and graphs windows, constructSettingsWindow before the settings and summary
    // windows.
    zaq::WindowConstruction construction(app);
    Windows windows;
    construction.constructMainWindow();
    if (headless == nullptr) {
        // A relative name, resolved in the current directory, which chooseProgramDirectory has
        // made the program directory.
        if (QFile::exists(QStringLiteral("zaq.ico"))) {
            QApplication::setWindowIcon(QIcon(QStringLiteral("zaq.ico")));
        }
        windows.main = std::make_unique<zaq::MainWindow>(app);
        windows.messages = std::make_unique<zaq::MessagesWindow>(app);
        windows.graphs = std::make_unique<zaq::GraphsWindow>(app);
    }
    construction.constructSettingsWindow();
    if (headless == nullptr) {
        windows.settings = std::make_unique<zaq::SettingsWindow>(app);
        windows.summary = std::make_unique<zaq::SummaryWindow>(app.summaryForm, app.summaryActions);
        // Only in windowed mode, since windows.main is null otherwise.
        windows.main->refresh();
    }
    zaq::installQuitSignals();
    // The journal file sits in the program directory; started is recorded before the timers begin
    // and stopped after the loop, with the signal name that ended it.
    zaq::ProgramLife life(app.events,
                          app.options.programDirectory + QStringLiteral("zaq.enmarcha"));
    life.started();
    app.timers.start();
    // Returns the code given to exit, for example 0 from the weather object when its last client
    // leaves.
    const int code = QCoreApplication::exec();
    life.stopped(QString::fromLatin1(zaq::quitSignalName()));
    // Called after the loop but before any local here is destroyed, so the services still see a
    // whole AppContext.
    services.finish();
    // A journal tells a clean stop from a crash.
    if (headless != nullptr) {
        // An empty name gives a plain "Fin de ZAQ"; a signal name is added in parentheses.
        const QString signal = QString::fromLatin1(zaq::quitSignalName());
        std::fputs((signal.isEmpty() ? QStringLiteral("Fin de ZAQ\n")
                                     : QStringLiteral("Fin de ZAQ (señal %1)\n").arg(signal))
                       .toUtf8()
                       .constData(),
                   stdout);
        std::fflush(stdout);
    }
    return code;
}

// The program's state as zaq.cfg and zaq.ini leave it, without its loop, for a task that ends.
template <typename Task>
int withProgramState(const QString& programDirectory, zaq::Prompter& prompter, Task task) {
    // The pinger discards its reports, and the options carry no serial device and port 0; only the
    // settings window's construction is done, with no window objects and no loop.
    zaq::SystemClock clock;
    zaq::IcmpPinger pinger([](const QString&) {});
    zaq::AlsaSoundPlayer sound;
    zaq::ChartPicturesView chartPictures;
    zaq::CommandShutdown shutdown;
    zaq::NetworkHttpClient http;
    zaq::AppContext app({clock, prompter, pinger, sound, chartPictures, shutdown, http},
                        {programDirectory, QString(), 0});
    zaq::WindowConstruction(app).constructSettingsWindow();
    return task(app);
}

// zaq --setup: the dialogue on the terminal, with the program's state to save through.
int runSetup(const QString& programDirectory) {
    // The dialogue is both the questioner and the program's prompter, so the save's warnings and
    // the questions share one output.
    QTextStream in(stdin);
    QTextStream out(stdout);
    zaq::SetupDialogue dialogue(in, out);
    return withProgramState(programDirectory, dialogue,
                            [&](zaq::AppContext& app) { return dialogue.run(app, app.zaqIni); });
}

// The text to a stream as UTF-8.
void print(std::FILE* stream, const QString& text) {
    // No newline is added; callers append their own.
    std::fputs(text.toUtf8().constData(), stream);
}

// zaq --print-settings: zaq.ini's keys in use, then the archive's state.
int runPrintSettings(const zaq::CommandLine& args, const QString& programDirectory) {
    zaq::HeadlessPrompter prompter;
    return withProgramState(programDirectory, prompter, [&](zaq::AppContext& app) {
        const zaq::EffectiveSettings effective = zaq::effectiveSettings(app.zaqIni, args);
        print(stdout, zaq::settingsText(app.zaqIni, effective));
        // With the archive disabled only the settings are printed, still with exit code 0.
        if (!effective.settings.historyEnabled) {
            return 0;
        }
        const zaq::ArchivePlace place =
            zaq::ServiceHost::archivePlace(effective.settings, app.config);
        zaq::HistoryWriter::State state;
        // The count of waiting minutes is the number of minutes in the spool file that the archive
        // place and zaq.cfg select.
        state.waiting =
            static_cast<qint64>(zaq::HistorySpool(zaq::ServiceHost::spoolPath(place, app.config))
                                    .read()
                                    .minutes.size());
        zaq::Archive archive(place);
        // When the archive cannot be opened its error stands in the printed line in place of its
        // status.
        if (archive.open()) {
            state.archive = archive.status();
        } else {
            state.problem = archive.error();
        }
        print(stdout, QStringLiteral("; Archivo historico %1: %2\n")
                          .arg(zaq::archiveName(place), zaq::historyStateText(state)));
        return 0;
    });
}

// zaq --import-history: the files into the archive, a progress bar on a terminal, a summary.
int runImport(const zaq::CommandLine& args, const QString& programDirectory) {
    zaq::HeadlessPrompter prompter;
    return withProgramState(programDirectory, prompter, [&](zaq::AppContext& app) {
        const zaq::EffectiveSettings effective = zaq::effectiveSettings(app.zaqIni, args);
        const zaq::ArchivePlace place =
            zaq::ServiceHost::archivePlace(effective.settings, app.config);
        zaq::Archive archive(place);
        // Unlike --print-settings, this opens with true; a failure ends the import with exit code
        // 1 and nothing imported.
        if (!archive.open(true)) {
            print(stderr, QStringLiteral("zaq: archivo historico %1: %2\n")
                              .arg(zaq::archiveName(place), archive.error()));
            return 1;
        }
        // A set-aside archive is reported, and the import goes on into the new one.
        if (!archive.setAside().isEmpty()) {
            print(stderr, QStringLiteral("Archivo historico dañado: apartado como %1; se empieza "
                                         "uno nuevo\n")
                              .arg(archive.setAside()));
        }
        // The progress bar is drawn only when standard error is a terminal, so a redirected log
        // gets just the message lines.
        const bool terminal = isatty(STDERR_FILENO) != 0;
        bool barShown = false;
        zaq::HistoryImport import({archive, app.sun.site(),
                                   [&](const QString& line) {
                                       // The bar ends with no newline, so a message that follows a
                                       // bar first ends that line.
                                       print(stderr, QString(barShown ? "\n" : "") + line + u'\n');
                                       barShown = false;
                                   },
                                   [&](const zaq::HistoryImport::Progress& p) {
                                       if (terminal) {
                                           // The carriage return rewinds to the line's start, so
                                           // each progress text overwrites the last.
                                           print(stderr, u'\r' + zaq::progressText(p));
                                           barShown = true;
                                       }
                                   }});
        const zaq::HistoryImport::Summary summary = import.run(args.importPaths);
        // Ends a bar still on screen before the summary goes to standard output.
        if (barShown) {
            print(stderr, QStringLiteral("\n"));
        }
        print(stdout, zaq::summaryText(summary) + u'\n');
        // The exit code is 1 whenever the summary records a failure, even if other files were
        // imported.
        return summary.failed ? 1 : 0;
    });
}

// The name and version the HTTP and WebSocket answers carry ("Server: ZAQ/1.0.0.0").
void nameApplication() {
    // Run right after each QApplication is made, in both the headless and windowed paths.
    QCoreApplication::setApplicationName(QStringLiteral("ZAQ"));
    QCoreApplication::setApplicationVersion(zaq::programVersionText());
}

QString programPath(const char* argv0) {
    // The target of /proc/self/exe is the running binary; where it cannot be read, argv[0] is
    // resolved against the current directory, by then the program directory.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : exe;
}

// The automation server's registration, as its switches ask; returns the exit code when the
// program ends here.
std::optional<int> registerAsAsked(const zaq::CommandLine& args, const QString& programDirectory,
                                   const char* argv0, QString& failure) {
    const auto files = zaq::RegistrationFiles::fromEnvironment();
    QString directory = programDirectory;
    // chooseProgramDirectory always ends the path with '/', so one chop removes it: "/opt/zaq/"
    // becomes "/opt/zaq".
    directory.chop(1);
    switch (args.server) {
        case zaq::ServerSwitch::RegServer:
        case zaq::ServerSwitch::Register:
            // A failed Register is tolerated: failure keeps the text for the messages list and the
            // program runs on; only RegServer ends with 1.
            if (!zaq::registerServer(files, programPath(argv0), directory, failure) &&
                args.server == zaq::ServerSwitch::RegServer) {
                print(stderr, QStringLiteral("zaq: ") + failure + u'\n');
                return 1;
            }
            break;
        case zaq::ServerSwitch::UnregServer:
            // Unregistering always ends the program, with 0 on success and 1 on failure.
            if (!zaq::unregisterServer(files, failure)) {
                print(stderr, QStringLiteral("zaq: ") + failure + u'\n');
                return 1;
            }
            return 0;
        case zaq::ServerSwitch::Automation:
            break;
    }
    // A successful RegServer ends with 0; Register and Automation return nullopt and go on to run.
    if (args.server == zaq::ServerSwitch::RegServer) {
        return 0;
    }
    return std::nullopt;
}

// The program directory: the one given, made current so that "./" names it, or the current one.
std::optional<QString> chooseProgramDirectory(const QString& given) {
    // An empty path keeps the current directory; a directory that cannot be made current gives
    // nullopt, and main exits with 2.
    if (!given.isEmpty() && !QDir::setCurrent(given)) {
        return std::nullopt;
    }
    return QDir::currentPath() + u'/';
}

}  // namespace

// Help, version and refusals are answered before any Qt application exists, so they work on a
// machine without a display.
int main(int argc, char** argv) {
    // argv[0] is skipped and each argument decoded in the local 8-bit encoding.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const zaq::CommandLine args = zaq::readCommandLine(arguments);
    // Help and version exit 0 and a refusal exits 2, all before any QApplication, so no display is
    // needed.
    switch (args.action) {
        case zaq::CommandLine::Action::ShowHelp:
        case zaq::CommandLine::Action::ShowVersion:
            print(stdout, args.text);
            return 0;
        case zaq::CommandLine::Action::Refuse:
            print(stderr, args.text + u'\n');
            return 2;
        case zaq::CommandLine::Action::PrintSettings:
        case zaq::CommandLine::Action::Setup:
        case zaq::CommandLine::Action::ImportHistory:
        case zaq::CommandLine::Action::Run:
            break;
    }
    const auto programDirectory = chooseProgramDirectory(args.programDirectory);
    if (!programDirectory) {
        print(stderr, QStringLiteral("zaq: no se puede usar el directorio ") +
                          args.programDirectory + u'\n');
        return 2;
    }
    if (args.action == zaq::CommandLine::Action::Setup) {
        // The offscreen platform lets a QApplication exist on a terminal without a display while
        // the settings window's construction runs.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zaq::filterPlatformChatter();
        QApplication application(argc, argv);
        return runSetup(*programDirectory);
    }
    if (args.action == zaq::CommandLine::Action::PrintSettings ||
        args.action == zaq::CommandLine::Action::ImportHistory) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zaq::filterPlatformChatter();
        QApplication application(argc, argv);
        return args.action == zaq::CommandLine::Action::PrintSettings
                   ? runPrintSettings(args, *programDirectory)
                   : runImport(args, *programDirectory);
    }
    // Registration needs no display: it comes before any window.
    QString registrationFailure;
    // Placed after the directory is chosen, since registration records that directory.
    if (const auto ended = registerAsAsked(args, *programDirectory, argv[0], registrationFailure)) {
        return *ended;
    }
    // A program the bus starts for an INDI driver or a script on a headless observatory PC has
    // no one to show windows to: it serves its clients without them.
    const bool noDisplay = zaq::displayMissing();
    // Only an automation start with no display runs without windows; a plain start with no display
    // is refused below with exit code 2.
    const bool startedWithoutDisplay =
        !args.headless && noDisplay && args.server == zaq::ServerSwitch::Automation;
    if (!args.headless && noDisplay && !startedWithoutDisplay) {
        print(stderr, zaq::noDisplayText() + u'\n');
        return 2;
    }
    // The outer catch covers the headless path and the making of the application; in windowed mode
    // the inner catch reports through the PrompterView while it still exists.
    try {
        if (args.headless || startedWithoutDisplay) {
            // No display: the chart pictures are still drawn, off the screen.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            zaq::filterPlatformChatter();
            QApplication application(argc, argv);
            nameApplication();
            zaq::HeadlessPrompter prompter;
            // The same HeadlessPrompter serves as the prompter and as the headless hook, which
            // turns off every window.
            return run(args, *programDirectory, registrationFailure, prompter, &prompter,
                       startedWithoutDisplay);
        }
        QApplication application(argc, argv);
        nameApplication();
        zaq::applyWindowedApplicationRules();
        zaq::PrompterView prompter;
        try {
            return run(args, *programDirectory, registrationFailure, prompter, nullptr, false);
        } catch (const std::exception& error) {
            prompter.reportError(QString::fromLocal8Bit(error.what()));
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ZAQ: %s\n", error.what());
        return 1;
    }
}
