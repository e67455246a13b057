/*
 * Drives a Notifier against a shell script that stands in for Apprise. It checks which events are
 * sent, how an alarm repeats and ends, how failures and a full queue are reported, the owner's
 * hook command, and a missing program. The fixture writes the script, points the notifier at it
 * and sets rules for "unsafe" and "roofNotClosed" with a 30-minute repeat. calls() parses the
 * script's log, and settle() pumps the Qt event loop so queued sends finish before the checks run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "formats/DateTimeText.h"
#include "notify/Notifier.h"
#include "support/TestContext.h"

namespace zaq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Apprise played by a script: each call's arguments, one a line, into calls.txt; a body that
// says "falla" fails as Apprise does, naming the URL; "lento" takes its time.
class NotifierTest : public ::testing::Test {
  protected:
    NotifierTest() {
        QFile script(t.dir.path() + "/apprise");
        script.open(QIODevice::WriteOnly);
        // The script appends each argument on its own line, then "---", to calls.txt. On failure
        // it prints its eighth argument, the URL, which the notifier must mask before reporting
        // it.
        script.write(
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/calls.txt\"\n"
            "echo --- >> \"$(dirname \"$0\")/calls.txt\"\n"
            "case \"$*\" in *lento*) sleep 0.2;; esac\n"
            "case \"$*\" in *falla*) echo \"ERROR: no se pudo enviar a $8\" >&2; "
            "exit 1;; esac\n");
        script.close();
        // Without the owner's execute bit the notifier could not start the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        notifier.setAppriseProgram(script.fileName());
        notifier.setRules({kUrl, {"unsafe", "roofNotClosed"}, 30, {}});
    }
    // Each call's arguments after the options: title, body, type, URL.
    QStringList calls() {
        QFile file(t.dir.path() + "/calls.txt");
        file.open(QIODevice::ReadOnly);
        QStringList all;
        // Splitting on "---\n" gives one block per call. value() yields an empty string for a
        // missing position, so a short call still gives four fields.
        for (const QString& call :
             QString::fromUtf8(file.readAll()).split("---\n", Qt::SkipEmptyParts)) {
            const QStringList a = call.split(u'\n', Qt::SkipEmptyParts);
            all << QStringList{a.value(2), a.value(4), a.value(6), a.value(7)}.join(u'|');
        }
        return all;
    }
    // The loop waits the whole time instead of returning early, so replies from child processes
    // get through. Each processEvents call waits up to 20 ms for events.
    void settle(int ms = 3000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    static constexpr const char* kUrl = "json://secret-host.example/token123";
    TestContext t;
    // Declared after t, so the app's events, messages and clock exist when the notifier is built.
    Notifier notifier{t.app.events, t.app.messages, t.app.clock};
};

// What the owner receives: the chosen events, each once within the repeat time, an alarm again
// after it, and its end.
TEST_F(NotifierTest, SendsTheChosenEventsOnceAndRepeatsAnAlarmWhileItLasts) {
    ObservatoryEvents& events = t.app.events;
    const QString since = paddedLongTimeText(t.clock.now().time());
    // The repeated identical warning inside the repeat time must not produce a second call. "roof"
    // is not among the chosen events, so that publish sends nothing.
    events.publish("unsafe", "Condiciones inseguras: Lluvia 50,0 % > 30 %", EventLevel::Warning);
    events.publish("unsafe", "Condiciones inseguras: Lluvia 50,0 % > 30 %", EventLevel::Warning);
    events.publish("roof", "Techo cerrado", EventLevel::Info);
    events.raise("roofNotClosed", "El techo no se ha cerrado");
    settle(1500);
    // 31 minutes exceed the 30-minute repeat time, so repeatAlarms sends the raised alarm again
    // with "Sigue:" and the time it began.
    t.clock.advanceMs(31 * 60'000);
    notifier.repeatAlarms();
    // Clearing the alarm sends its end with type success.
    events.clear("roofNotClosed", "Techo cerrado: fin de la alarma de cierre");
    settle(1500);
    EXPECT_THAT(calls(),
                ElementsAre("ZAQ: Condiciones inseguras|Condiciones inseguras: Lluvia 50,0 % > "
                            "30 %|warning|" +
                                QString(kUrl),
                            "ZAQ: El techo no se ha cerrado|El techo no se ha cerrado|failure|" +
                                QString(kUrl),
                            "ZAQ: El techo no se ha cerrado|Sigue: El techo no se ha cerrado "
                            "(desde " +
                                since + ")|failure|" + QString(kUrl),
                            "ZAQ: El techo no se ha cerrado|Techo cerrado: fin de la alarma de "
                            "cierre|success|" +
                                QString(kUrl)));
}

// A receiver that fails is said once, its URL masked; a full queue gives way with one line; the
// owner's command gets the event as arguments and environment; without Apprise, one line.
TEST_F(NotifierTest, FailuresAreSaidOnceWithoutTheSecretAndAFullQueueGivesWay) {
    // Three failing sends, yet only one "Avisos" line is expected, with the token after the host
    // replaced by asterisks.
    for (int i = 0; i < 3; ++i) {
        t.app.events.publish("unsafe", QString("falla %1").arg(i), EventLevel::Warning);
    }
    settle(2000);
    const QStringList said = t.lines().filter("Avisos");
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_EQ(said[0],
              "Avisos: no enviado: ERROR: no se pudo enviar a "
              "json://secret-host.example/****");

    // kQueueLength + 5 slow events overflow the queue. One line reports 4 discarded, not one line
    // per event.
    for (int i = 0; i < Notifier::kQueueLength + 5; ++i) {
        t.app.events.publish("unsafe", QString("lento %1").arg(i), EventLevel::Warning);
    }
    settle(1000);
    EXPECT_THAT(t.lines().join('\n').toStdString(),
                HasSubstr("Avisos: 4 avisos antiguos descartados, cola llena."));

    // With no URL and a hook path, the hook receives the event. It writes its first and third
    // arguments and the two ZAQ_ environment variables.
    notifier.setRules({{}, {"roof"}, 30, t.dir.path() + "/hook.sh"});
    QFile hook(t.dir.path() + "/hook.sh");
    hook.open(QIODevice::WriteOnly);
    hook.write(
        "#!/bin/sh\necho \"$1|$3|$ZAQ_EVENT|$ZAQ_EVENT_TEXT\" > \"$(dirname \"$0\")/hook.txt\"\n");
    hook.close();
    hook.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    t.app.events.publish("roof", "Techo abierto", EventLevel::Info);
    QFile written(t.dir.path() + "/hook.txt");
    QElapsedTimer waited;
    waited.start();
    // Waits up to 30 s for the hook's file, since the command runs asynchronously.
    while (!written.exists() && waited.elapsed() < 30000) {
        settle(200);
    }
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "roof|Techo abierto|roof|Techo abierto\n");

    // The missing program is reported without any settle, so the line is written during publish
    // itself.
    notifier.setAppriseProgram(t.dir.path() + "/no-apprise");
    notifier.setRules({kUrl, {"roof"}, 30, {}});
    t.app.events.publish("roof", "Techo cerrado", EventLevel::Info);
    EXPECT_EQ(t.lines().filter("falta el programa apprise").size(), 1);
}

}  // namespace
}  // namespace zaq::test
