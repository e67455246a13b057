#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "state/ObservatoryEvents.h"

namespace zaq {

class Clock;
class MessagesList;

// The observatory's events to the owner: through the `apprise` command to every URL (ntfy,
// Telegram, mail…) and through the owner's own command, one process at a time, each given a
// minute, from a bounded queue whose oldest entries give way. Nothing here ever waits: the
// station's link goes on whatever the receivers do.
class Notifier : public QObject {
    Q_OBJECT

  public:
    struct Rules {
        QString urls;  // Apprise URLs, separated by spaces
        QStringList events;
        int repeatMinutes = 30;
        QString command;
    };

    static constexpr int kQueueLength = 20;
    static constexpr int kTimeoutMs = 60'000;

    Notifier(ObservatoryEvents& events, MessagesList& messages, const Clock& clock);
    ~Notifier() override;

    void setRules(const Rules& rules);
    // One event of the stream: sent when its key is chosen, not twice within the repeat time.
    void take(const ObservatoryEvent& event);
    // Every alarm still on is sent again once the repeat time has passed.
    void repeatAlarms();
    // "Probar avisos": a test message to the URLs given; the result comes to `done`.
    void sendTest(const QString& urls, std::function<void(const QString&)> done);

    // At the program's end: the last events (its own stop among them) get this long to leave.
    void drain(int withinMs);

    // Which program Apprise is, for tests; "apprise" on the PATH by default.
    void setAppriseProgram(const QString& program) { apprise_ = program; }

  private:
    struct Job {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
        std::function<void(const QString&)> done;  // the failure, or empty on success
        QString secrets;                           // masked in whatever the program answers
    };

    void queue(Job job);
    void startNext();
    void finish(const QString& failure);
    Job appriseJob(const ObservatoryEvent& event, const QString& urls) const;
    Job commandJob(const ObservatoryEvent& event) const;
    bool appriseFound();
    void sayFailure(const QString& failure);

    void send(const ObservatoryEvent& event);

    ObservatoryEvents& events_;
    MessagesList& messages_;
    const Clock& clock_;
    Rules rules_;
    QString apprise_ = QStringLiteral("apprise");
    bool missingSaid_ = false;
    QString failureSaid_;
    std::deque<Job> jobs_;
    int dropped_ = 0;
    std::unique_ptr<QProcess> running_;
    std::function<void(const QString&)> runningDone_;
    QString runningSecrets_;
    QTimer timeout_;
    QTimer repeat_;
    std::map<QString, qint64> sentMs_;       // by key and text
    std::map<QString, qint64> alarmSentMs_;  // by key
};

}  // namespace zaq
