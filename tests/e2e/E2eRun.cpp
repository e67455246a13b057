/*
 * Runs the station simulator and zaq as child processes, feeds zaq a configuration written here,
 * and records every line each program prints with the test clock's time. The clock starts with the
 * object and restarts when zaq starts, so line times and `runFor` deadlines count from zaq's
 * start. `collect` is the single reader: `startSimulator`, `runFor`, `signalZaq`, `zaqExitCode`
 * and `stop` pull output only through it. The query methods (`received`, `sent`, `portSaid`, the
 * counts, `logEntries`) only parse what has already been collected, or what zaq wrote to its
 * directory.
 */
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstdio>

#include "formats/Windows1252.h"
#include "settings/ConfigFile.h"
#include "settings/ConfigImage.h"
#include "settings/ConfigLayout.h"
#include "state/Configuration.h"
#include "support/SimulatorLink.h"

namespace zaq::test {

E2eRun::E2eRun() {
    clock_.start();
}

E2eRun::~E2eRun() {
    // Stopping first collects the last output, so the dump below is complete.
    stop();
    // A failing run shows what both programs said.
    if (::testing::Test::HasFailure()) {
        for (const Line& line : output_) {
            std::fprintf(stderr, "zaq %6lld %s\n", static_cast<long long>(line.ms),
                         qPrintable(line.text));
        }
        for (const Line& line : simLines_) {
            // Simulator lines are cut to 120 characters; zaq's are printed whole.
            std::fprintf(stderr, "sim %6lld %s\n", static_cast<long long>(line.ms),
                         qPrintable(line.text.left(120)));
        }
    }
}

quint16 E2eRun::startSimulator(bool tcp, const QString& scenario, const QStringList& options) {
    // Caller options come after the fixed ones.
    QStringList args = QStringList{"--interval", "1", "--roof-travel", "0"} + options;
    if (!scenario.isEmpty()) {
        QFile file(dir() + "/scenario.txt");
        file.open(QIODevice::WriteOnly);
        file.write(scenario.toUtf8());
        args << "--scenario" << file.fileName();
    }
    // In TCP mode the simulator is given port 0, and its chosen port is read back from its output.
    args << (tcp ? QStringList{"--tcp", "0"} : QStringList{"--pty", ttyLink()});
    sim_.start(ZAQ_STATION_SIM, args);
    sim_.waitForStarted();
    // The 10 s budget counts from construction, because `clock_` has not yet restarted. All lines
    // collected so far are rescanned each pass. A timeout also returns 0, so in TCP mode a 0 port
    // means the simulator never reported one.
    while (clock_.elapsed() < 10000) {
        sim_.waitForReadyRead(50);
        collect();
        for (const Line& line : simLines_) {
            // `simulatorPort` must give a positive value for a line to count as the port
            // announcement.
            if (tcp && simulatorPort(line.text) > 0) {
                return static_cast<quint16>(simulatorPort(line.text));
            }
            if (!tcp && line.text.contains("serial line")) {
                return 0;
            }
        }
    }
    return 0;
}

void E2eRun::writeConfiguration(bool networkMode, quint16 port, bool master, bool reloadGraphs,
                                const std::function<void(ConfigImage&)>& adjust) {
    using namespace cfglayout;
    ConfigImage image;
    image.writeFlag(kMaster, master);
    // The remaining fields give a baseline that `adjust` may overwrite, since it runs after them.
    image.writeText(kSerialPort, 2, "1");
    image.writeChar(kDataInterval, '1');
    image.writeFlag(kNetworkMode, networkMode);
    image.writeFlag(kReloadGraphs, reloadGraphs);
    image.writeZeroTerminated(kDataDirectory, kDirectorySpaces, kDirectoryMax, "./");
    image.writeZeroTerminated(kGraphsDirectory, kDirectorySpaces, kDirectoryMax, "./");
    image.writeZeroTerminated(kCapturesDirectory, kDirectorySpaces, kDirectoryMax, "./");
    image.writeZeroTerminated(kStationAddress, kHostSpaces, kStationAddressMax, "127.0.0.1");
    // The port is stored as decimal text in a field `kPortWidth` wide. A pseudo-terminal run
    // passes 0.
    image.writeText(kStationPort, kPortWidth, QString::number(port));
    image.writeText(kStationName, kStationNameWidth, "Prueba");
    if (adjust) {
        adjust(image);
    }
    // `ConfigFile` needs a `Configuration` to construct, but only the file write matters here.
    Configuration unused;
    ConfigFile(dir() + "/zaq.cfg", image, unused).writeConfiguration();
}

void E2eRun::observatoryLimits(ConfigImage& image) {
    using namespace cfglayout;
    const std::vector<std::pair<int, QString>> limits = {
        {kLimitRain, "030"},   {kLimitCloud, "070"},    {kLimitSky, "180"},
        {kLimitWind, "045"},   {kLimitMeanWind, "030"}, {kLimitThermalWind, "050"},
        {kLimitSupply, "100"}, {kLimitPcWait, "060"},   {kLimitDew, "002"}};
    for (const auto& [offset, text] : limits) {
        // Each limit is three characters at its offset, which is why every value is zero-padded.
        image.writeText(offset, 3, text);
    }
}

// Started in "/" and told where its directory is, as an activated or service program is.
void E2eRun::startZaq(const QString& serialDevice, bool headless, const QStringList& options) {
    // The roof reopens as the panel permits unless a test sets its own delay in its zaq.ini.
    QFile ini(dir() + "/zaq.ini");
    // The default is written only when no zaq.ini exists. A test that wrote its own file keeps it
    // whole, without this Safety section.
    if (!ini.exists() && ini.open(QIODevice::WriteOnly)) {
        ini.write("[Safety]\nReopenDelayMinutes=0\n");
        ini.close();
    }
    zaq_.setWorkingDirectory("/");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any ZAQ_SERIAL_DEVICE in the test's own environment is kept from zaq. The device comes only
    // from `--serial-device`.
    env.remove("ZAQ_SERIAL_DEVICE");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // An ordinary start registers the automation server: here, not in the user's home. Without a
    // bus of the test's own, none at all.
    env.insert("XDG_CONFIG_HOME", dir() + "/config");
    env.insert("XDG_DATA_HOME", dir() + "/data");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // Variables from `setZaqEnvironment` go in last, so they override the values set above.
    env.insert(zaqEnvironment_);
    zaq_.setProcessEnvironment(env);
    QStringList args = {"--serial-device", serialDevice, "--program-directory", dir()};
    if (headless) {
        args.prepend("--headless");
    }
    // The modifier runs in the child between fork and exec, so it changes only zaq's soft
    // descriptor limit. The limit is captured by value. With 0, or if `getrlimit` fails, the
    // inherited limit stands.
    zaq_.setChildProcessModifier([limit = descriptorLimit_] {
        rlimit descriptors{};
        if (limit > 0 && ::getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
            descriptors.rlim_cur = static_cast<rlim_t>(limit);
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        }
    });
    zaq_.start(ZAQ_PROGRAM, args + options);
    zaq_.waitForStarted();
    // From here on, `Line::ms` and every `runFor` deadline count from zaq's start.
    clock_.restart();
}

qint64 E2eRun::signalZaq(int signal, int withinMs) {
    QElapsedTimer waited;
    waited.start();
    ::kill(static_cast<pid_t>(zaq_.processId()), signal);
    if (!zaq_.waitForFinished(withinMs)) {
        return -1;
    }
    // Output still buffered when zaq exited is gathered before returning.
    collect();
    return waited.elapsed();
}

int E2eRun::zaqExitCode(int withinMs) {
    // The deadline is absolute on `clock_`, so the current elapsed time is added to `withinMs`.
    runFor(clock_.elapsed() + withinMs, [this] { return zaq_.state() == QProcess::NotRunning; });
    if (zaq_.state() != QProcess::NotRunning) {
        return -1;
    }
    collect();
    // A crash yields -1, the same as a timeout.
    return zaq_.exitStatus() == QProcess::NormalExit ? zaq_.exitCode() : -1;
}

void E2eRun::collect() {
    // Bytes are appended to a per-stream buffer, and only complete newline-terminated lines are
    // emitted. A trailing fragment waits for the next call. Each line is stamped with when it was
    // read, not when it was written.
    const auto split = [this](QByteArray& partial, const QByteArray& more,
                              std::vector<Line>& into) {
        partial += more;
        qsizetype end;
        while ((end = partial.indexOf('\n')) >= 0) {
            into.push_back({clock_.elapsed(), QString::fromUtf8(partial.left(end))});
            partial.remove(0, end + 1);
        }
    };
    if (zaq_.isOpen()) {
        // Only zaq's standard output and the simulator's standard error are recorded. The `isOpen`
        // checks allow calling this before either program starts.
        split(zaqPartial_, zaq_.readAllStandardOutput(), output_);
    }
    if (sim_.isOpen()) {
        split(simPartial_, sim_.readAllStandardError(), simLines_);
    }
}

// `ms` is an absolute time on `clock_`, not a duration; callers add `elapsed()` for a relative
// wait. Each pass blocks at most about 40 ms, which bounds how late `until` is noticed.
void E2eRun::runFor(qint64 ms, const std::function<bool()>& until) {
    while (clock_.elapsed() < ms) {
        zaq_.waitForReadyRead(20);
        sim_.waitForReadyRead(20);
        collect();
        if (until && until()) {
            return;
        }
    }
}

void E2eRun::stop() {
    // zaq is stopped before the simulator. Each gets SIGTERM and 3 s, then SIGKILL and 1 s more.
    for (QProcess* p : {&zaq_, &sim_}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
    }
    collect();
}

std::vector<E2eRun::Line> E2eRun::received() const {
    std::vector<Line> commands;
    // The pattern matches a parenthesised group with no parentheses inside. For example,
    // "12:00:00.123 <- (y)(@01373)" yields "(y)" and "(@01373)".
    static const QRegularExpression command("\\([^()]*\\)");
    for (const Line& line : simLines_) {
        const qsizetype at = line.text.indexOf(" <- ");
        if (at < 0) {
            continue;
        }
        // The first 12 characters are the simulator's own timestamp. If they do not parse,
        // `stationMs` is -1.
        const QTime logged = QTime::fromString(line.text.left(12), "HH:mm:ss.zzz");
        const qint64 stationMs = logged.isValid() ? logged.msecsSinceStartOfDay() : -1;
        auto it = command.globalMatch(line.text.mid(at + 4));
        while (it.hasNext()) {
            commands.push_back({line.ms, it.next().captured(), stationMs});
        }
    }
    return commands;
}

// The simulator writes printable bytes as they are and every other byte as \xHH.
int E2eRun::receivedCount(const QString& command, qint64 fromMs) const {
    // `command` must match a captured group exactly, parentheses included, as in "( )". `fromMs`
    // is compared with the test-side time, not `stationMs`.
    const std::vector<Line> commands = received();
    return static_cast<int>(std::count_if(commands.begin(), commands.end(), [&](const Line& c) {
        return c.text == command && c.ms >= fromMs;
    }));
}

std::optional<E2eRun::Line> E2eRun::firstRainMessage() const {
    for (const Line& line : sent()) {
        const QStringList fields = line.text.split(' ');
        // The line needs more than 15 space-separated fields. `toInt` gives 0 for a non-numeric
        // second field, so such lines are skipped.
        if (fields.size() > 15 && fields[1].toInt() >= 300) {
            return line;
        }
    }
    return std::nullopt;
}

std::vector<E2eRun::Line> E2eRun::sent() const {
    std::vector<Line> writes;
    for (const Line& line : simLines_) {
        const qsizetype at = line.text.indexOf(" -> ");
        if (at < 0) {
            continue;
        }
        const QTime logged = QTime::fromString(line.text.left(12), "HH:mm:ss.zzz");
        const QString shown = line.text.mid(at + 4);
        QString bytes;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // "\xHH" is turned back into the single character with that code, and the loop skips
            // the three extra characters. Any other character is copied as is.
            if (shown.mid(i, 2) == "\\x" && i + 3 < shown.size()) {
                bytes += QChar(shown.mid(i + 2, 2).toUShort(nullptr, 16));
                i += 3;
            } else {
                bytes += shown[i];
            }
        }
        writes.push_back({line.ms, bytes, logged.isValid() ? logged.msecsSinceStartOfDay() : -1});
    }
    return writes;
}

