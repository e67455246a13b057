/*
 * Drives the station settings screen through a TestContext: it marks fields, presses the screen's
 * buttons and then checks three things, namely the commands queued for the station, what the
 * prompter was asked to show, and what reached the configuration and its file. The fixture loads
 * the configuration and fills the PC fields before each test. Two parameter tables cover how typed
 * values become fixed-width commands and which values are refused before anything is queued or
 * stored. The remaining tests cover reading from the station, filling fields from its answers, the
 * calibration save, and the clock, ping and master-key actions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/ConfigLayout.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StationSettingsTest : public ::testing::Test {
  protected:
    // Loading runs before filling, so every test starts with the form showing whatever
    // configuration the test context's file provides, or the defaults when there is none.
    StationSettingsTest() {
        t.app.configFile.loadConfiguration();
        t.app.pcSettings.fillFields();
    }

    // A field that was never read takes two clicks: grey → window → yellow.
    void mark(Control& field, const QString& text = {}) {
        // Each step checks its colour, so a change in the toggle cycle fails here rather than
        // later as a missing command.
        StationSettings::toggleMark(field);
        EXPECT_EQ(field.colour, colours::window);
        StationSettings::toggleMark(field);
        EXPECT_EQ(field.colour, colours::yellow);
        // A default-constructed QString is null, so mark(field) with no text keeps the field's
        // current text; the calibration test marks check boxes this way.
        if (!text.isNull()) {
            field.text = text;
        }
    }
    std::vector<QByteArray> sent() { return queued(t.app.queue); }

    // Members are built in declaration order, so t must come before f and s, which refer into it.
    TestContext t;
    SettingsForm& f = t.app.settingsForm;
    StationSettings& s = t.app.stationSettings;
};

// The commands of the marked fields, in the station's fixed widths; the answers fill the fields.
struct EncodingCase {
    const char* what;
    // A pointer to member lets one table name any Edit of the form.
    Edit SettingsForm::*field;
    const char* text;
    // Picks the button: true presses BGrabarClick, false presses BAjuste_Meteo_FlashClick.
    bool limits;
    // The exact bytes of the single command expected in the queue.
    const char* command;
};

class StationEncodingTest : public StationSettingsTest,
                            public ::testing::WithParamInterface<EncodingCase> {};

// One field is marked with the case's text, and exactly that one command must be queued with no
// warning.
TEST_P(StationEncodingTest, SendsTheCommand) {
    const EncodingCase& c = GetParam();
    mark(f.*c.field, QString::fromUtf8(c.text));
    c.limits ? s.BGrabarClick() : s.BAjuste_Meteo_FlashClick();
    EXPECT_THAT(sent(), ElementsAre(QByteArray(c.command))) << c.what;
    EXPECT_THAT(t.prompter.warnings, IsEmpty());
}

// Worked cases: "150" on the rain limit is clamped to (L100); "21,5" and "21.5" both give (I215),
// so comma and point are accepted and the value is scaled by ten; "abc" gives zeros; "620"
// altitude goes out as (M062); "18,49999" gives 184 and "19,99999" gives 199, so digits are cut
// and not rounded, which keeps the latter in range; " 21.57x" reads only its leading number.
INSTANTIATE_TEST_SUITE_P(
    Table, StationEncodingTest,
    ::testing::Values(
        EncodingCase{"rain clamped", &SettingsForm::ELimiteLluvia, "150", true, "(L100)"},
        EncodingCase{"sky, comma", &SettingsForm::ELimiteLuznoche, "21,5", true, "(I215)"},
        EncodingCase{"sky, point", &SettingsForm::ELimiteLuznoche, "21.5", true, "(I215)"},
        EncodingCase{"supply", &SettingsForm::ELimiteFuente, "11.5", true, "(F115)"},
        EncodingCase{"not a number", &SettingsForm::ELimiteKmh, "abc", true, "(W000)"},
        EncodingCase{"supply offset", &SettingsForm::EOfsetVcc, "0.3", false, "(F+03)"},
        EncodingCase{"negative offset", &SettingsForm::EOfsetMagV, "-0,5", false, "(I-05)"},
        EncodingCase{"sky gain", &SettingsForm::EGMagV, "1.25", false, "(I00125)"},
        EncodingCase{"altitude", &SettingsForm::EAltura_Bar, "620", false, "(M062)"},
        EncodingCase{"barometer", &SettingsForm::EOffset_Bar, "-6", false, "(B-06)"},
        EncodingCase{"daylight gain", &SettingsForm::EGLuzdia, "1,25", false, "(J125)"},
        // Decimals binary floating point does not hold, scaled from their text.
        EncodingCase{"daylight gain 1,15", &SettingsForm::EGLuzdia, "1,15", false, "(J115)"},
        EncodingCase{"sky gain 1,15", &SettingsForm::EGMagV, "1.15", false, "(I00115)"},
        EncodingCase{"supply 11,3", &SettingsForm::ELimiteFuente, "11,3", true, "(F113)"},
        EncodingCase{"sky 18,49999 cut", &SettingsForm::ELimiteLuznoche, "18,49999", true,
                     "(I184)"},
        EncodingCase{"supply 11,29999 cut", &SettingsForm::ELimiteFuente, "11,29999", true,
                     "(F112)"},
        EncodingCase{"supply 19,99999 in range", &SettingsForm::ELimiteFuente, "19,99999", true,
                     "(F199)"},
        EncodingCase{"sky, C-style leading number", &SettingsForm::ELimiteLuznoche, " 21.57x", true,
                     "(I215)"},
        EncodingCase{"digits past the scale cut", &SettingsForm::EGLuzdia, "1,159", false,
                     "(J115)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The command carries the clamped 100, yet the PC keeps and writes the 150 as typed.
TEST_F(StationSettingsTest, ARainLimitAboveItsClampIsStoredAsTypedAndUsedByThePc) {
    mark(f.ELimiteLluvia, "150");
    s.BGrabarClick();
    EXPECT_EQ(t.app.config.limits.rainPercent, 150);
    EXPECT_EQ(t.app.configImage.readText(cfglayout::kLimitRain, 3), "150");
}

// A first run has no zaq.cfg: saving the limits must not turn the PC's defaults into zeros
// (serial port 0 would mean data over the network).
TEST_F(StationSettingsTest, ASaveWithoutAFileKeepsThePcsDefaults) {
    mark(f.ELimiteLluvia, "40");
    s.BGrabarClick();
    // A freshly built Configuration supplies the defaults to compare against.
    const Configuration defaults;
    EXPECT_EQ(t.app.config.serialPort, defaults.serialPort);
    EXPECT_EQ(t.app.config.master, defaults.master);
    EXPECT_EQ(t.app.config.altitudeM, defaults.altitudeM);
    EXPECT_DOUBLE_EQ(t.app.config.latitude, defaults.latitude);
    EXPECT_DOUBLE_EQ(t.app.config.longitude, defaults.longitude);
    EXPECT_EQ(t.app.config.hoursFromUt, defaults.hoursFromUt);
    EXPECT_EQ(t.app.config.dataDirectory, defaults.dataDirectory);
    EXPECT_EQ(t.app.config.limits.rainPercent, 40);
}

TEST_F(StationSettingsTest, TheAnswersFillTheFieldsAndChooseTheAltitudeForm) {
    // Answers come back as comma-decimal text, and an answered field turns to the window colour,
    // not the marked yellow.
    t.feed("(F115)(F+03)(M00620)");
    EXPECT_EQ(f.ELimiteFuente.text, "11,5");
    EXPECT_EQ(f.EOfsetVcc.text, "0,3");
    EXPECT_EQ(f.ELimiteFuente.colour, colours::window);
    // The answer already left the field at the window colour, so one toggle marks it.
    StationSettings::toggleMark(f.EAltura_Bar);
    s.BAjuste_Meteo_FlashClick();
    // Because the altitude answer used five digits, the command is sent in that form, unlike the
    // three-digit (M062) when nothing was read.
    EXPECT_THAT(sent(), ElementsAre("(M00620)"));
}

TEST_F(StationSettingsTest, AGainAboveNineNinetyNineIsResetAndNothingSent) {
    // 12 is above the largest gain, so the field is reset to "1.00" and nothing is left to send.
    mark(f.EGMagV, "12");
    s.BAjuste_Meteo_FlashClick();
    EXPECT_EQ(f.EGMagV.text, "1.00");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(t.prompter.questions.last(), "No hay parametros seleccionados");
}

// "Leer" greys the fields and asks in order; with the station's answers and nothing marked,
// "Guarda Niveles" copies them into zaq.cfg and the PC's limits.
TEST_F(StationSettingsTest, ReadThenSaveWithNothingMarkedCopiesTheStationsLimits) {
    // The fields go grey and nine requests are queued in this fixed order.
    s.BLeerClick();
    EXPECT_EQ(f.ELimiteRocio.colour, colours::buttonFace);
    EXPECT_THAT(sent(), ElementsAre("(c)", "(f)", "(t)", "(w)", "(o)", "(v)", "(i)", "(n)", "(l)"));
    // The answers arrive in an order different from the requests; (I185) stands for 18.5 and
    // (F112) for 11.2.
    t.feed("(L030)(N045)(I185)(V060)(O025)(W040)(T090)(F112)(C003)");
    // With nothing marked the save asks the "Ningun parametro seleccionado" question and sends
    // nothing, yet still copies the station's limits.
    s.BGrabarClick();
    EXPECT_EQ(t.prompter.questions.last(), "Ningun parametro seleccionado");
    EXPECT_THAT(sent(), IsEmpty());
    const ClosingLimits& l = t.app.config.limits;
    EXPECT_EQ(l.rainPercent, 30);
    EXPECT_EQ(l.cloudPercent, 45);
    EXPECT_FLOAT_EQ(l.skyMagnitude, 18.5f);
    EXPECT_EQ(l.windKmh, 40);
    EXPECT_EQ(l.pcWaitSeconds, 90);
    EXPECT_FLOAT_EQ(l.supplyVolts, 11.2f);
    EXPECT_EQ(l.dewMarginC, 3);
    // A separate ConfigFile on the same path proves the values reached the disk and not only
    // memory.
    ConfigImage reread;
    Configuration again;
    ConfigFile(t.app.configFile.path(), reread, again).loadConfiguration();
    EXPECT_EQ(again.limits.rainPercent, 30);
}

// Thirteen requests in fixed order; one carries a non-ASCII byte, compared here as raw bytes.
TEST_F(StationSettingsTest, ReadingTheCalibrationAsksThirteenTimesWithTheEnyeByte) {
    s.BLeerOffsetsClick();
    EXPECT_EQ(f.CBoregon.colour, colours::buttonFace);
    EXPECT_THAT(sent(), ElementsAre("(j)", "(r)", "(i)", "(f)", "(g)", "(e)", "(\xF1)", "(z)",
                                    "(a)", "(u)", "(m)", "(b)", "(p)"));
}

// The calibration save stores every value with "cfg:" and the directories; the check boxes go
// as their own commands, WR918 with the byte 0xD1.
TEST_F(StationSettingsTest, CalibrationSaveSendsTheCheckBoxesAndStoresEverything) {
    // One marked check box is checked and the other is not; each goes out as its own command, with
    // 001 and 000.
    f.CBoregon.checked = true;
    mark(f.CBoregon);
    mark(f.CBtx20);
    // These two fields are not marked, yet the calibration save stores them.
    f.EAltura_Bar.text = "700";
    f.EDirectorio.text = "./datos/";
    s.BAjuste_Meteo_FlashClick();
    EXPECT_THAT(sent(), ElementsAre("(\xD1"
                                    "001)",
                                    "(Z000)"));
    EXPECT_EQ(t.app.configImage.readText(cfglayout::kPrefix, 5), "cfg:");
    EXPECT_EQ(t.app.config.altitudeM, 700);
    EXPECT_TRUE(t.app.config.wmr968Messages);
    EXPECT_EQ(t.app.config.dataDirectory, "./datos/");
}

// Values the fixed-width commands cannot carry: a warning naming the field, nothing queued and
// nothing stored.
struct RefusedCase {
    Edit SettingsForm::*field;
    const char* text;
    bool limits;
    const char* warning;
};

class StationRefusalTest : public StationSettingsTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

// Two valid fields are marked first, so one refused field must stop the whole save: not even the
// valid commands are queued.
TEST_P(StationRefusalTest, WarnsAndSendsNothing) {
    const RefusedCase& c = GetParam();
    mark(f.ELimiteLluvia, "40");
    mark(f.EKPluvio, "124");
    mark(f.*c.field, QString::fromUtf8(c.text));
    c.limits ? s.BGrabarClick() : s.BAjuste_Meteo_FlashClick();
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(t.prompter.warnings, ElementsAre(QString::fromUtf8(c.warning)));
    // The test context starts without a configuration file, so its absence shows nothing was
    // stored.
    EXPECT_FALSE(QFile::exists(t.app.configFile.path()));
}

// Each value lies just outside the range named in its warning, for example -5 below 0, 30,0 above
// 29,9 and 1240 above 999.
INSTANTIATE_TEST_SUITE_P(
    Table, StationRefusalTest,
    ::testing::Values(RefusedCase{&SettingsForm::ELimiteKmh, "-5", true,
                                  "Valor fuera de rango en Viento Km/h: admite de 0 a 250."},
                      RefusedCase{&SettingsForm::ELimiteLuznoche, "30,0", true,
                                  "Valor fuera de rango en Magnitud Vis: admite de 0,0 a 29,9."},
                      RefusedCase{&SettingsForm::ELimiteFuente, "123.4", true,
                                  "Valor fuera de rango en Fuente v: admite de 0,0 a 19,9."},
                      RefusedCase{&SettingsForm::EOfsetVcc, "10", false,
                                  "Valor fuera de rango en Fuente Of.: admite de -9,9 a 9,9."},
                      RefusedCase{&SettingsForm::EGNubes, "100", false,
                                  "Valor fuera de rango en Nubes G: admite de -9,9 a 99,9."},
                      RefusedCase{&SettingsForm::EKPluvio, "1240", false,
                                  "Valor fuera de rango en K Pluvio: admite de -99 a 999."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// "nan", "inf" and "-inf" are included because a float parser could take them as numbers.
TEST_F(StationSettingsTest, ANonNumericCalibrationDecimalEndsWithTheErrorReport) {
    for (const char* text : {"uno", "nan", "inf", "-inf"}) {
        // The fixture is shared by all iterations, so the queue and the error list are cleared
        // each time.
        t.app.queue.clear();
        t.prompter.errors.clear();
        mark(f.EKPluvio, "124");
        mark(f.EGNubes, text);
        s.BAjuste_Meteo_FlashClick();
        // (P124) stays queued even though the bad gain that follows ends the save with one error
        // report and no file.
        EXPECT_THAT(sent(), ElementsAre("(P124)")) << text;
        EXPECT_EQ(t.prompter.errors.size(), 1) << text;
        EXPECT_FALSE(QFile::exists(t.app.configFile.path())) << text;
    }
}

// Both gains kept with two decimals, the sky gain in its two places, as typed.
TEST_F(StationSettingsTest, TwoDecimalGainsAreStoredExactly) {
    // EKPluvio is marked only so the save has something to send; the two gains are stored without
    // being marked.
    mark(f.EKPluvio, "124");
    f.EGLuzdia.text = "1,15";
    f.EGMagV.text = "2,01";
    s.BAjuste_Meteo_FlashClick();
    // 1,15 is stored as 115, scaled from its text, where binary floating point could give 114.
    EXPECT_EQ(t.app.configImage.readText(cfglayout::kDaylightGain, 3), "115");
    EXPECT_EQ(t.app.configImage.readText(cfglayout::kSkyGain, 3), "201");
    // The sky gain is written at both positions.
    EXPECT_EQ(t.app.configImage.readText(cfglayout::kSkyGainCopy, 3), "201");
    EXPECT_EQ(f.EGLuzdia.text, "1,15");
    EXPECT_EQ(f.EGMagV.text, "2,01");
}

TEST_F(StationSettingsTest, ClockPingAndMasterKey) {
    // 2024-03-07 09:05:03 goes out as day, month, two-digit year, hour, minute and second:
    // (Y070324090503).
    t.clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)));
    s.BrtcClick();
    EXPECT_THAT(sent(), ElementsAre("(Y070324090503)"));

    f.EPingInternet.text = "127.0.0.1";
    QString shownBeforeThePing;
    // The repaint hook captures the label at repaint time, showing "---" is displayed before the
    // ping result.
    s.setRepaintNow([&] { shownBeforeThePing = t.app.mainForm.LPing.text; });
    // The pinger has no answer for this address, so the ping fails and "Fallo" is shown.
    s.BTestPingClick();
    EXPECT_EQ(shownBeforeThePing, "---");
    EXPECT_EQ(t.app.mainForm.LPing.text, "Fallo");
    t.pinger.answers["127.0.0.1"] = true;
    s.BTestPingClick();
    EXPECT_EQ(t.app.mainForm.LPing.text, "-OK-");

    s.CBmasterKeyPress();
    EXPECT_THAT(t.prompter.warnings,
                ElementsAre("PC Master modificado desde teclado. Verifique su estado."));
}

}  // namespace
}  // namespace zaq::test
