/*
 * Pings a monitor address with a GET on a timer, but only while readings are valid and neither the
 * station-silent nor the data-stale alarm is on. setRules sets address and period and restarts the
 * timer; each timeout calls beat, whose reply reports a failure once for each new reason.
 */
#include "notify/Heartbeat.h"

#include <QNetworkReply>

#include "formats/SecretUrls.h"
#include "state/CurrentReadings.h"
#include "state/MessagesList.h"
#include "state/ObservatoryEvents.h"

namespace zaq {

Heartbeat::Heartbeat(const ObservatoryEvents& events, const CurrentReadings& readings,
                     MessagesList& messages)
    : events_(events), readings_(readings), messages_(messages) {
    connect(&timer_, &QTimer::timeout, this, &Heartbeat::beat);
}

void Heartbeat::setRules(const QString& url, double minutes) {
    url_ = url.trimmed();
    // Stopping first makes every call restart the period and leaves rules without address or
    // period with no timer.
    timer_.stop();
    // Fractional minutes work: 0.5 gives 30000 ms; zero or negative gives no timer.
    const int periodMs = static_cast<int>(minutes * 60'000);
    if (!url_.isEmpty() && periodMs > 0) {
        timer_.start(periodMs);
    }
}

bool Heartbeat::healthy() const {
    return readings_.readingsValid && !events_.alarmed(eventkeys::kStationSilent) &&
           !events_.alarmed(eventkeys::kDataStale);
}

// A failing monitor is said once for each new reason, its address masked.
void Heartbeat::beat() {
    if (url_.isEmpty() || !healthy()) {
        return;
    }
    QNetworkRequest request{QUrl(url_)};
    request.setTransferTimeout(kRequestTimeoutMs);
    QNetworkReply* reply = network_.get(request);
    // Copied so the failure is masked with the address this request used, even if setRules changes
    // it before the reply.
    const QString url = url_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const QString failure =
            reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        if (failure.isEmpty()) {
            // Clearing on success means the same failure after a recovery is said again.
            failureSaid_.clear();
        } else if (failure != failureSaid_) {
            failureSaid_ = failure;
            messages_.addMessage(QStringLiteral("Latido no enviado: ") + maskedUrls(failure, url));
        }
    });
}

}  // namespace zaq
