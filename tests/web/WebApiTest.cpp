#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "graphs/ChartRedraw.h"
#include "station/StationExtremes.h"
#include "support/StationText.h"
#include "support/TestContext.h"
#include "web/WebApi.h"

namespace zaq::test {
namespace {

WebApi::Deps depsOf(AppContext& app) {
    return {app.weather,    app.mainForm, app.sun,   app.stationExtremes,
            app.chartModel, app.graphStore, app.banner, app.config};
}

QJsonObject currentOf(const WebApi& api) {
    const WebApi::Reply reply = api.get("/api/v1/current");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    return QJsonDocument::fromJson(reply.body).object();
}

// Before the first message the page has no readings and says why opening is not permitted;
// after one it has each reading with its unit, and the verdict's reasons as the program gives them.
TEST(WebApiTest, CurrentCarriesTheVerdictTheReasonsAndTheReadings) {
    TestContext t;
    WebApi api(depsOf(t.app));
    QJsonObject now = currentOf(api);
    EXPECT_FALSE(now["permitted"].toBool());
    EXPECT_TRUE(now["readings"].isNull());
    EXPECT_TRUE(now["lastMessage"].isNull());
    EXPECT_EQ(now["reasons"].toArray().first().toObject()["key"].toString(), "silent");

    t.app.config.limits.rainPercent = 30;
    t.feed(withField(exampleDataMessage(), 5, "301"));
    now = currentOf(api);
    EXPECT_FALSE(now["permitted"].toBool());
    const QJsonArray reasons = now["reasons"].toArray();
    ASSERT_FALSE(reasons.isEmpty());
    EXPECT_EQ(reasons.first().toObject()["key"].toString(), "rain");
    EXPECT_EQ(reasons.first().toObject()["text"].toString(), "Lluvia 30,1 % > 30 %");
    const QJsonObject readings = now["readings"].toObject();
    const QJsonObject rain = readings["rainSensor"].toObject();
    EXPECT_DOUBLE_EQ(rain["value"].toDouble(), 30.1);
    EXPECT_EQ(rain["unit"].toString(), "%");
    EXPECT_EQ(readings["temperature"].toObject()["unit"].toString(), "ºC");
    EXPECT_FALSE(readings.contains("skyTemperature")) << "none sent yet";
    EXPECT_EQ(now["lastMessageAge"].toDouble(), 0);

    EXPECT_TRUE(now["sunAltitude"].isNull()) << "before the 4-second tick";
    t.app.sun.showSunAltitude();
    EXPECT_EQ(currentOf(api)["sunAltitude"].toDouble(),
              std::round(*t.app.sun.lastAltitude() * 10) / 10);
    t.app.verdictLine.refresh();
    EXPECT_EQ(now["verdict"].toString(), t.app.mainForm.LVeredicto.text) << "one sentence";

    t.app.queue.enqueueCommand("(X001)");
    EXPECT_EQ(currentOf(api)["pendingOrder"].toString(), "abrir");

    // The station's day extremes beside each reading, once it has sent them.
    t.feed(exampleWithKind("M1373"));
    const QJsonObject temperature = currentOf(api)["readings"].toObject()["temperature"].toObject();
    EXPECT_TRUE(temperature.contains("max"));
    EXPECT_NEAR(temperature["max"].toDouble(),
                t.app.stationExtremes.max[StationExtremes::Temperature], 0.005);
}

// Every reading the main window shows, with the value it shows: the day's extremes from the
// station's first answer on (also after the extremes file's update has filed them), the minute's
// mean pressure once the minute is processed, and no value where the message carried none.
TEST(WebApiTest, ReadingsAreThoseTheMainWindowShows) {
    TestContext t;
    WebApi api(depsOf(t.app));
    const auto readings = [&] { return currentOf(api)["readings"].toObject(); };
    t.feed(exampleDataMessage());
    for (const char* shown : {"windThermal", "daylight", "rainMonth", "rainYear"}) {
        EXPECT_TRUE(readings().contains(shown)) << shown;
    }
    EXPECT_EQ(readings()["windThermal"].toObject()["value"].toDouble(), 180.0);
    EXPECT_EQ(readings()["daylight"].toObject()["value"].toDouble(), 78.0);
    EXPECT_EQ(readings()["rainYear"].toObject()["value"].toDouble(), 357.0);

    t.feed(exampleWithKind("M1373"));
    t.feed(exampleWithKind("m1373"));
    t.app.extremesFile.updateExtremes();
    ASSERT_FALSE(t.app.stationExtremes.stationMaxReceived) << "filed";
    const QJsonObject temperature = readings()["temperature"].toObject();
    EXPECT_EQ(temperature["max"].toDouble(), 13.8);
    EXPECT_EQ(temperature["min"].toDouble(), 13.8);

    t.feed(withField(exampleDataMessage(), 13, "10300"));
    t.app.flags.minuteFlag = true;
    t.feed(withField(exampleDataMessage(), 13, "10400"));
    EXPECT_EQ(t.app.mainForm.PBarometro.text, "1.030,0") << "the three messages' mean";
    EXPECT_EQ(readings()["pressure"].toObject()["value"].toDouble(), 1030.0);

    t.feed(withField(exampleDataMessage(), 2, "p"));
    for (const char* missing : {"temperature", "humidity", "dewPoint"}) {
        const QJsonObject reading = readings()[missing].toObject();
        EXPECT_TRUE(reading["value"].isNull()) << missing << " is not served as a value";
        EXPECT_TRUE(reading.contains("max")) << missing;
    }
}

// The charts as the graphs window draws them: six, each series minute by minute, newest first.
TEST(WebApiTest, GraphsCarryTheStoresSeriesMinuteByMinute) {
    TestContext t;
    WebApi api(depsOf(t.app));
    t.app.graphStore.newest().temperature = 12.5f;
    t.app.graphStore.records()[0].temperature = -3.25f;
    redrawGraphs(t.app.graphStore, t.app.chartModel);
    const WebApi::Reply reply = api.get("/api/v1/graphs");
    ASSERT_EQ(reply.status, 200);
    const QJsonObject graphs = QJsonDocument::fromJson(reply.body).object();
    EXPECT_EQ(graphs["times"].toArray().size(), GraphStore::kRecords);
    const QJsonArray charts = graphs["charts"].toArray();
    ASSERT_EQ(charts.size(), 6);
    const QJsonObject temperature =
        charts[ChartModel::Temperature].toObject()["series"].toArray()[0].toObject();
    const QJsonArray values = temperature["values"].toArray();
    ASSERT_EQ(values.size(), GraphStore::kRecords);
    EXPECT_EQ(values.first().toDouble(), 12.5);
    EXPECT_EQ(values.last().toDouble(), -3.25);
    EXPECT_TRUE(values[1].isNull()) << "a minute without readings is a gap, not 0 ºC";
}

// Only fixed routes: the page's files and the JSON; anything else, an escape attempt among them,
// is 404 and reads nothing from disk.
// INDI's stock Weather Safety Proxy reads open_ok and the reasons from this answer: the unattended
// verdict, with the program's reasons while it is unsafe.
TEST(WebApiTest, SafetyAnswersAsTheWeatherSafetyProxyReads) {
    TestContext t;
    WebApi api(depsOf(t.app));
    const auto status = [&] {
        return QJsonDocument::fromJson(api.get("/api/v1/safety").body)["roof_status"].toObject();
    };
    EXPECT_EQ(status()["open_ok"], 0);
    EXPECT_EQ(status()["reasons"], "Estacion sin datos");
    ClosingLimits& limits = t.app.config.limits;
    limits.rainPercent = 30;
    limits.windKmh = limits.meanWindKmh = limits.thermalWindKmh = 250;
    t.feed(exampleDataMessage());
    EXPECT_EQ(status()["open_ok"], 1);
    EXPECT_EQ(status()["reasons"], "");
    t.feed(withField(exampleDataMessage(), 5, "301"));
    EXPECT_EQ(status()["open_ok"], 0);
    EXPECT_EQ(status()["reasons"], "Lluvia 30,1 % > 30 %");
    const QString stamp =
        QJsonDocument::fromJson(api.get("/api/v1/safety").body)["timestamp_utc"].toString();
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(stamp).hasMatch())
        << stamp.toStdString();
}

TEST(WebApiTest, OnlyTheFixedRoutesAnswer) {
    TestContext t;
    WebApi api(depsOf(t.app));
    const QByteArray jpeg("\xff\xd8 a picture \xff\xd9");
    for (const char* name : {"IPcam1.jpg", "zaq.cfg"}) {
        QFile file(t.app.config.graphsDirectory + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
    }
    for (const char* served : {"/", "/app.js", "/style.css", "/api/v1/graphs", "/api/v1/safety",
                               "/pictures/IPcam1.jpg"}) {
        EXPECT_EQ(api.get(served).status, 200) << served;
    }
    // IPcam2.jpg is a fixed name, but not published yet.
    for (const char* refused :
         {"/zaq.cfg", "/../zaq.cfg", "/index.html/../app.js", "/api/v1/", "/api/v1/current/x", "",
          "/pictures/IPcam2.jpg", "/pictures/zaq.cfg", "/pictures/../zaq.cfg",
          "/pictures/./IPcam1.jpg", "/pictures/"}) {
        EXPECT_EQ(api.get(refused).status, 404) << refused;
    }
    EXPECT_TRUE(api.get("/").body.contains("<script src=\"/app.js\""));
    EXPECT_EQ(api.get("/app.js").contentType, "text/javascript; charset=utf-8");
    EXPECT_EQ(api.get("/pictures/IPcam1.jpg").body, jpeg);
    EXPECT_EQ(api.get("/pictures/IPcam1.jpg").contentType, "image/jpeg");
    const QJsonArray pictures = currentOf(api)["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0]["url"].toString().startsWith("/pictures/IPcam1.jpg?t="));

    // The settings and the camera password never appear in an answer.
    t.app.config.cameraPassword = "marmalade";
    t.feed(exampleDataMessage());
    for (const char* path : {"/api/v1/current", "/api/v1/graphs"}) {
        EXPECT_FALSE(api.get(path).body.contains("marmalade")) << path;
    }
}

}  // namespace
}  // namespace zaq::test
