#pragma once

#include <optional>
#include <vector>

#include "alpaca/AlpacaDevice.h"

namespace zaq {

class WeatherService;

// The station's readings in the units of the Alpaca interface, each from the last live message.
class ObservingConditionsDevice final : public AlpacaDevice {
  public:
    explicit ObservingConditionsDevice(WeatherService& weather);

    QString typeName() const override { return QStringLiteral("ObservingConditions"); }
    QString deviceName() const override { return QStringLiteral("ZAQ Condiciones"); }
    QString description() const override;
    int interfaceVersion() const override { return 2; }

  private:
    // Where a sensor's reading comes from, which sets its age: every live message; the live
    // messages that carry the temperature, humidity and dew point; or the infrared answer, which a
    // station without that sensor never gives (not implemented until it has given one).
    enum class Source { LiveMessage, Climate, Infrared };
    struct Sensor {
        QString name;  // as the interface spells it
        QString description;
        std::function<double()> value;  // the last reading received
        Source source = Source::LiveMessage;
    };

    void addSensors();
    const Sensor* sensor(const QString& name) const;
    bool present(const Sensor& sensor) const;
    std::optional<double> age(const Sensor& sensor) const;
    AlpacaOutcome read(const Sensor& sensor) const;
    AlpacaOutcome setAveragePeriod(const AlpacaCall& call) const;
    AlpacaOutcome bySensorName(const AlpacaCall& call, bool description) const;

    WeatherService& weather_;
    std::vector<Sensor> sensors_;
};

}  // namespace zaq
