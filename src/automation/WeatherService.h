#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "control/RoofControl.h"
#include "control/RoofWatch.h"
#include "control/SafetySupervisor.h"
#include "state/ObservatoryEvents.h"

namespace zaq {

enum class RoofState;
class Clock;
class CommandQueue;
struct MainForm;
class MessagesList;
struct SettingsForm;
struct CurrentReadings;
struct LastDataMessage;
struct SafetyState;
struct VerdictReason;

// What an automation surface reports when a member cannot do its work; the text is the
// program's own, for the client to show.
class WeatherError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one home of the rules every automation surface shares: each reading as the automation
// object gives it, the safety verdict, the roof (sky-blue `PTecho` only) and the station
// commands. It keeps no state of its own beyond `automationConnected` and the roof order a
// network surface gave: every read is of the program's state at the moment of the call.
class WeatherService {
  public:
    // The roof as the surfaces beyond this PC report it: open in either open state, moving from
    // an accepted order or the station's echo until the station reports where it stands, within
    // the roof's time-out; an error while silent, or when the roof did not go where it was sent.
    enum class RoofMotion { Open, Closed, Opening, Closing, Error };

    struct Deps {
        const CurrentReadings& readings;
        const SafetyState& safety;
        const LastDataMessage& lastMessage;
        MainForm& main;
        SettingsForm& settings;
        CommandQueue& queue;
        RoofControl& roof;
        const SafetySupervisor& supervisor;
        const RoofWatch& roofWatch;
        const ObservatoryEvents& events;
        MessagesList& messages;
        const Clock& clock;
        // The station's bytes into the dispatcher, as if they had been received.
        std::function<void(const QByteArray&)> feedStationBytes;
    };

    explicit WeatherService(Deps deps);

    double ambientTemperature() const;
    // The panel's verdict (IWeather.Safe: a person is there).
    bool safe() const;
    // The unattended verdict, and while its delay runs when it will be safe.
    bool safeUnattended() const;
    std::optional<QDateTime> safeAgainAt() const;
    // Why the unattended verdict is unsafe, in the program's words; empty when it is safe.
    QString unattendedReasons() const;
    // The observatory's alarms now, oldest first; each as "text (desde hh:mm:ss)".
    const std::vector<ObservatoryAlarm>& alarms() const { return d_.events.alarms(); }
    static QString alarmText(const ObservatoryAlarm& alarm);
    // The program's clock, for the surfaces' time stamps.
    QDateTime now() const;
    // Why opening is not permitted; empty when it is.
    std::vector<VerdictReason> verdictReasons() const;
    double clouds() const;
    int skyQuality() const;
    bool precipitation() const;
    static QString name();
    QString mensajeZaq() const;
    double barometricPressure() const;
    int dewPoint() const;
    int relativeHumidity() const;
    int windDirection() const;
    int windVelocity() const;
    bool connected() const;
    void setConnected(bool on) { automationConnected_ = on; }
    void openShutter();
    void closeShutter();
    int shutterStatus() const;
    double skyMagnitude() const;
    void setupDialog();
    static constexpr int kMaxMensajeCor = 512;
    void mensajeCor(const QString& text);

    // For the surfaces beyond this PC, which must not report an order that will never leave:
    // throw a WeatherError with the program's refusal on a listen-only PC or, for an opening,
    // when the closing limits forbid it.
    void openRoofChecked() { orderRoofChecked(RoofOrder::Open); }
    void closeRoofChecked() { orderRoofChecked(RoofOrder::Close); }
    RoofMotion roofMotion();
    bool stationSilent() const;
    bool master() const;
    // The roof as the station last reported it, both open states told apart.
    RoofState reportedRoof() const;
    // The readings in their own units, once a live message has given them.
    bool readingsReceived() const;
    double secondsSinceReadings() const;
    // The temperature, humidity and dew point: since the last message that carried them, none
    // before the first.
    std::optional<double> secondsSinceClimate() const;
    const CurrentReadings& readings() const { return d_.readings; }
    // The infrared sky temperature, once the station has answered with one, and its age.
    std::optional<double> skyTemperature() const;
    double secondsSinceSkyTemperature() const;
    QString stationName() const;

    // The roof order queued for the station, or accepted from a network surface and not yet
    // answered by the roof: "abrir", "cerrar", or empty.
    QString pendingOrder();

    // Written only by the Connected write; the "COM" indicator shows it.
    bool automationConnected() const { return automationConnected_; }

  private:
    bool roofOpen() const;
    void forgetDiscardedOrder(const QByteArray& text);
    void orderRoofChecked(RoofOrder order);
    QString openingRefusal() const;

    Deps d_;
    bool automationConnected_ = false;
    std::optional<RoofOrder> order_;  // the order a network surface sent, until the roof answers it
};

}  // namespace zaq
