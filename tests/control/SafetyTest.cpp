/*
 * Checks how live data messages are judged against the closing limits. The results are the
 * permission flag, the red or button-text colour of each reading's label and of the roof button,
 * the verdict reasons with the main window's verdict line, the live panels' texts, and the
 * unattended supervisor's wait before calling the weather safe. Each test builds a message from
 * the example by replacing fields with withField and feeds it through the test context, so a case
 * moves one reading while the fixture's limits keep the others passing. Parameterised suites cover
 * limit edges, compass sectors and the roof and heater letter tables, and time moves only when the
 * test advances the context's fake clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "control/SafetyEvaluation.h"
#include "control/SafetySupervisor.h"
#include "formats/DateTimeText.h"
#include "support/CaseName.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

// Limits that the example message passes; each case moves one reading or limit.
class SafetyTest : public ::testing::Test {
  protected:
    // The wind limits of 250 stay above the example's wind of 213.1, mean of 234 and thermal wind
    // of 180.0, as the panel test reads them.
    SafetyTest() {
        ClosingLimits& l = t.app.config.limits;
        l.rainPercent = 30;
        l.cloudPercent = 50;
        l.skyMagnitude = 18.0f;
        l.windKmh = 250;
        l.meanWindKmh = 250;
        l.thermalWindKmh = 250;
        l.supplyVolts = 11.0f;
    }
    void live(const QByteArray& message) { t.feed(message); }
    const MainForm& m() const { return t.app.mainForm; }
    bool permitted() const { return t.app.safety.openingPermitted; }

    TestContext t;
};

TEST_F(SafetyTest, TheExampleMessagePassesEveryLimit) {
    live(exampleDataMessage());
    EXPECT_TRUE(permitted());
    EXPECT_FALSE(t.app.safety.limitsExceeded);
    EXPECT_EQ(m().BBAbrirObs.fontColour, colours::buttonText);
    // All seven reading labels are checked, not only the one each limit test moves.
    for (const Label* row : {&m().Llluvia, &m().Lvfuente, &m().Lnubes, &m().Lmagnitud, &m().Lanekmh,
                             &m().Label3, &m().Laneterm}) {
        EXPECT_EQ(row->fontColour, colours::buttonText);
    }
}

struct LimitCase {
    const char* name;
    int pos;
    const char* field;
    bool passes;
};

class OneReadingTest : public SafetyTest, public ::testing::WithParamInterface<LimitCase> {};

// Rain and cloud fields are tenths, so 300 is 30.0 % against a limit of 30: equal passes and 301
// fails. Supply is one byte: 'n' is 110, or 11.0 V, which passes; 'm' is 109, which fails.
TEST_P(OneReadingTest, ComparesInSinglePrecision) {
    live(withField(exampleDataMessage(), GetParam().pos, GetParam().field));
    EXPECT_EQ(permitted(), GetParam().passes) << GetParam().name;
    EXPECT_EQ(m().BBAbrirObs.fontColour, GetParam().passes ? colours::buttonText : colours::red);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneReadingTest,
                         ::testing::Values(LimitCase{"rain 30.0", 5, "300", true},
                                           LimitCase{"rain 30.1", 5, "301", false},
                                           LimitCase{"cloud 50.0", 9, "500", true},
                                           LimitCase{"cloud 50.1", 9, "501", false},
                                           LimitCase{"supply 11.0", 3, "n", true},
                                           LimitCase{"supply 10.9", 3, "m", false},
                                           LimitCase{"sky 18.50", 40, "1003", true},
                                           LimitCase{"sky brighter than 18", 39, "21003", false}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(SafetyTest, RainOverItsLimitTurnsItsLabelAndTheRoofButtonRed) {
    live(withField(exampleDataMessage(), 5, "301"));
    EXPECT_EQ(m().Llluvia.fontColour, colours::red);
    EXPECT_EQ(m().Lnubes.fontColour, colours::buttonText);
    EXPECT_TRUE(t.app.safety.limitsExceeded);
}

// 11.5 is exact in binary, and a reading equal to the limit passes, so the supply comparison is
// strictly "under".
TEST_F(SafetyTest, ASupplyLimitOf11Point5PassesExactly11Point5) {
    t.app.config.limits.supplyVolts = 11.5f;
    live(exampleDataMessage());  // 's' is 115
    EXPECT_TRUE(permitted());
    EXPECT_EQ(m().Lvfuente.fontColour, colours::buttonText);
}

TEST_F(SafetyTest, WindOverItsLimitWithTheMeanUnderIt) {
    t.app.config.limits.windKmh = 40;
    t.app.config.limits.meanWindKmh = 30;
    // Field 64 carries the mean and the wind together. Only the wind's label turns red; Label3,
    // the mean's, stays button text.
    live(withField(exampleDataMessage(), 64, "020 0450"));  // mean 20, wind 45.0
    EXPECT_FALSE(permitted());
    EXPECT_EQ(m().Lanekmh.fontColour, colours::red);
    EXPECT_EQ(m().Label3.fontColour, colours::buttonText);
}

// A zero limit passes a reading of 0, since only "above" fails; "001" is 0.1 % and fails.
TEST_F(SafetyTest, ALimitOfZeroFailsAsSoonAsTheReadingIsAboveZero) {
    t.app.config.limits.cloudPercent = 0;
    live(exampleDataMessage());  // cloud 0
    EXPECT_TRUE(permitted());
    live(withField(exampleDataMessage(), 9, "001"));
    EXPECT_FALSE(permitted());
    EXPECT_EQ(m().Lnubes.fontColour, colours::red);
}

TEST_F(SafetyTest, ThermalWindIsTheLastCheck) {
    t.app.config.limits.thermalWindKmh = 100;
    live(exampleDataMessage());  // 180.0 km/h
    EXPECT_FALSE(permitted());
    EXPECT_EQ(m().Laneterm.fontColour, colours::red);
}

// Every window and surface names the same reasons: each limit passed with reading and limit in the
// program's number format, then the station's silence with the time of its last message.
TEST_F(SafetyTest, TheVerdictNamesEachLimitPassedAndTheStationsSilence) {
    using ::testing::ElementsAre;
    // Reads the reasons straight from the safety state and readings, without refreshing any
    // surface.
    const auto texts = [&] {
        QStringList list;
        for (const VerdictReason& r : SafetyEvaluation::reasons(t.app.safety, t.app.readings)) {
            list << r.text;
        }
        return list;
    };
    // The main window's line says the same, with the last message and a pending order.
    MainForm& f = t.app.mainForm;
    // Refreshes the verdict line first, because its labels keep whatever the last refresh wrote.
    const auto shown = [&] {
        t.app.verdictLine.refresh();
        return QStringList{f.LVeredicto.text, f.LUltimoMensaje.text, f.LOrdenPendiente.text};
    };
    EXPECT_THAT(texts(), ElementsAre("Estacion sin datos")) << "before the first message";
    EXPECT_THAT(shown(), ElementsAre("Estacion sin datos", "Sin mensajes de la estacion", ""));
    t.app.config.limits.thermalWindKmh = 100;
    t.app.config.limits.supplyVolts = 11.6f;
    // Four limits fail at once: rain 30.1 > 30, supply 11.5 < 11.6, the brighter sky, and thermal
    // 180.0 > 100. They are listed in that order with decimal commas.
    live(withField(withField(exampleDataMessage(), 5, "301"), 39, "21003"));
    EXPECT_THAT(texts(),
                ElementsAre("Lluvia 30,1 % > 30 %", "Fuente 11,5 V < 11,6 V",
                            "Brillo cielo 15,98 < 18,0", "Viento termico 180,0 km/h > 100 km/h"));
    // The time comes from the readings, so the expected texts follow whatever the fake clock gave
    // the message.
    const QString at = paddedLongTimeText(t.app.readings.readingsAt.time());
    t.app.queue.enqueueCommand("(X000)");
    // The queued "(X000)" reads as a pending close, and the low-supply alarm is added with the
    // time it began.
    EXPECT_THAT(shown(),
                ElementsAre("Apertura NO permitida: Lluvia 30,1 % > 30 %; Fuente 11,5 V "
                            "< 11,6 V; Brillo cielo 15,98 < 18,0; Viento termico 180,0 "
                            "km/h > 100 km/h  ALARMA: Fuente baja: 11,5v (desde " +
                                at + ")",
                            "Ultimo mensaje " + at + " (hace 0 s)", "Orden pendiente: cerrar"));
    EXPECT_EQ(f.LVeredicto.colour, colours::red);
    t.app.queue.clear();
    // Twelve seconds on the fake clock, then a silence mark: the last reason names the last
    // message's time, the age reads 12 s, and the cleared queue leaves no pending order.
    t.clock.advanceMs(12000);
    t.app.safety.markUnsafe(VerdictReason::Kind::StationSilent);
    EXPECT_EQ(texts().last(), "Estacion sin datos desde " + at);
    EXPECT_THAT(shown(), ElementsAre("Estacion sin datos desde " + at +
                                         "  ALARMA: Fuente baja: 11,5v (desde " + at + ")",
                                     "Ultimo mensaje " + at + " (hace 12 s)", ""));
    // With the limits back, the example permits again and there are no reasons. The silence
    // counted as an unsafe moment, so automatic opening is set 600 s ahead.
    t.app.config.limits.thermalWindKmh = 250;
    t.app.config.limits.supplyVolts = 11.0f;
    live(exampleDataMessage());
    EXPECT_TRUE(permitted());
    EXPECT_TRUE(texts().isEmpty());
    // After the silence the roof opens by itself only after the reopening delay, 10 minutes.
    EXPECT_EQ(shown().first(), "Apertura permitida, automática a las " +
                                   t.clock.now().addSecs(600).toString("HH:mm"));
    EXPECT_EQ(f.LVeredicto.colour, colours::green);

    // A reading just under its limit shows the decimals that make the comparison true.
    t.app.config.limits.skyMagnitude = 18.5f;
    live(exampleDataMessage());
    EXPECT_THAT(texts(), ElementsAre("Brillo cielo 18,496 < 18,5"));
}

struct CompassCase {
    int degrees;
    const char* word;
};

class CompassTest : public ::testing::TestWithParam<CompassCase> {};

// Sectors are 45° wide and centred on each point: 22 is N, 23 NE, 67 NE, 68 E, 337 NW, 338 N.
TEST_P(CompassTest, SectorWords) {
    EXPECT_EQ(LivePanel::compassWord(GetParam().degrees), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompassTest,
                         ::testing::Values(CompassCase{0, " N"}, CompassCase{22, " N"},
                                           CompassCase{23, "NE"}, CompassCase{67, "NE"},
                                           CompassCase{68, " E"}, CompassCase{157, "SE"},
                                           CompassCase{158, " S"}, CompassCase{247, "SW"},
                                           CompassCase{270, "W"}, CompassCase{337, "NW"},
                                           CompassCase{338, " N"}, CompassCase{359, " N"}),
                         [](const auto& info) { return caseName(info.param.degrees, "degrees"); });

class LivePanelTest : public SafetyTest {};

// Pressure shows a dot for thousands and a comma for decimals, as in "1.020,0".
TEST_F(LivePanelTest, TheExampleMessageFillsThePanels) {
    live(exampleDataMessage());
    EXPECT_EQ(m().PTempAmbiente.text, "13,8");
    EXPECT_EQ(m().PHumedad.text, "11,2");
    EXPECT_EQ(m().PPuntoRocio.text, "-12,8");
    EXPECT_EQ(m().PPluviometro.text, "112,0");
    EXPECT_EQ(m().PPluvioAcumuladoMes.text, "357,0");
    EXPECT_EQ(m().PPluvioAcumulado.text, "357");
    EXPECT_EQ(m().PVelViento.text, "213,1");
    EXPECT_EQ(m().PVelVientoMedia.text, "234");
    EXPECT_EQ(m().PDirViento.text, "180");
    EXPECT_EQ(m().PDirNSEO.text, " S");
    EXPECT_EQ(m().PvelOmni.text, "180,0");
    EXPECT_EQ(m().PBarometro.text, "1.020,0");
    EXPECT_EQ(m().PBarometroAbs.text, "940,8");
    EXPECT_EQ(m().PNublados.text, "0");
    EXPECT_EQ(m().PLluvia.text, "8");
    EXPECT_EQ(m().PMagnitud.text, "18,50");
    EXPECT_EQ(m().PRadSol.text, "78");
    EXPECT_EQ(m().PVFuente.text, "11,5");
    EXPECT_EQ(m().PCalentar.text, " Calentador OFF");
    EXPECT_EQ(m().PTecho.text, "Obs. Cerrado");
    EXPECT_EQ(m().BBAbrirObs.text, "Abrir Obs.");
}

// A second message with other pressures leaves both pressure panels at the first message's values.
TEST_F(LivePanelTest, ThePressurePanelsShowOnlyTheFirstMessage) {
    live(exampleDataMessage());
    live(withField(exampleDataMessage(), 13, "10100 09300"));
    EXPECT_EQ(m().PBarometro.text, "1.020,0");
    EXPECT_EQ(m().PBarometroAbs.text, "940,8");
}

TEST_F(LivePanelTest, HeaterPWithRoofAShowsTheRoofOpenAndNoTemperatures) {
    live(withField(exampleDataMessage(), 1, "Ap"));
    EXPECT_EQ(m().PTecho.text, "Obs. Abierto");
    EXPECT_EQ(m().PTecho.colour, colours::skyBlue);
    EXPECT_EQ(m().BBAbrirObs.text, "Cerrar");
    for (const Panel* p : {&m().PTempAmbiente, &m().PHumedad, &m().PPuntoRocio}) {
        EXPECT_EQ(p->text, "  --");
    }
    EXPECT_EQ(m().PCalentar.text, "Calentador");  // 'p' leaves the heater panel alone
}

// The first letter selects the roof text and colour, the second the heater's; unknown letters give
// the plain captions on button face.
struct LetterCase {
    const char* letters;
    const char* roof;
    Colour roofColour;
    const char* heater;
    Colour heaterColour;
};

class LettersTest : public SafetyTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(LettersTest, RoofAndHeaterTables) {
    live(withField(exampleDataMessage(), 1, GetParam().letters));
    EXPECT_EQ(m().PTecho.text, GetParam().roof);
    EXPECT_EQ(m().PTecho.colour, GetParam().roofColour);
    EXPECT_EQ(m().PCalentar.text, GetParam().heater);
    EXPECT_EQ(m().PCalentar.colour, GetParam().heaterColour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LettersTest,
    ::testing::Values(
        LetterCase{"AE", "Obs. Abierto", colours::skyBlue, " Calentador ON", colours::red},
        LetterCase{"ae", "Obs. Abierto", colours::yellow, " Rele ON", colours::green},
        LetterCase{"Ca", "Obs. Cerrado", colours::buttonFace, " Rele OFF", colours::buttonFace},
        LetterCase{"?x", "Techo", colours::buttonFace, "Calentador", colours::buttonFace}),
    [](const auto& info) { return caseName(info.param.letters); });

// While the hold-off is running at 4, the roof panel keeps the echo's "Abriendo Obs." over the 'C'
// letter, and the button's text is not rewritten. At 10, the value reached after ten timer ticks,
// the letter shows again.
TEST_F(LivePanelTest, DuringTheRoofHoldOffTheRoofPanelKeepsTheOrdersEcho) {
    t.app.safety.roofHoldOff = 4;
    t.feed("(X001)");
    live(exampleDataMessage());  // 'C'
    EXPECT_EQ(m().PTecho.text, "Abriendo Obs.");
    EXPECT_EQ(m().BBAbrirObs.text, "Abrir Obs.");
    t.app.mainForm.BBAbrirObs.text = "Esperar";
    live(exampleDataMessage());
    EXPECT_EQ(m().BBAbrirObs.text, "Esperar");
    t.app.safety.roofHoldOff = 10;
    live(exampleDataMessage());
    EXPECT_EQ(m().PTecho.text, "Obs. Cerrado");
    EXPECT_EQ(m().BBAbrirObs.text, "Abrir Obs.");
}

TEST_F(LivePanelTest, AnImplausibleMonthFigureShowsADash) {
    t.app.config.limits = {};
    live(withField(exampleDataMessage(), 30, "9999"));  // 9999 + 112 ≥ 1000
    EXPECT_EQ(m().PPluvioAcumuladoMes.text, "-");
}

// "(l000)" paints the rain panel yellow. The clicks acknowledge the closing alarm whatever that
// colour, and the supply click also clears both supply-stop flags.
TEST_F(LivePanelTest, PanelClicksAcknowledgeTheClosingAlarmWhateverTheColour) {
    t.feed("(l000)");
    EXPECT_EQ(m().PLluvia.colour, colours::yellow);
    t.app.flags.closingAlarm = true;
    t.app.livePanel.PLluviaClick();
    EXPECT_EQ(m().PLluvia.colour, colours::buttonFace);
    EXPECT_FALSE(t.app.flags.closingAlarm);
    t.app.flags.closingAlarm = true;
    t.app.flags.supplyStopAlarm = true;
    t.app.flags.supplyStopLogged = true;
    t.app.livePanel.PVFuenteClick();
    EXPECT_FALSE(t.app.flags.closingAlarm);
    EXPECT_FALSE(t.app.flags.supplyStopAlarm);
    EXPECT_FALSE(t.app.flags.supplyStopLogged);
}

// The unattended verdict on the fake clock: safe at once before any unsafe moment, unsafe when the
// newest message grows stale, safe again only after the delay of unbroken permission (half a
// minute here), unsafe again at once with the rain.
TEST_F(SafetyTest, TheUnattendedVerdictWaitsForSettledWeather) {
    // Traced: the first message is safe. 61 s later it is stale and unsafe. setRules({0.5, 60})
    // sets a 30 s wait. A new message starts the wait, and a message 29 s later does not restart
    // it, so the state turns safe 30 s after the first permitted message. Rain of 30.1 makes it
    // unsafe at once.
    SafetySupervisor& s = t.app.supervisor;
    const auto atTime = [&](qint64 fromNowMs) {
        return paddedLongTimeText(t.clock.now().addMSecs(fromNowMs).time());
    };
    live(exampleDataMessage());
    EXPECT_TRUE(s.safe()) << "nothing unsafe yet in this run";
    t.clock.advanceMs(61000);
    s.update();
    EXPECT_FALSE(s.safe());
    EXPECT_EQ(s.whyUnsafe(),
              "Datos sin actualizar desde " + paddedLongTimeText(t.app.readings.readingsAt.time()));
    s.setRules({0.5, 60});
    live(exampleDataMessage());
    EXPECT_FALSE(s.safe());
    EXPECT_EQ(s.whyUnsafe(), "Tiempo sin cambios insuficiente: segura a las " + atTime(30000));
    // The panel's verdict ignores the supervisor's wait and stays safe.
    EXPECT_TRUE(t.app.weather.safe()) << "the panel's verdict: a person is there";
    t.clock.advanceMs(29000);
    live(exampleDataMessage());
    EXPECT_FALSE(s.safe());
    t.clock.advanceMs(1000);
    s.update();
    EXPECT_TRUE(s.safe());
    EXPECT_FALSE(s.safeAgainAt());
    live(withField(exampleDataMessage(), 5, "301"));
    EXPECT_FALSE(s.safe());
    EXPECT_EQ(s.whyUnsafe(), "Lluvia 30,1 % > 30 %");
}

}  // namespace
}  // namespace zaq::test
