#include "automation/WeatherService.h"

#include "control/RoofControl.h"
#include "control/SafetyEvaluation.h"
#include "formats/DateTimeText.h"
#include "formats/Windows1252.h"
#include "forms/MainForm.h"
#include "forms/SettingsForm.h"
#include "state/Clock.h"
#include "state/CurrentReadings.h"
#include "state/MasterPc.h"
#include "state/MessagesList.h"
#include "state/RoofState.h"
#include "state/SafetyState.h"
#include "station/CommandQueue.h"
#include "station/LastDataMessage.h"

namespace zaq {

double WeatherService::ambientTemperature() const {
    return d_.readings.temperatureX10 * 0.1;
}
bool WeatherService::safe() const {
    return d_.safety.openingPermitted;
}
bool WeatherService::safeUnattended() const {
    return d_.supervisor.safe();
}
std::optional<QDateTime> WeatherService::safeAgainAt() const {
    return d_.supervisor.safeAgainAt();
}
QString WeatherService::alarmText(const ObservatoryAlarm& alarm) {
    return alarm.text + QStringLiteral(" (desde ") + paddedLongTimeText(alarm.since.time()) + u')';
}
QDateTime WeatherService::now() const {
    return d_.clock.now();
}
QString WeatherService::unattendedReasons() const {
    return d_.supervisor.whyUnsafe();
}
std::vector<VerdictReason> WeatherService::verdictReasons() const {
    return SafetyEvaluation::reasons(d_.safety, d_.readings);
}
double WeatherService::clouds() const {
    return d_.readings.cloudX10 * 0.001;
}
// Whole numbers drop their fraction towards zero.
int WeatherService::skyQuality() const {
    return static_cast<int>(d_.readings.skyMagnitude);
}
bool WeatherService::precipitation() const {
    return d_.readings.rainSensorX10 >= 3;
}
QString WeatherService::name() {
    return QStringLiteral("ZAQ Estacion meteorologica del observatorio");
}
QString WeatherService::mensajeZaq() const {
    return decodeWindows1252(d_.lastMessage.text());
}
double WeatherService::barometricPressure() const {
    return d_.readings.pressureSeaX10 * 0.1;
}
int WeatherService::dewPoint() const {
    return d_.readings.dewPointX10 / 10;
}
// Whole percent, not the fraction the member's help string promises.
int WeatherService::relativeHumidity() const {
    return d_.readings.humidityX10 / 10;
}
int WeatherService::windDirection() const {
    return d_.readings.windDirectionDeg;
}
// The mechanical anemometer in whole km/h, not the knots of the help string.
int WeatherService::windVelocity() const {
    return static_cast<int>(d_.readings.windKmh);
}
// A station reported silent is not connected, whatever the client said.
bool WeatherService::connected() const {
    return !stationSilent() && automationConnected_;
}

WeatherService::WeatherService(Deps deps) : d_(std::move(deps)) {
    d_.queue.watchDiscards([this](const QByteArray& text) { forgetDiscardedOrder(text); });
}

// An order thrown away with the queue will never move the roof: report what the station says.
void WeatherService::forgetDiscardedOrder(const QByteArray& text) {
    if (order_ && text == RoofControl::commandOf(*order_)) {
        order_.reset();
    }
}

bool WeatherService::roofOpen() const {
    return d_.roof.roofOpenFor(RoofCaller::Automation);
}
// The client is trusted: neither the limits nor the master setting are looked at.
void WeatherService::openShutter() {
    d_.roof.orderRoof(RoofOrder::Open, RoofCaller::Automation);
}
void WeatherService::closeShutter() {
    d_.roof.orderRoof(RoofOrder::Close, RoofCaller::Automation);
}
int WeatherService::shutterStatus() const {
    return roofOpen() ? 0 : 1;
}
double WeatherService::skyMagnitude() const {
    return d_.readings.skyMagnitude;
}
// Both open states count as open here, so that a roof reported open is always closed.
void WeatherService::orderRoofChecked(RoofOrder order) {
    switch (d_.roof.orderRoof(order, RoofCaller::Network)) {
        case RoofOutcome::ListenOnly:
            throw WeatherError(listenOnlyText().toStdString());
        case RoofOutcome::LimitsExceeded:
            throw WeatherError(openingRefusal().toStdString());
        case RoofOutcome::Queued:
            order_ = order;
            return;
        default:
            return;
    }
}

QString WeatherService::openingRefusal() const {
    return openingRefusedText() + u' ' + d_.supervisor.whyUnsafe() + u'.';
}

// The station's echo of an order names the movement until the next data message reports the
// roof; an order not yet echoed holds until the roof stands where it was sent.
WeatherService::RoofMotion WeatherService::roofMotion() {
    if (stationSilent() || d_.roofWatch.failed()) {
        return RoofMotion::Error;
    }
    const QString& caption = d_.main.PTecho.text;
    if (caption == QLatin1String("Abriendo Obs.") || caption == QLatin1String("Cerrando Obs.")) {
        order_.reset();
        return caption.startsWith(u'A') ? RoofMotion::Opening : RoofMotion::Closing;
    }
    const bool open = d_.roof.roofOpenFor(RoofCaller::Network);
    const std::optional<RoofOrder> moving = order_ ? order_ : d_.roofWatch.underWay();
    if (moving == RoofOrder::Open && !open) {
        return RoofMotion::Opening;
    }
    if (moving == RoofOrder::Close && open) {
        return RoofMotion::Closing;
    }
    order_.reset();
    return open ? RoofMotion::Open : RoofMotion::Closed;
}

QString WeatherService::pendingOrder() {
    const auto named = [](RoofOrder order) {
        return order == RoofOrder::Open ? QStringLiteral("abrir") : QStringLiteral("cerrar");
    };
    for (const RoofOrder order : {RoofOrder::Open, RoofOrder::Close}) {
        if (d_.queue.holds(RoofControl::commandOf(order))) {
            return named(order);
        }
    }
    const RoofMotion motion = roofMotion();
    const bool moving = motion == RoofMotion::Opening || motion == RoofMotion::Closing;
    return order_ && moving ? named(*order_) : QString();
}

bool WeatherService::stationSilent() const {
    return d_.main.LRx.fontColour == colours::red;
}
bool WeatherService::master() const {
    return isMasterPc(d_.settings);
}
RoofState WeatherService::reportedRoof() const {
    return roofState(d_.main.PTecho);
}
bool WeatherService::readingsReceived() const {
    return d_.readings.readingsValid;
}
double WeatherService::secondsSinceReadings() const {
    return (d_.clock.tickMs() - d_.readings.readingsTickMs) / 1000.0;
}
std::optional<double> WeatherService::secondsSinceClimate() const {
    if (!d_.readings.climateReceived) {
        return std::nullopt;
    }
    return (d_.clock.tickMs() - d_.readings.climateTickMs) / 1000.0;
}
double WeatherService::secondsSinceSkyTemperature() const {
    return (d_.clock.tickMs() - d_.readings.skyTemperatureTickMs) / 1000.0;
}
std::optional<double> WeatherService::skyTemperature() const {
    if (!d_.readings.skyTemperatureValid) {
        return std::nullopt;
    }
    return d_.readings.skyTemperatureC;
}
QString WeatherService::stationName() const {
    return d_.settings.Eident.text;
}

void WeatherService::setupDialog() {
    d_.main.window.show();
    d_.settings.window.show();
}

// The text goes through the dispatcher as station bytes, then into the messages list whatever
// its filters say. Nothing the station sends is longer than a few hundred bytes: a longer text is
// refused rather than fill the list and the log.
void WeatherService::mensajeCor(const QString& text) {
    if (text.size() > kMaxMensajeCor) {
        throw WeatherError(QStringLiteral("MensajeCor admite hasta %1 caracteres; recibidos %2")
                               .arg(kMaxMensajeCor)
                               .arg(text.size())
                               .toStdString());
    }
    d_.feedStationBytes(encodeWindows1252(text));
    d_.messages.addMessage(text);
}

}  // namespace zaq
