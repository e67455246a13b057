/*
 * Turns observatory events into notification processes. take filters and de-duplicates events,
 * repeatAlarms resends alarms still on, and both call send, which queues an Apprise job, a job for
 * the owner's command, or both. startNext runs one QProcess at a time under a single-shot timeout;
 * finish, reached by exit, failure to start or timeout, masks the secrets in the reason, reports
 * it and starts the next.
 */
#include "notify/Notifier.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include "formats/DateTimeText.h"
#include "formats/SecretUrls.h"
#include "state/Clock.h"
#include "state/MessagesList.h"

namespace zaq {
namespace {

struct Title {
    const char* key;
    const char* title;
};

// A key not in this table gets the plain "ZAQ" title.
constexpr Title kTitles[] = {
    {eventkeys::kUnsafe, "Condiciones inseguras"},
    {eventkeys::kSafe, "Condiciones seguras"},
    {eventkeys::kRoof, "Techo"},
    {eventkeys::kRoofNotClosed, "El techo no se ha cerrado"},
    {eventkeys::kRoofOpenUnsafe, "Techo abierto con tiempo inseguro"},
    {eventkeys::kOrderLost, "Orden no enviada"},
    {eventkeys::kStationSilent, "Estacion"},
    {eventkeys::kDataStale, "Datos sin actualizar"},
    {eventkeys::kSupplyLow, "Alimentacion"},
    {eventkeys::kProgram, "Programa"},
};

QString titleOf(const QString& key) {
    for (const Title& t : kTitles) {
        if (key == QLatin1String(t.key)) {
            return QStringLiteral("ZAQ: ") + QString::fromUtf8(t.title);
        }
    }
    return QStringLiteral("ZAQ");
}

// Apprise's own names of the four grades.
QString appriseType(EventLevel level) {
    // Info, and any level not listed, gives "info".
    switch (level) {
        case EventLevel::Success:
            return QStringLiteral("success");
        case EventLevel::Warning:
            return QStringLiteral("warning");
        case EventLevel::Failure:
            return QStringLiteral("failure");
        case EventLevel::Info:
            break;
    }
    return QStringLiteral("info");
}

// Apprise logs on standard output, "date - WARNING - reason": its last warning or error is the
// reason; from another program, the last line it wrote.
QString reasonOf(QProcess& process) {
    // Lines are searched from the last back, so the latest warning or error wins: "x - ERROR -
    // host unreachable" gives "host unreachable".
    static const QRegularExpression logged(QStringLiteral(" - (?:WARNING|ERROR) - (.*)$"));
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
            .split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (const QRegularExpressionMatch m = logged.match(*line); m.hasMatch()) {
            return m.captured(1).trimmed();
        }
    }
    // With no output at all the reason is the program's file name and exit code, e.g. "apprise
    // termino con el codigo 1".
    return lines.isEmpty() ? QStringLiteral("%1 termino con el codigo %2")
                                 .arg(QFileInfo(process.program()).fileName())
                                 .arg(process.exitCode())
                           : lines.last().trimmed();
}

}  // namespace

Notifier::Notifier(ObservatoryEvents& events, MessagesList& messages, const Clock& clock)
    : events_(events), messages_(messages), clock_(clock) {
    // The stream outlives the notifier when the services end before the program's state.
    events_.subscribe([self = QPointer<Notifier>(this)](const ObservatoryEvent& event) {
        if (self) {
            self->take(event);
        }
    });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this,
            [this] { finish(QStringLiteral("sin respuesta en %1 s").arg(kTimeoutMs / 1000)); });
    connect(&repeat_, &QTimer::timeout, this, &Notifier::repeatAlarms);
    // Alarms are checked each minute; each is resent only once its own repeat time has passed.
    repeat_.start(60'000);
}

Notifier::~Notifier() {
    if (running_) {
        // Disconnecting first keeps the finished signal raised by the kill from reaching finish
        // while the notifier is being destroyed; the wait is one second at most.
        running_->disconnect(this);
        running_->kill();
        running_->waitForFinished(1000);
    }
}

