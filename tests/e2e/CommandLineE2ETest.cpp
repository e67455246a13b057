/*
 * Runs the program once per command-line case, in a temporary working directory, with no display
 * variables and with the XDG config and data homes inside that directory. It checks the exit
 * status and exit code, requires each output stream to be empty or to contain the expected text,
 * and requires any error message to be a single line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace zaq::test {
namespace {

using ::testing::HasSubstr;

// One case: its name is also the test name.
struct CommandCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    // An empty stdoutHas means nothing may appear on standard output; an empty stderrHas means
    // nothing may appear on standard error.
    const char* stdoutHas;         // empty: nothing on standard output
    const char* stderrHas;         // empty: nothing on standard error
    // Stays null in every case but BadWeatherDisplayPort.
    const char* wdPort = nullptr;  // ZAQ_WD_PORT, when set
};

class CommandLineE2ETest : public ::testing::TestWithParam<CommandCase> {};

// As a new user would try it on a machine without a display: nothing of this may need one.
TEST_P(CommandLineE2ETest, AnswersWithoutADisplay) {
    const CommandCase& c = GetParam();
    QTemporaryDir dir;
    QProcess zaq;
    zaq.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing every display variable makes any need for a window show up as a failure.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(name);
    }
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    if (c.wdPort != nullptr) {
        env.insert("ZAQ_WD_PORT", c.wdPort);
    }
    zaq.setProcessEnvironment(env);
    zaq.start(ZAQ_PROGRAM, c.arguments);
    // Asserted so a hung run fails here instead of checking a half-read output.
    ASSERT_TRUE(zaq.waitForFinished(10000)) << c.name;
    const QString out = QString::fromUtf8(zaq.readAllStandardOutput());
    const QString err = QString::fromUtf8(zaq.readAllStandardError());
    EXPECT_EQ(zaq.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(zaq.exitCode(), c.exitCode) << c.name;
    // An empty expectation is tested through its first character and requires the stream to be
    // empty.
    if (*c.stdoutHas == '\0') {
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    } else {
        EXPECT_THAT(out.toStdString(), HasSubstr(c.stdoutHas));
    }
    if (*c.stderrHas == '\0') {
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    } else {
        EXPECT_THAT(err.toStdString(), HasSubstr(c.stderrHas));
        // An error must be exactly one line, counted by its newlines.
        EXPECT_EQ(err.count('\n'), 1) << "one line: " << err.toStdString();
    }
}

// Usage errors end with code 2 and help or version with 0; with no arguments and no display, the
// program is expected to point to --headless.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineE2ETest,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, 0, "--program-directory DIR", ""},
        CommandCase{"HelpListsTheEnvironment", {"--help"}, 0, "ZAQ_SERIAL_DEVICE", ""},
        CommandCase{"HelpListsTheShutdownCommand", {"--help"}, 0, "ZAQ_SHUTDOWN_COMMAND", ""},
        CommandCase{"HelpListsTheWeatherDisplayPort", {"--help"}, 0, "ZAQ_WD_PORT", ""},
        CommandCase{"BadWeatherDisplayPort",
                    {"--headless"},
                    2,
                    "",
                    "ZAQ_WD_PORT no es un puerto valido: 70000",
                    "70000"},
        CommandCase{"Version", {"--version"}, 0, "zaq 0.1.0.0\n", ""},
        CommandCase{"UnknownOption", {"--colour"}, 2, "", "colour"},
        CommandCase{"BadAlpacaPort",
                    {"--headless", "--alpaca", "70000"},
                    2,
                    "",
                    "--alpaca no es un puerto valido: 70000"},
        CommandCase{"BadAlpacaAddress",
                    {"--headless", "--alpaca", "--alpaca-bind", "observatorio"},
                    2,
                    "",
                    "--alpaca-bind no es una direccion IP: observatorio"},
        CommandCase{"BadWebPort",
                    {"--headless", "--web", "pagina"},
                    2,
                    "",
                    "--web no es un puerto valido: pagina"},
        CommandCase{"BadWebAddress",
                    {"--headless", "--web", "--web-bind", "casa"},
                    2,
                    "",
                    "--web-bind no es una direccion IP: casa"},
        CommandCase{"HelpListsTheWebPage", {"--help"}, 0, "--web-bind DIRECCION", ""},
        CommandCase{"StrayArgument", {"estacion"}, 2, "", "estacion"},
        CommandCase{"ImportWithoutPaths",
                    {"--import-history"},
                    2,
                    "",
                    "--import-history necesita las rutas a importar"},
        CommandCase{"NoDisplay", {}, 2, "", "zaq --headless funciona sin ventanas"},
        CommandCase{"MissingProgramDirectory",
                    {"--headless", "--program-directory", "/no/such/zaq/dir"},
                    2,
                    "",
                    "/no/such/zaq/dir"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zaq::test
