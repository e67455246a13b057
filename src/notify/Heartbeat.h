#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

namespace zaq {

class MessagesList;
class ObservatoryEvents;
struct CurrentReadings;

// The push monitor's convention: while the station is heard and its data are fresh, a GET to the
// owner's monitor every few minutes. When the program dies, hangs or loses the station the pings
// stop, and the monitor raises the alarm this program cannot send.
class Heartbeat : public QObject {
    Q_OBJECT

  public:
    static constexpr int kRequestTimeoutMs = 30'000;

    Heartbeat(const ObservatoryEvents& events, const CurrentReadings& readings,
              MessagesList& messages);

    // No address, or no period, is no heartbeat.
    void setRules(const QString& url, double minutes);
    // Whether all is well enough to say so.
    bool healthy() const;
    void beat();

  private:
    const ObservatoryEvents& events_;
    const CurrentReadings& readings_;
    MessagesList& messages_;
    QNetworkAccessManager network_;
    QTimer timer_;
    QString url_;
    QString failureSaid_;
};

}  // namespace zaq