quint16 E2eRun::portSaid(const QString& before) const {
    for (const Line& line : output_) {
        const qsizetype at = line.text.indexOf(before);
        if (at >= 0) {
            QString digits = line.text.mid(at + before.size());
            digits.truncate(static_cast<qsizetype>(
                std::find_if(digits.begin(), digits.end(), [](QChar c) { return !c.isDigit(); }) -
                digits.begin()));
            return static_cast<quint16>(digits.toUInt());
        }
    }
    return 0;
}

int E2eRun::outputCount(const QString& text) const {
    // This counts exact matches; `outputCountEndingWith` counts suffix matches.
    return static_cast<int>(std::count_if(output_.begin(), output_.end(),
                                          [&](const Line& l) { return l.text == text; }));
}

int E2eRun::outputCountEndingWith(const QString& text) const {
    return static_cast<int>(std::count_if(output_.begin(), output_.end(),
                                          [&](const Line& l) { return l.text.endsWith(text); }));
}

QStringList E2eRun::logEntries() const {
    QStringList entries;
    for (const QString& name : QDir(dir()).entryList({"Log_*.txt"})) {
        QFile file(dir() + "/" + name);
        file.open(QIODevice::ReadOnly);
        // Log files are read as Windows-1252 with CRLF line ends. Only the text after the first
        // "-> " of each line is kept, and lines without it are dropped.
        for (const QString& line : decodeWindows1252(file.readAll()).split("\r\n")) {
            const qsizetype arrow = line.indexOf("-> ");
            if (arrow >= 0) {
                entries << line.mid(arrow + 3);
            }
        }
    }
    return entries;
}

}  // namespace zaq::test
