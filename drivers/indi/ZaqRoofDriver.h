#pragma once

#include <libindi/indidome.h>

#include "ZaqBusClient.h"

namespace zaq::indi {

// "ZAQ Roof": the roll-off roof on INDI's roll-off convention: park = closed, unpark = open,
// motion clockwise = open and counter-clockwise = close. Orders go through the program, which
// refuses them as it refuses every network client: the refusal is the property's Alert and the
// driver's message. Every way of closing honours the mount policy; the station has no stop order.
class ZaqRoofDriver final : public INDI::Dome {
  public:
    ZaqRoofDriver();

    const char* getDefaultName() override { return "ZAQ Roof"; }
    bool initProperties() override;
    bool updateProperties() override;

  protected:
    bool Connect() override { return true; }
    bool Disconnect() override { return true; }
    void TimerHit() override;
    IPState Move(DomeDirection dir, DomeMotionCommand operation) override;
    bool Abort() override;
    IPState Park() override;
    IPState UnPark() override;

  private:
    IPState order(bool open);
    void showRoof();
    void showMoving(bool opening);
    void showAlert(const QString& text);

    ZaqBusClient bus_;
    QString alertShown_;
};

}  // namespace zaq::indi
