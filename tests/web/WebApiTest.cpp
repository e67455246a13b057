#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/StationText.h"
#include "support/TestContext.h"
#include "web/WebApi.h"

namespace zaq::test {
namespace {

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
    WebApi api(t.app.weather);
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

    t.app.queue.enqueueCommand("(X001)");
    EXPECT_EQ(currentOf(api)["pendingOrder"].toString(), "abrir");
}

// Only fixed routes: the page's files and the JSON; anything else, an escape attempt among them,
// is 404 and reads nothing from disk.
TEST(WebApiTest, OnlyTheFixedRoutesAnswer) {
    TestContext t;
    WebApi api(t.app.weather);
    const std::pair<const char*, int> routes[] = {
        {"/", 200},        {"/app.js", 200},           {"/style.css", 200},
        {"/zaq.cfg", 404}, {"/../zaq.cfg", 404},       {"/index.html/../app.js", 404},
        {"/api/v1/", 404}, {"/api/v1/current/x", 404}, {"", 404},
    };
    for (const auto& [path, status] : routes) {
        EXPECT_EQ(api.get(path).status, status) << path;
    }
    EXPECT_TRUE(api.get("/").body.contains("<script src=\"/app.js\""));
    EXPECT_EQ(api.get("/app.js").contentType, "text/javascript; charset=utf-8");
}

}  // namespace
}  // namespace zaq::test
