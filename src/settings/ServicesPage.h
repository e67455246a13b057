#pragma once

#include <functional>

#include "settings/ServiceSettings.h"

namespace zaq {

class Prompter;
class ZaqIni;
struct SettingsForm;

// The settings window's "Servicios" page: one control per key of zaq.ini, grouped by section.
// "Guardar" checks every value, writes zaq.ini and applies the settings at once.
class ServicesPage {
  public:
    struct Deps {
        SettingsForm& form;
        Prompter& prompter;
        const ZaqIni& ini;
    };

    // Makes the page's controls, one per key.
    explicit ServicesPage(Deps deps);

    // The settings in use, into the controls.
    void show(const ServiceSettings& settings);
    void BGuardarServiciosClick();
    // Where saved settings go to take effect.
    void setApply(std::function<void(const ServiceSettings&)> apply) { apply_ = std::move(apply); }

    // "Probar avisos": a test message to the URLs as written, its result shown beside the button.
    using Result = std::function<void(const QString&)>;
    void BProbarAvisosClick();
    void setTest(std::function<void(const QString& urls, Result)> test) { test_ = std::move(test); }

  private:
    Deps p_;
    std::function<void(const ServiceSettings&)> apply_;
    std::function<void(const QString&, Result)> test_;
};

}  // namespace zaq