// URLs without Apprise on this PC are said at once, once.
void Notifier::setRules(const Rules& rules) {
    rules_ = rules;
    // Changed rules may say again, once, that Apprise is missing.
    missingSaid_ = false;
    if (!rules_.urls.trimmed().isEmpty()) {
        appriseFound();
    }
}

void Notifier::take(const ObservatoryEvent& event) {
    if (!rules_.events.contains(event.key)) {
        return;
    }
    const qint64 now = clock_.tickMs();
    const qint64 repeatMs = qint64(rules_.repeatMinutes) * 60'000;
    // Identity is key plus text: the same key with new text goes out at once, the same pair again
    // only after repeatMinutes, e.g. 30 gives 1,800,000 ms.
    const QString id = event.key + u'|' + event.text;
    if (const auto sent = sentMs_.find(id);
        sent != sentMs_.end() && now - sent->second < repeatMs) {
        return;
    }
    sentMs_[id] = now;
    // This also holds off repeatAlarms for that key for a full repeat time.
    alarmSentMs_[event.key] = now;
    send(event);
}

void Notifier::repeatAlarms() {
    const qint64 now = clock_.tickMs();
    const qint64 repeatMs = qint64(rules_.repeatMinutes) * 60'000;
    for (const ObservatoryAlarm& alarm : events_.alarms()) {
        // operator[] inserts 0 for a key never sent, so such an alarm counts as sent at time zero.
        if (!rules_.events.contains(alarm.key) || now - alarmSentMs_[alarm.key] < repeatMs) {
            continue;
        }
        alarmSentMs_[alarm.key] = now;
        send({clock_.now(), alarm.key,
              QStringLiteral("Sigue: ") + alarm.text + QStringLiteral(" (desde ") +
                  paddedLongTimeText(alarm.since.time()) + u')',
              EventLevel::Failure});
    }
}

void Notifier::send(const ObservatoryEvent& event) {
    // One event may queue two jobs: Apprise when URLs are set and it is installed, and the owner's
    // command when one is set.
    if (!rules_.urls.trimmed().isEmpty() && appriseFound()) {
        queue(appriseJob(event, rules_.urls));
    }
    if (!rules_.command.trimmed().isEmpty()) {
        queue(commandJob(event));
    }
}

void Notifier::sendTest(const QString& urls, std::function<void(const QString&)> done) {
    if (urls.trimmed().isEmpty()) {
        done(QStringLiteral("No hay URLs de avisos."));
        return;
    }
    if (!appriseFound()) {
        done(QStringLiteral(
            "Falta el programa apprise: instalelo con \"sudo apt install apprise\"."));
        return;
    }
    Job job = appriseJob({clock_.now(), QLatin1String(eventkeys::kProgram),
                          QStringLiteral("Prueba de avisos de ZAQ"), EventLevel::Info},
                         urls);
    // With its own callback the job's result goes to the caller, never to the messages list or
    // failureSaid_.
    job.done = [done](const QString& failure) {
        done(failure.isEmpty() ? QStringLiteral("Aviso de prueba enviado.")
                               : QStringLiteral("Aviso de prueba no enviado: ") + failure);
    };
    queue(std::move(job));
}

