/*
 * Runs the program against a private D-Bus session bus and checks it from outside with gdbus and
 * QtDBus. The first test reads every property of both interfaces, writes Connected and MensajeCor,
 * calls CloseShutter, and watches the PropertiesChanged signals it pushes. The switch tests check
 * that registration writes three files and that /unregserver removes them. The last two tests
 * cover bus activation, and the program's exit when its last client, its only caller or the bus
 * itself goes. Registration and runZaq serve the switch tests; waitFor is the polling loop shared
 * by the activation tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "E2eRun.h"
#include "SessionBus.h"
#include "support/CaseName.h"
#include "support/QtPrinters.h"

namespace zaq::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

// The text written into MensajeCor as if the station had sent it; after the write the test expects
// AmbientTemperature 16.0 and ShutterStatus 1 to be pushed, and the text to appear exactly once in
// the output.
const char* kData =
    "(CAs 080 000 10200 09408 1120 0245 078 11003 +160 750 +120 0050 013 0139 180 a0200)";

// The three files a registration is expected to write, as paths under the config and data
// directories of one root directory.
struct Registration {
    QString registry;
    QString activation;
    QString interfaceXml;
    explicit Registration(const QString& dir)
        : registry(dir + "/config/zaq/registry.ini"),
          activation(dir + "/data/dbus-1/services/zaq.Weather.service"),
          interfaceXml(dir + "/data/dbus-1/interfaces/zaq.IWeather.xml") {}
    // Each QFile::exists adds 0 or 1, so 3 means every file was written and 0 means all were
    // removed.
    int present() const {
        return QFile::exists(registry) + QFile::exists(activation) + QFile::exists(interfaceXml);
    }
};

// Returns the exit code only if the program ends normally within 10 s; a hang or crash gives -1,
// so an expectation of 0 cannot pass by accident.
int runZaq(const SessionBus& bus, const QStringList& arguments) {
    QProcess zaq;
    zaq.setProcessEnvironment(bus.environment());
    zaq.start(ZAQ_PROGRAM, arguments);
    return zaq.waitForFinished(10000) && zaq.exitStatus() == QProcess::NormalExit ? zaq.exitCode()
                                                                                  : -1;
}

// The program started by the user, read and driven with gdbus: each property in its D-Bus type,
// Connected written, a text for the station's dispatcher, and the roof closed at the station.
TEST(AutomationE2ETest, GdbusReadsEveryPropertyAndDrivesTheProgram) {
    E2eRun run;
    SessionBus bus(run.dir());
    // Every reading is set at 0 s, so the first live message already carries the values the
    // patterns below expect.
    run.startSimulator(false,
                       "at 0s roof A\nat 0s temperature 12.5\nat 0s pressure 1013.2\n"
                       "at 0s wind 13.9\nat 0s direction 200\nat 0s cloud 20\nat 0s rain 0\n",
                       {"--interval", "5"});
    run.writeConfiguration(false, 0, true);
    // Points the program at the private bus, so it and gdbus meet on the same bus.
    run.setZaqEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    run.startZaq(run.ttyLink());
    // The readings come with the first live message (gdbus fails until zaq is on the bus).
    run.runFor(30000, [&] {
        const QString out = bus.get("AmbientTemperature").out;
        // A reply of 0.0 is refused so the wait ends only on the simulated 12.5, not on a value
        // read before any message has arrived.
        return out.startsWith("(<") && out != "(<0.0>,)";
    });

    // Patterns are anchored and match gdbus's "(<value>,)" tuple form; WindVelocity expects 13 for
    // the simulated 13.9, and Clouds expects 0.2 for a cloud of 20.
    const std::vector<std::pair<QString, QString>> expected = {
        {"AmbientTemperature", "^\\(<12\\.5>,\\)$"},
        {"Safe", "^\\(<(true|false)>,\\)$"},
        {"Clouds", "^\\(<0\\.2\\d*>,\\)$"},
        {"SkyQuality", "^\\(<-?\\d+>,\\)$"},
        {"Precipitation", "^\\(<false>,\\)$"},
        {"Name", "^\\(<'ZAQ [^']+'>,\\)$"},
        // gdbus writes a control character of the message (a supply of 12.7 V) as \u007f.
        {"MensajeZaq", "^\\(<'\\([AaC][^']{80,90}\\)'>,\\)$"},
        {"BarometricPressure", "^\\(<1013\\.2\\d*>,\\)$"},
        {"DewPoint", "^\\(<-?\\d+>,\\)$"},
        {"RelativeHumidity", "^\\(<\\d+>,\\)$"},
        {"WindDirection", "^\\(<200>,\\)$"},
        {"WindVelocity", "^\\(<13>,\\)$"},
        {"Connected", "^\\(<false>,\\)$"},
        {"ShutterStatus", "^\\(<0>,\\)$"},
        {"SkyMagnitude", "^\\(<-?\\d+\\.\\d+>,\\)$"},
    };
    // Every property is checked, even after a failure, and the message carries gdbus's error text.
    for (const auto& [property, pattern] : expected) {
        const SessionBus::Reply reply = bus.get(property);
        EXPECT_TRUE(QRegularExpression(pattern).match(reply.out).hasMatch())
            << property.toStdString() << ": " << reply.out.toStdString() << " "
            << reply.err.toStdString();
    }
    // The second interface, for the INDI drivers.
    const auto observatory = [&](const char* property) {
        // The same object path, read through the second interface name.
        return bus.get(property, "zaq.Observatory").out.toStdString();
    };
    EXPECT_EQ(observatory("Master"), "(<true>,)");
    EXPECT_EQ(observatory("RoofState"), "(<'open'>,)");
    EXPECT_EQ(observatory("StationSilent"), "(<false>,)");
    EXPECT_EQ(observatory("SkyTemperature"), "(<nan>,)");
    EXPECT_THAT(observatory("LastDataAge"), ::testing::MatchesRegex("\\(<[0-9.e-]+>,\\)"));
    EXPECT_THAT(bus.gdbus({"introspect", "--session", "--dest", "zaq.Weather", "--object-path",
                           "/zaq/Weather"})
                    .out.toStdString(),
                HasSubstr("interface zaq.Observatory"));
    // MensajeCor cannot be read, although it is written at 124.
    EXPECT_THAT(bus.get("MensajeCor").err.toStdString(), HasSubstr("AccessDenied"));
    // A value of the wrong D-Bus type is refused; Connected therefore still reads false until the
    // next step sets it.
    EXPECT_THAT(bus.set("Connected", "<7>").err.toStdString(), HasSubstr("InvalidArgs"));

    EXPECT_EQ(bus.set("Connected", "<true>").exitCode, 0);
    EXPECT_EQ(bus.get("Connected").out, "(<true>,)");
    EXPECT_EQ(bus.call("CloseShutter").exitCode, 0);
    // A closed roof's message: as if the station had sent it. Followers are told within 1 s.
    QProcess monitor;
    // The monitor shares the private bus and sees only traffic to and from zaq.Weather.
    monitor.setProcessEnvironment(bus.environment());
    monitor.start("gdbus", {"monitor", "--session", "--dest", "zaq.Weather"});
    QElapsedTimer told;
    told.start();
    QString pushed;
    // Watching once the next live message has been pushed.
    while (told.elapsed() < 12000 && !pushed.contains("PropertiesChanged")) {
        monitor.waitForReadyRead(50);
        pushed += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    ASSERT_THAT(pushed.toStdString(), HasSubstr("PropertiesChanged"));
    // The text is wrapped as a gdbus string variant.
    EXPECT_EQ(bus.set("MensajeCor", QString("<'%1'>").arg(kData)).exitCode, 0);
    told.restart();
    pushed.clear();
    // The 1 s limit is the bound on telling followers.
    while (told.elapsed() < 1000 && !pushed.contains("'ShutterStatus': <1>")) {
        monitor.waitForReadyRead(50);
        pushed += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    EXPECT_THAT(pushed.toStdString(), AllOf(HasSubstr("PropertiesChanged ('zaq.IWeather'"),
                                            HasSubstr("'AmbientTemperature': <16.0>"),
                                            HasSubstr("'ShutterStatus': <1>")));
    monitor.kill();
    monitor.waitForFinished();
    EXPECT_EQ(bus.get("AmbientTemperature").out, "(<16.0>,)");
    // The deadline is absolute run time, so it is measured from now; it waits until the station
    // has received the command expected after CloseShutter.
    run.runFor(run.elapsed() + 12000, [&] {
        const auto r = run.received();
        return std::any_of(r.begin(), r.end(), [](const auto& c) { return c.text == "(X000)"; });
    });
    // Started by the user, it runs on after its clients have gone.
    EXPECT_EQ(run.zaqExitCode(1000), -1);
    run.stop();

    // The written text must be listed once, not once per push.
    EXPECT_EQ(run.outputCount(kData), 1) << "the text is listed";
    QStringList commands;
    for (const auto& c : run.received()) {
        commands << c.text;
    }
    EXPECT_THAT(commands, Contains("(X000)"));
}

// The switches, case-insensitively with "/" or "-", end the program with code 0 and no window.
class RegistrationSwitchTest : public ::testing::TestWithParam<const char*> {};

// Only the spelling of the switch varies between the instances.
TEST_P(RegistrationSwitchTest, WritesTheThreeFilesAndUnregisterRemovesThem) {
    QTemporaryDir dir;
    // The bus gets an environment holding only an empty QT_QPA_PLATFORM.
    SessionBus bus(dir.path(), [] {
        QProcessEnvironment none;
        none.insert("QT_QPA_PLATFORM", "");
        return none;
    }());
    const Registration files(dir.path());
    EXPECT_EQ(runZaq(bus, {GetParam(), "--program-directory", dir.path()}), 0);
    EXPECT_EQ(files.present(), 3);
    QFile service(files.activation);
    service.open(QIODevice::ReadOnly);
    // The activation file starts the program in the same directory with /Automation, the form the
    // client tests below start by hand.
    EXPECT_THAT(service.readAll().toStdString(),
                HasSubstr(std::string("Exec=") + ZAQ_PROGRAM + " --program-directory " +
                          dir.path().toStdString() + " /Automation\n"));
    // Unregistering is given no program directory and must still remove all three files.
    EXPECT_EQ(runZaq(bus, {"/unregserver"}), 0);
    EXPECT_EQ(files.present(), 0);
}

// caseName turns each switch into a test name, since gtest names accept only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Spellings, RegistrationSwitchTest,
                         ::testing::Values("/regserver", "-RegServer", "/REGSERVER"),
                         [](const auto& info) { return caseName(info.param); });

// Checks done every 100 ms and returns true as soon as it holds; after ms have passed it returns
// false, so a limit of 10000 allows about a hundred checks.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

// With no program running, a call activates the registered one: it reads the zaq.cfg of the
// registration directory (the serial line of its zaq.cfg), hears the station, and ends when its
// last client has left the bus.
TEST(AutomationE2ETest, ACallActivatesTheProgramWhichEndsWithItsLastClient) {
    E2eRun run;
    run.startSimulator(false, "at 0s temperature 12.5\n");
    run.writeConfiguration(false, 0, true);
    QProcessEnvironment activated;
    // The serial device reaches the bus-activated program through the bus's environment, since no
    // process is started by the test.
    activated.insert("ZAQ_SERIAL_DEVICE", run.ttyLink());
    SessionBus bus(run.dir(), activated);
    // Asserted because activation cannot work without the registered files.
    ASSERT_EQ(runZaq(bus, {"/RegServer", "--program-directory", run.dir()}), 0);

    // This first read finds no owner of zaq.Weather and so activates the registered program.
    const SessionBus::Reply name = bus.get("Name");
    EXPECT_THAT(name.out.toStdString(), HasSubstr("ZAQ ")) << name.err.toStdString();
    // gdbus has left, so the program's only client is gone and its name must drop.
    EXPECT_TRUE(waitFor([&] { return !bus.nameHasOwner("zaq.Weather"); }, 10000))
        << "the activated program still runs after gdbus left";

    // A client that stays: the program runs until it leaves.
    QString message;
    {
        // A named connection stays open until disconnectFromBus is called with the same name,
        // after the object is destroyed at the end of the block.
        QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "client");
        const auto read = [&] {
            QDBusMessage get = QDBusMessage::createMethodCall(
                "zaq.Weather", "/zaq/Weather", "org.freedesktop.DBus.Properties", "Get");
            get << QString("zaq.IWeather") << QString("MensajeZaq");
            const QDBusMessage reply = client.call(get);
            // A failed call yields an empty string, so waitFor retries until the message has
            // arrived.
            return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
        };
        // The assignment keeps the last text read for the check after the client has left.
        EXPECT_TRUE(waitFor([&] { return !(message = read()).isEmpty(); }, 20000));
        EXPECT_TRUE(bus.nameHasOwner("zaq.Weather"));
    }
    QDBusConnection::disconnectFromBus("client");
    EXPECT_THAT(message.toStdString(), HasSubstr("+125"));
    EXPECT_TRUE(waitFor([&] { return !bus.nameHasOwner("zaq.Weather"); }, 10000))
        << "the activated program still runs after its client left";
    run.stop();
}

// A program started for clients ends when its only caller was gone by the time the call was
// handled, and when the bus itself goes: neither may leave it running with the serial line open.
TEST(AutomationE2ETest, AProgramStartedForClientsEndsWhenItsCallerOrItsBusIsGone) {
    E2eRun run;
    run.startSimulator(false, "at 0s temperature 12.5\n");
    run.writeConfiguration(false, 0, true);
    QProcess zaq;
    // Starts the program for clients with the serial device added, and waits up to 20 s for it to
    // own zaq.Weather.
    const auto startForClients = [&](const SessionBus& bus) {
        QProcessEnvironment env = bus.environment();
        env.insert("ZAQ_SERIAL_DEVICE", run.ttyLink());
        zaq.setProcessEnvironment(env);
        zaq.start(ZAQ_PROGRAM, {"--program-directory", run.dir(), "/Automation"});
        return waitFor([&] { return bus.nameHasOwner("zaq.Weather"); }, 20000);
    };
    const auto get = [](const QString& property) {
        QDBusMessage m = QDBusMessage::createMethodCall("zaq.Weather", "/zaq/Weather",
                                                        "org.freedesktop.DBus.Properties", "Get");
        m << QString("zaq.IWeather") << property;
        return m;
    };
    {
        SessionBus bus(run.dir());
        ASSERT_TRUE(startForClients(bus));
        {
            // send does not wait for the reply, so the caller is gone by the time the call is
            // handled.
            QDBusConnection hasty = QDBusConnection::connectToBus(bus.address(), "hasty");
            hasty.send(get("Name"));
        }
        QDBusConnection::disconnectFromBus("hasty");
        EXPECT_TRUE(zaq.waitForFinished(10000)) << "still running after its caller left";

        // The same QProcess is reused once the first program has finished.
        ASSERT_TRUE(startForClients(bus));
        QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "staying");
        // A call that waits for its reply shows the second program is serving while this client
        // stays.
        EXPECT_EQ(client.call(get("Name")).type(), QDBusMessage::ReplyMessage);
    }
    // The SessionBus has just been destroyed at the end of the block, so the program must end
    // because its bus went.
    EXPECT_TRUE(zaq.waitForFinished(15000)) << "still running after its bus went";
    QDBusConnection::disconnectFromBus("staying");
    // A program still running is killed so that no process keeps the serial line open after the
    // test.
    if (zaq.state() != QProcess::NotRunning) {
        zaq.kill();
        zaq.waitForFinished(2000);
    }
    EXPECT_EQ(zaq.exitCode(), 0);
    run.stop();
}

}  // namespace
}  // namespace zaq::test
