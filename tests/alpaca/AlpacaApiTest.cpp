/*
 * Tests the Alpaca HTTP answers that AlpacaApi gives over the program's weather state, driving it
 * through the Alpaca helper. The helper wraps a TestContext with a settable clock and fed station
 * messages, and parses the JSON replies to GET and PUT requests on /api/v1 paths. The
 * parameterised suites check each observingconditions member's unit conversion and the request
 * rules: path case, parameter-name case, and unknown devices, members and verbs. The other tests
 * cover errors before connection or data, values held when a message omits them, the roof's
 * refusal and movement states, per-client connections and the device identifiers.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "alpaca/AlpacaApi.h"
#include "automation/ObservatoryInterface.h"
#include "state/MasterPc.h"
#include "state/RoofState.h"
#include "support/StationText.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

// The program's state and its Alpaca answers, read as JSON.
struct Alpaca {
    // Owns the application under test; its clock and feed are how the tests move time and push
    // station messages.
    TestContext t;
    // Each fixture gets a fresh random UUID, which is what the identifier test relies on when
    // comparing two APIs.
    AlpacaApi api{t.app.weather, QUuid::createUuid()};

    // The verdict as an evaluation of fresh data leaves it; the unattended verdict follows at
    // once (no reopening delay: the delay has its own tests).
    void verdict(bool permitted) {
        t.app.safety.openingPermitted = permitted;
        t.app.supervisor.setRules({0, 60});
        t.app.supervisor.heardLiveData();
        t.app.supervisor.update();
    }

    // Prefixes /api/v1/ so callers give only the device, number and member; put chooses the verb.
    AlpacaApi::Reply send(bool put, const QString& path,
                          QList<QPair<QString, QString>> params = {}) {
        return api.handle({put, QStringLiteral("/api/v1/") + path, std::move(params)});
    }
    QJsonObject as(const AlpacaApi::Reply& reply) {
        return QJsonDocument::fromJson(reply.body).object();
    }
    QJsonObject get(const QString& path) {
        return QJsonDocument::fromJson(send(false, path).body).object();
    }
    QJsonObject put(const QString& path, QList<QPair<QString, QString>> params = {}) {
        return QJsonDocument::fromJson(send(true, path, std::move(params)).body).object();
    }
    // Sends the form name Connected in its exact case, as a PUT requires.
    void connect(const QString& device) {
        put(device + QStringLiteral("/0/connected"), {{QStringLiteral("Connected"), "True"}});
    }
};

// Gives 0 when the reply has no ErrorNumber, since toInt() returns 0 for a missing value.
int error(const QJsonObject& answer) {
    return answer.value(QStringLiteral("ErrorNumber")).toInt();
}

// member is the observingconditions member requested, set writes the raw reading, and expected is
// the Value the reply must hold.
struct ConditionCase {
    const char* member;
    std::function<void(CurrentReadings&)> set;
    double expected;
};

class ObservingConditionsTest : public ::testing::TestWithParam<ConditionCase> {};

// Tenths divided, km/h to m/s, the absolute pressure, the floats at the station's resolution.
TEST_P(ObservingConditionsTest, GivesTheReadingInTheInterfacesUnits) {
    Alpaca a;
    a.connect(QStringLiteral("observingconditions"));
    // Both flags are set so the readings count as received; set then writes the one raw field
    // under test.
    a.t.app.readings.readingsValid = true;
    a.t.app.readings.climateReceived = true;
    GetParam().set(a.t.app.readings);
    const QJsonObject answer =
        a.get(QStringLiteral("observingconditions/0/") + QLatin1String(GetParam().member));
    EXPECT_EQ(error(answer), 0) << answer.value("ErrorMessage").toString().toStdString();
    // The comparison is exact, so the conversion must give the same double as the literal. For
    // example, 215 tenths must give exactly 21.5.
    EXPECT_EQ(answer.value(QStringLiteral("Value")).toDouble(), GetParam().expected);
}

using R = CurrentReadings&;
// Worked cases: 215 tenths of a degree give 21.5, 1000 tenths of cloud give 100, 13.9 km/h gives
// 13.9/3.6 m/s, and a 36 km/h gust gives 10 m/s. The sky magnitude passes through as 21.7.
INSTANTIATE_TEST_SUITE_P(
    Members, ObservingConditionsTest,
    ::testing::Values(ConditionCase{"temperature", [](R r) { r.temperatureX10 = 215; }, 21.5},
                      ConditionCase{"humidity", [](R r) { r.humidityX10 = 999; }, 99.9},
                      ConditionCase{"dewpoint", [](R r) { r.dewPointX10 = -128; }, -12.8},
                      ConditionCase{"pressure",
                                    [](R r) {
                                        // Only the absolute pressure is reported: 9397 tenths give
                                        // 939.7, and the sea-level 10132 is not used.
                                        r.pressureSeaX10 = 10132;
                                        r.pressureAbsX10 = 9397;
                                    },
                                    939.7},
                      ConditionCase{"cloudcover", [](R r) { r.cloudX10 = 1000; }, 100},
                      ConditionCase{"skyquality", [](R r) { r.skyMagnitude = 21.7f; }, 21.7},
                      ConditionCase{"windspeed", [](R r) { r.windKmh = 13.9f; }, 13.9 / 3.6},
                      ConditionCase{"windgust", [](R r) { r.windGustKmh = 36.0f; }, 10},
                      ConditionCase{"winddirection",
                                    [](R r) {
                                        // With any wind, even 0.4 km/h, the direction is reported
                                        // as given. The next case, with no wind set, reports 0 for
                                        // the same 200.
                                        r.windKmh = 0.4f;
                                        r.windDirectionDeg = 200;
                                    },
                                    200},
                      ConditionCase{"winddirection", [](R r) { r.windDirectionDeg = 200; }, 0},
                      ConditionCase{"winddirection",
                                    [](R r) {
                                        // With wind blowing, a direction of 0 is reported as 360,
                                        // leaving 0 for the calm case above.
                                        r.windKmh = 10;
                                        r.windDirectionDeg = 0;
                                    },
                                    360},
                      ConditionCase{"skytemperature",
                                    [](R r) {
                                        // The sky temperature needs its validity flag as well as
                                        // the value.
                                        r.skyTemperatureC = -12.3f;
                                        r.skyTemperatureValid = true;
                                    },
                                    -12.3}),
    [](const auto& info) { return std::string(info.param.member) + std::to_string(info.index); });

// Not connected, not yet sent, not measured: each its own error; the safety verdict is false.
TEST(AlpacaDevicesTest, AnswerWhatTheyCannotKnowWithTheirErrors) {
    Alpaca a;
    // The verdict permits, yet issafe stays false until the safety monitor is connected; the other
    // devices answer 0x407 before connecting.
    a.verdict(true);
    EXPECT_FALSE(a.get("safetymonitor/0/issafe").value("Value").toBool());
    EXPECT_EQ(error(a.get("observingconditions/0/temperature")), 0x407);
    EXPECT_EQ(error(a.get("dome/0/shutterstatus")), 0x407);

    a.connect("safetymonitor");
    a.connect("observingconditions");
    const auto bySensor = [&](const char* member, const char* sensor) {
        return QJsonDocument::fromJson(a.send(false,
                                              QLatin1String("observingconditions/0/") + member,
                                              {{"sensorname", sensor}})
                                           .body)
            .object();
    };

    // Once connected but before any message, temperature gives 0x40B, and the age with an empty
    // sensor name is -1.
    EXPECT_TRUE(a.get("safetymonitor/0/issafe").value("Value").toBool());
    EXPECT_EQ(error(a.get("observingconditions/0/temperature")), 0x40B);
    EXPECT_EQ(bySensor("timesincelastupdate", "").value("Value").toDouble(), -1);

    // Age trace: the example message is fed and 2.5 s pass, then the sky message comes and 1 s
    // more passes. The sky reading is then 1 s old, the newest of all (empty name) is 1 s, and
    // humidity, from the first message, is 3.5 s.
    a.t.feed(exampleDataMessage());
    a.t.clock.advanceMs(2500);
    EXPECT_EQ(a.get("observingconditions/0/temperature").value("Value").toDouble(), 13.8);
    // Without an infrared reading the sky temperature is not implemented, in all three members.
    EXPECT_EQ(error(a.get("observingconditions/0/skytemperature")), 0x400);
    EXPECT_EQ(error(bySensor("sensordescription", "SkyTemperature")), 0x400);
    EXPECT_EQ(error(bySensor("timesincelastupdate", "SkyTemperature")), 0x400);
    a.t.feed("(>101 -18.5)");
    a.t.clock.advanceMs(1000);
    EXPECT_EQ(a.get("observingconditions/0/skytemperature").value("Value").toDouble(), -18.5);
    EXPECT_EQ(bySensor("timesincelastupdate", "skytemperature").value("Value").toDouble(), 1);
    EXPECT_EQ(bySensor("timesincelastupdate", "").value("Value").toDouble(), 1);
    // rainrate and starfwhm give 0x400 even with data, as does SkyBrightness by sensor name.
    EXPECT_EQ(error(a.get("observingconditions/0/rainrate")), 0x400);
    EXPECT_EQ(error(a.get("observingconditions/0/starfwhm")), 0x400);
    EXPECT_EQ(bySensor("timesincelastupdate", "Humidity").value("Value").toDouble(), 3.5);
    EXPECT_EQ(error(bySensor("timesincelastupdate", "SkyBrightness")), 0x400);
    // An unknown sensor name gives 0x401, while a request with no sensorname at all is an HTTP
    // 400.
    EXPECT_EQ(error(bySensor("sensordescription", "Niebla")), 0x401);
    EXPECT_EQ(a.send(false, "observingconditions/0/sensordescription").status, 400);

    // An average period of 0 is accepted, 1 is refused with 0x401, and a value that is not a
    // number gives an HTTP 400.
    EXPECT_EQ(error(a.put("observingconditions/0/averageperiod", {{"AveragePeriod", "0"}})), 0);
    EXPECT_EQ(error(a.put("observingconditions/0/averageperiod", {{"AveragePeriod", "1"}})), 0x401);
    EXPECT_EQ(
        a.send(true, "observingconditions/0/averageperiod", {{"AveragePeriod", "una"}}).status,
        400);

    // A red LRx makes issafe false again, although the verdict still permits.
    a.t.app.mainForm.LRx.fontColour = colours::red;
    EXPECT_FALSE(a.get("safetymonitor/0/issafe").value("Value").toBool());
}

// A message without temperature, humidity and dew point (heater letter 'p') leaves each at its
// last real value with its true age, the other sensors fresh; before any real one it is an
// invalid operation, as on zaq.Observatory (NaN), never a zero.
TEST(AlpacaDevicesTest, AReadingTheStationDidNotSendKeepsItsLastValueAndAge) {
    Alpaca a;
    a.connect("observingconditions");
    const auto ageOf = [&](const char* sensor) {
        return QJsonDocument::fromJson(a.send(false, "observingconditions/0/timesincelastupdate",
                                              {{"sensorname", sensor}})
                                           .body)
            .object()
            .value("Value")
            .toDouble();
    };
    // Setting field 2 to p gives a message without the climate readings.
    const QByteArray withoutClimate = withField(exampleDataMessage(), 2, "p");
    a.t.feed(withoutClimate);
    // Before any real temperature, the answers are 0x40B, an age of -1, and NaN through
    // ObservatoryInterface.
    EXPECT_EQ(error(a.get("observingconditions/0/temperature")), 0x40B);
    EXPECT_EQ(ageOf("Temperature"), -1);
    EXPECT_TRUE(std::isnan(ObservatoryInterface(a.t.app.weather).read("Temperature").toDouble()));

    // One full message sets the last real values, which the loop below expects as 13.8 and -12.8.
    a.t.feed(exampleDataMessage());
    for (int message = 1; message <= 3; ++message) {
        a.t.clock.advanceMs(5000);
        // Every 5 s a climate-less message arrives, with field 45 changed as well. Temperature and
        // humidity age to 5, 10 and 15 s, while cloud cover, sent in each message, stays at 0.
        a.t.feed(withField(withoutClimate, 45, "+999"));
        EXPECT_EQ(a.get("observingconditions/0/temperature").value("Value").toDouble(), 13.8);
        EXPECT_EQ(a.get("observingconditions/0/dewpoint").value("Value").toDouble(), -12.8);
        EXPECT_EQ(ageOf("Temperature"), 5.0 * message);
        EXPECT_EQ(ageOf("Humidity"), 5.0 * message);
        EXPECT_EQ(ageOf("CloudCover"), 0);
    }
    // ObservatoryInterface also gets the held value instead of NaN.
    EXPECT_EQ(ObservatoryInterface(a.t.app.weather).read("Temperature").toDouble(), 13.8);
}

// The roof is refused on a listen-only PC and while the limits forbid opening, without a
// command queued; an accepted order is the roof's movement until the station reports it.
TEST(AlpacaDevicesTest, TheRoofIsRefusedUnlessPermittedAndMovesUntilReported) {
    Alpaca a;
    a.connect("dome");
    // With CBmaster unchecked, this PC is listen-only: both orders are refused with its text even
    // though the verdict permits.
    a.t.app.settingsForm.CBmaster.checked = false;
    a.verdict(true);
    for (const char* order : {"dome/0/openshutter", "dome/0/closeshutter"}) {
        const QJsonObject refused = a.put(order);
        EXPECT_EQ(error(refused), 0x40B) << order;
        EXPECT_EQ(refused.value("ErrorMessage").toString(), listenOnlyText()) << order;
    }
    a.t.app.settingsForm.CBmaster.checked = true;
    // With master set again but the verdict forbidding, opening is refused with the refusal text,
    // and nothing is queued.
    a.verdict(false);
    const QJsonObject unsafe = a.put("dome/0/openshutter");
    EXPECT_EQ(error(unsafe), 0x40B);
    EXPECT_TRUE(unsafe.value("ErrorMessage").toString().startsWith(openingRefusedText()));
    EXPECT_EQ(a.t.app.queue.count(), 0);

    const auto status = [&] { return a.get("dome/0/shutterstatus").value("Value").toInt(); };
    // Before any order, the status is 1.
    EXPECT_EQ(status(), 1);
    a.verdict(true);
    // An accepted open queues (X001), and the status becomes 2 with slewing true.
    EXPECT_EQ(error(a.put("dome/0/openshutter")), 0);
    EXPECT_EQ(a.t.app.queue.top(), "(X001)");
    EXPECT_EQ(status(), 2);
    EXPECT_TRUE(a.get("dome/0/slewing").value("Value").toBool());
    a.t.feed("(X001)");
    EXPECT_EQ(status(), 2) << "the echo: opening";
    // Only a data message with field 1 set to a reports the roof open: status 0 and slewing false.
    a.t.feed(withField(exampleDataMessage(), 1, "a"));
    EXPECT_EQ(status(), 0) << "reported open, in the second state";
    EXPECT_FALSE(a.get("dome/0/slewing").value("Value").toBool());

    // Open in either state is closed when asked, as it is reported open.
    a.t.app.queue.clear();
    EXPECT_EQ(error(a.put("dome/0/closeshutter")), 0);
    EXPECT_EQ(a.t.app.queue.top(), "(X000)");
    EXPECT_EQ(status(), 3);
    // The order is thrown away with the queue: the roof is what the station reports again.
    a.t.app.queue.clear();
    // Once the order is discarded, the status returns to 0, what the station last reported, and
    // the unsent order is logged.
    EXPECT_EQ(status(), 0);
    EXPECT_TRUE(a.t.lines().contains("Orden no enviada a la estacion: (X000)"));
    // A red LRx turns the status to 4.
    a.t.app.mainForm.LRx.fontColour = colours::red;
    EXPECT_EQ(status(), 4);
}

// name labels the generated test, and params are the form or query pairs sent with the request.
struct RequestCase {
    const char* name;
    bool put;
    const char* path;  // from the server's root
    QList<QPair<QString, QString>> params;
    int status;
    int error;  // with status 200
};

class AlpacaRequestTest : public ::testing::TestWithParam<RequestCase> {};

// The interface's rules for requests: lower-case paths, form names in their exact case, query
// names in any case, 400 for what does not exist or has the other verb.
TEST_P(AlpacaRequestTest, IsAnsweredAsTheInterfaceSays) {
    Alpaca a;
    // All three devices are connected first, so any error a member answers does not come from
    // being unconnected.
    for (const char* device : {"dome", "observingconditions", "safetymonitor"}) {
        a.connect(device);
    }
    const RequestCase& c = GetParam();
    const AlpacaApi::Reply reply = a.api.handle({c.put, QLatin1String(c.path), c.params});
    EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
    // Only 200 replies have their ErrorNumber compared.
    if (c.status == 200) {
        EXPECT_EQ(error(a.as(reply)), c.error) << reply.body.toStdString();
    }
}

// An upper-case /API/V1 path gets 404. An upper-case device, a wrong-case form name, an unknown
// device, number or member, or a PUT to a GET member all get 400. Slaved may be set to False, but
// True gives 0x400, and an unknown Action gives 0x40C.
INSTANTIATE_TEST_SUITE_P(
    Requests, AlpacaRequestTest,
    ::testing::Values(
        RequestCase{
            "AveragePeriodRead", false, "/api/v1/observingconditions/0/averageperiod", {}, 200, 0},
        RequestCase{"SlavedFalse", true, "/api/v1/dome/0/slaved", {{"Slaved", "False"}}, 200, 0},
        RequestCase{"SlavedTrue", true, "/api/v1/dome/0/slaved", {{"Slaved", "True"}}, 200, 0x400},
        RequestCase{"UpperCasePath", false, "/API/V1/DOME/0/DESCRIPTION", {}, 404, 0},
        RequestCase{"UpperCaseDevice", false, "/api/v1/DOME/0/description", {}, 400, 0},
        RequestCase{"FormNameInOtherCase",
                    true,
                    "/api/v1/dome/0/connected",
                    {{"cONNECTED", "False"}},
                    400,
                    0},
        RequestCase{
            "QueryNameInAnyCase", false, "/api/v1/dome/0/connected", {{"cLIENTid", "x"}}, 400, 0},
        RequestCase{"UnknownDevice", false, "/api/v1/telescope/0/connected", {}, 400, 0},
        RequestCase{"UnknownNumber", false, "/api/v1/dome/1/connected", {}, 400, 0},
        RequestCase{"UnknownMember", false, "/api/v1/dome/0/rotation", {}, 400, 0},
        RequestCase{"OtherVerb", true, "/api/v1/dome/0/shutterstatus", {}, 400, 0},
        RequestCase{"UnknownAction",
                    true,
                    "/api/v1/dome/0/action",
                    {{"Action", "Gira"}, {"Parameters", ""}},
                    200,
                    0x40C}),
    [](const auto& info) { return std::string(info.param.name); });

// Each client connects for itself: one that leaves does not turn another's verdict unsafe.
TEST(AlpacaDevicesTest, ConnectionsAreKeptPerClient) {
    Alpaca a;
    // The verdict permits, so issafe depends only on whether the asking client is connected.
    a.verdict(true);
    const auto as = [&](const char* client, bool put, const char* member,
                        QList<QPair<QString, QString>> params = {}) {
        // A PUT carries ClientID in its exact case and a GET carries clientid in lower case.
        params.append(qMakePair(QString(put ? "ClientID" : "clientid"), QString(client)));
        return a.as(a.send(put, QLatin1String("safetymonitor/0/") + member, params)).value("Value");
    };
    // Client 100 connects through Connected=True, and client 200 connects through connect and
    // leaves through Connected=False; client 100 stays connected and safe.
    as("100", true, "connected", {{"Connected", "True"}});
    as("200", true, "connect");
    as("200", true, "connected", {{"Connected", "False"}});
    EXPECT_TRUE(as("100", false, "issafe").toBool());
    EXPECT_TRUE(as("100", false, "connected").toBool());
    EXPECT_FALSE(as("200", false, "connected").toBool());
    // Only when client 100 itself disconnects does its issafe turn false.
    as("100", true, "disconnect");
    EXPECT_FALSE(as("100", false, "issafe").toBool());

    // The state carries its time; the identifiers are this installation's own.
    a.connect("dome");
    // The last entry of devicestate must be named TimeStamp.
    const QJsonArray state = a.get("dome/0/devicestate").value("Value").toArray();
    EXPECT_EQ(state.last().toObject().value("Name").toString(), "TimeStamp");
    const auto uniqueIds = [](AlpacaApi& api) {
        QStringList ids;
        const QJsonDocument answer = QJsonDocument::fromJson(
            api.handle({false, "/management/v1/configureddevices", {}}).body);
        for (const QJsonValue device : answer.object().value("Value").toArray()) {
            ids << device.toObject().value("UniqueID").toString();
        }
        return ids;
    };
    AlpacaApi other(a.t.app.weather, QUuid::createUuid());
    // Two APIs built with different UUIDs list different UniqueIDs, and one API lists the same
    // ones on every call.
    EXPECT_NE(uniqueIds(a.api), uniqueIds(other));
    EXPECT_EQ(uniqueIds(a.api), uniqueIds(a.api));
}

}  // namespace
}  // namespace zaq::test