void Notifier::drain(int withinMs) {
    QElapsedTimer waited;
    waited.start();
    // Each round waits up to 50 ms for events, so exits and timeouts are handled while draining;
    // it stops when nothing runs or waits, or withinMs has passed.
    while ((running_ || !jobs_.empty()) && waited.elapsed() < withinMs) {
        QEventLoop().processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

bool Notifier::appriseFound() {
    // A name found on PATH or a path to an executable file both count.
    if (!QStandardPaths::findExecutable(apprise_).isEmpty() || QFileInfo(apprise_).isExecutable()) {
        return true;
    }
    if (!missingSaid_) {
        missingSaid_ = true;
        messages_.addMessage(QStringLiteral(
            "Avisos: falta el programa apprise; instalelo con \"sudo apt install apprise\"."));
    }
    return false;
}

Notifier::Job Notifier::appriseJob(const ObservatoryEvent& event, const QString& urls) const {
    QStringList arguments = {QStringLiteral("-v"),    QStringLiteral("-t"), titleOf(event.key),
                             QStringLiteral("-b"),    event.text,           QStringLiteral("-n"),
                             appriseType(event.level)};
    // URLs split on any run of whitespace, each its own argument; the same string is the job's
    // secrets.
    arguments += urls.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return {apprise_, arguments, QProcessEnvironment::systemEnvironment(), {}, urls};
}

Notifier::Job Notifier::commandJob(const ObservatoryEvent& event) const {
    QStringList arguments = QProcess::splitCommand(rules_.command);
    const QString program = arguments.takeFirst();
    const QString time = event.at.toString(Qt::ISODate);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAQ_EVENT"), event.key);
    environment.insert(QStringLiteral("ZAQ_EVENT_TIME"), time);
    environment.insert(QStringLiteral("ZAQ_EVENT_TEXT"), event.text);
    // The command gets the event both as its last three arguments (key, ISO time, text) and in the
    // ZAQ_EVENT variables; no callback, no secrets.
    return {program, arguments << event.key << time << event.text, environment, {}, {}};
}

// The oldest waiting give way to the newest.
void Notifier::queue(Job job) {
    // With kQueueLength jobs waiting, the oldest is dropped and counted; the count is said when
    // the next job starts.
    if (jobs_.size() >= kQueueLength) {
        jobs_.pop_front();
        ++dropped_;
    }
    jobs_.push_back(std::move(job));
    startNext();
}

void Notifier::startNext() {
    // While one process runs, new jobs wait until finish calls this again.
    if (running_ || jobs_.empty()) {
        return;
    }
    if (dropped_ > 0) {
        messages_.addMessage(
            QStringLiteral("Avisos: %1 avisos antiguos descartados, cola llena.").arg(dropped_));
        dropped_ = 0;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    runningDone_ = std::move(job.done);
    // Kept apart from the job, since finish needs them after the job is gone.
    runningSecrets_ = job.secrets;
    running_ = std::make_unique<QProcess>();
    running_->setProcessEnvironment(job.environment);
    connect(running_.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        // A non-zero exit takes its reason from the output, while running_ still holds the
        // process.
        finish(code == 0 ? QString() : reasonOf(*running_));
    });
    connect(running_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start ends the job here; other errors end it through finished or the
        // timeout.
        if (error == QProcess::FailedToStart) {
            finish(QStringLiteral("no se puede ejecutar ") + running_->program());
        }
    });
    timeout_.start(kTimeoutMs);
    running_->start(job.program, job.arguments);
}

void Notifier::finish(const QString& failure) {
    timeout_.stop();
    // Released from running_ so startNext can start another; disconnected so the kill cannot call
    // finish again, and deleted later since finish may run inside its own signal.
    QProcess* done = running_.release();
    done->disconnect(this);
    if (done->state() != QProcess::NotRunning) {
        done->kill();
    }
    done->deleteLater();
    const QString shown = maskedUrls(failure, runningSecrets_);
    // exchange empties runningDone_, so each callback is called once and a job without one reports
    // through sayFailure.
    if (auto callback = std::exchange(runningDone_, {})) {
        callback(shown);
    } else {
        sayFailure(shown);
    }
    // Each finish starts the next waiting job, so the queue advances without a loop.
    startNext();
}

// Once for each new reason: a receiver that is down would otherwise fill the list.
void Notifier::sayFailure(const QString& failure) {
    // A success clears the last reason, so the same failure is said again after it.
    if (failure.isEmpty()) {
        failureSaid_.clear();
    } else if (failure != failureSaid_) {
        failureSaid_ = failure;
        messages_.addMessage(QStringLiteral("Avisos: no enviado: ") + failure);
    }
}

}  // namespace zaq
