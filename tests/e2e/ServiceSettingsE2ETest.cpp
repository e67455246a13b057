#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "settings/ConfigFile.h"
#include "settings/ConfigImage.h"
#include "state/Configuration.h"
#include "support/CaseName.h"

namespace zaq::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct IniCase {
    const char* name;
    const char* ini;  // nullptr: no zaq.ini; "DIR": a directory in its place
    QStringList options;
    std::vector<const char*> printed;  // lines or parts of lines of --print-settings
    const char* absent = nullptr;
};

class ServiceSettingsTest : public ::testing::TestWithParam<IniCase> {};

// zaq --print-settings reads zaq.ini and the options as a start would: every bad value is one
// line naming the file, section, key and value, and what is used instead; nothing stops it.
TEST_P(ServiceSettingsTest, PrintSettingsSaysWhatIsUsedAndWhy) {
    const IniCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/zaq.ini";
    if (c.ini != nullptr && QByteArray(c.ini) == "DIR") {
        QDir(dir.path()).mkdir("zaq.ini");
    } else if (c.ini != nullptr) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.ini);
    }
    QProcess zaq;
    zaq.start(ZAQ_PROGRAM,
              QStringList{"--print-settings", "--program-directory", dir.path()} + c.options);
    ASSERT_TRUE(zaq.waitForFinished(10000));
    EXPECT_EQ(zaq.exitCode(), 0);
    const std::string out = QString::fromUtf8(zaq.readAllStandardOutput()).toStdString();
    for (const char* line : c.printed) {
        EXPECT_THAT(out, HasSubstr(QString(line).replace("INI", path).toStdString()));
    }
    if (c.absent != nullptr) {
        EXPECT_THAT(out, Not(HasSubstr(c.absent)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServiceSettingsTest,
    ::testing::Values(
        IniCase{"Missing", nullptr, {}, {"Enabled=false", "; por defecto"}, "; zaq.ini\n"},
        IniCase{"Read",
                "[Web]\nEnabled=true\nPort=8081\n",
                {},
                {"[Web]\nEnabled=true                 ; zaq.ini\nPort=8081"}},
        IniCase{
            "OptionOverridesTheFile",
            "[Alpaca]\nEnabled=false\nPort=11111\n",
            {"--alpaca", "11112"},
            {"Enabled=true                 ; --alpaca\nPort=11112                   ; --alpaca"}},
        IniCase{"UnknownKey",
                "[Web]\nPuerto=8081\n",
                {},
                {"; INI [Web] Puerto=8081: clave desconocida; se ignora."}},
        IniCase{"PortAboveTheLast",
                "[Web]\nEnabled=true\nPort=70000\n",
                {},
                {"; INI [Web] Port=70000: no es un puerto (1-65535, 0 = uno libre); se usa 8080.",
                 "Port=8080                    ; por defecto"}},
        IniCase{"PortNotANumber",
                "[Alpaca]\nDiscoveryPort=descubre\n",
                {},
                {"[Alpaca] DiscoveryPort=descubre: no es un puerto (1-65535, 0 = uno libre); se "
                 "usa 32227."}},
        IniCase{"AddressNotOfThisMachine",
                "[Web]\nBind=192.0.2.1\n",
                {},
                {"[Web] Bind=192.0.2.1: no es una direccion de este equipo; se usa 127.0.0.1."}},
        IniCase{"NotAnAddress",
                "[Alpaca]\nBind=observatorio\n",
                {},
                {"[Alpaca] Bind=observatorio: no es una direccion IP; se usa 127.0.0.1."}},
        IniCase{"NeitherTrueNorFalse",
                "[Web]\nEnabled=si\n",
                {},
                {"[Web] Enabled=si: no es true ni false; se usa false."}},
        IniCase{"Unreadable",
                "DIR",
                {},
                {"; INI no se puede leer (", "): se usan los valores por defecto."}},
        IniCase{"OptionAddressNotOfThisMachine",
                nullptr,
                {"--web-bind", "192.0.2.1"},
                {"; --web-bind 192.0.2.1: no es una direccion de este equipo; se usa "
                 "127.0.0.1."}}),
    [](const auto& info) { return caseName(info.param.name); });

// A newcomer answers zaq --setup's questions (a wrong number asked again, an empty line keeping
// the value in brackets): zaq.cfg reads back with the answers, zaq.ini holds the serial device.
TEST(SetupE2ETest, TheAnswersAreWhatTheProgramReadsBack) {
    QTemporaryDir dir;
    QProcess zaq;
    zaq.start(ZAQ_PROGRAM, {"--setup", "--program-directory", dir.path()});
    zaq.write(
        "s\n/dev/ttyUSB3\nObservatorio Sur\n37\ncuarenta\n45\nN\n5\n30\nO\n\n"
        "./datos/\n\n\nn\n");
    zaq.closeWriteChannel();
    ASSERT_TRUE(zaq.waitForFinished(10000));
    const std::string out = QString::fromUtf8(zaq.readAllStandardOutput()).toStdString();
    EXPECT_EQ(zaq.exitCode(), 0) << out;
    EXPECT_THAT(out, HasSubstr("Latitud, grados [40]: "));
    EXPECT_THAT(out, HasSubstr("No es un numero: cuarenta"));
    EXPECT_THAT(out, HasSubstr("Horas sobre UT [1]: "));

    ConfigImage image;
    Configuration config;
    ConfigFile file(dir.path() + "/zaq.cfg", image, config);
    file.loadConfiguration();
    EXPECT_TRUE(file.loadNotes().isEmpty()) << file.loadNotes().join("\n").toStdString();
    EXPECT_EQ(config.stationName.trimmed(), "Observatorio Sur");
    EXPECT_NEAR(config.latitude, 37.75, 0.001);
    EXPECT_NEAR(config.longitude, -5.5, 0.001);
    EXPECT_EQ(config.hoursFromUt, 1);
    EXPECT_EQ(config.dataDirectory, "./datos/");
    EXPECT_FALSE(config.networkMode);
    EXPECT_FALSE(config.master);
    EXPECT_GE(config.serialPort, 1);
    QProcess print;
    print.start(ZAQ_PROGRAM, {"--print-settings", "--program-directory", dir.path()});
    ASSERT_TRUE(print.waitForFinished(10000));
    EXPECT_THAT(print.readAllStandardOutput().toStdString(),
                HasSubstr("SerialDevice=/dev/ttyUSB3    ; zaq.ini"));
}

}  // namespace
}  // namespace zaq::test
