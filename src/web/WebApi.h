#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zaq {

class WeatherService;

// The web page's routes, read-only and fixed: the page's own files, compiled into the program,
// and the JSON of the observatory now. Nothing in a path becomes a file name.
class WebApi {
  public:
    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    explicit WebApi(WeatherService& weather) : weather_(weather) {}

    Reply get(const QString& path) const;
    // /api/v1/current: the verdict and its reasons, the roof and a pending order, the station
    // heard or silent with the last message's time and age, and every reading with its unit.
    QJsonObject current() const;

  private:
    QJsonObject readings() const;

    WeatherService& weather_;
};

}  // namespace zaq
