#pragma once

#include <libindi/indiweather.h>

#include "ZaqBusClient.h"

namespace zaq::indi {

// "ZAQ Weather": the program's readings as INDI weather parameters, and its own verdict as the
// critical parameter ZAQ_SAFE, so that WEATHER_STATUS is Alert exactly when ZAQ says unsafe, with
// a light beside it for each reason ZAQ gives. It follows the program's changes as they come.
class ZaqWeatherDriver final : public INDI::Weather {
  public:
    ZaqWeatherDriver();

    const char* getDefaultName() override { return "ZAQ Weather"; }
    bool initProperties() override;

  protected:
    bool Connect() override;
    bool Disconnect() override { return true; }
    IPState updateWeather() override;

  private:
    void showUnknownUntilSent();

    ZaqBusClient bus_;
    QString lastFailure_;
    QStringList lastAlarms_;
};

}  // namespace zaq::indi
