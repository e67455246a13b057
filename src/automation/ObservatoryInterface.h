#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zaq {

class WeatherService;

inline constexpr const char* kObservatoryInterface = "zaq.Observatory";

// `zaq.Observatory` on /zaq/Weather: for clients beyond the trusted members of `IWeather` (the
// INDI drivers). The roof orders follow the network surfaces' safety rules and are refused with
// a `WeatherError`; the properties are read-only.
class ObservatoryInterface {
  public:
    explicit ObservatoryInterface(WeatherService& service) : service_(service) {}

    static QString interfaceXml();
    static bool hasProperty(const QString& name);
    QVariant read(const QString& name) const;
    // Every property, or only those whose changes are signalled (not LastDataAge).
    QVariantMap readAll(bool onlyThoseSignalled = false) const;
    static bool hasMethod(const QString& name);
    // One of its methods, by name.
    void call(const QString& method);

  private:
    QString roofStateName() const;
    QStringList reasonList(bool keys) const;
    QStringList alarmList(bool keys) const;

    WeatherService& service_;
};

}  // namespace zaq
