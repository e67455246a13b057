/*
 * Builds the services page from iniKeys(), one control per key: a check box for each key whose
 * member is a bool and an edit for every other key, both stored under the key's path. show copies
 * each value's text into its control, and saving reads the controls back in the same key order,
 * parses them into a fresh ServiceSettings and stops at the first value it refuses. The apply
 * callback runs only after zaq.ini has been written. The test button passes the text of the
 * "Notifications/Urls" edit, together with a callback that writes into the result label.
 */
#include "settings/ServicesPage.h"

#include "forms/Prompter.h"
#include "forms/SettingsForm.h"
#include "settings/ZaqIni.h"

namespace zaq {
namespace {

bool isSwitch(const IniKey& key) {
    // A key counts as a switch only when its member pointer variant holds a bool member; every
    // other member type gets an edit.
    return std::holds_alternative<bool ServiceSettings::*>(key.member);
}

}  // namespace

ServicesPage::ServicesPage(Deps deps) : p_(deps) {
    for (const IniKey& key : iniKeys()) {
        if (isSwitch(key)) {
            p_.form.serviceChecks.emplace(key.path(), CheckBox(QString::fromUtf8(key.caption)));
        } else {
            // operator[] creates the edit when it is absent. Only the secret flag is set here; the
            // text stays empty until show fills it.
            Edit& edit = p_.form.serviceEdits[key.path()];
            edit.secret = key.secret;
        }
    }
}

void ServicesPage::show(const ServiceSettings& settings) {
    for (const IniKey& key : iniKeys()) {
        const QString value = iniText(settings, key);
        if (isSwitch(key)) {
            // Only the exact text "true" ticks the box; any other text, the empty one included,
            // leaves it unticked.
            p_.form.serviceChecks[key.path()].checked = value == QLatin1String("true");
        } else {
            p_.form.serviceEdits[key.path()].text = value;
        }
    }
}

void ServicesPage::BProbarAvisosClick() {
    if (!test_) {
        return;
    }
    p_.form.LResultadoAvisos.text = QStringLiteral("Enviando…");
    Label& result = p_.form.LResultadoAvisos;
    // The callback writes through a reference to the form's label, so the test may report whenever
    // it chooses, replacing "Enviando…".
    test_(p_.form.serviceEdits[QStringLiteral("Notifications/Urls")].text,
          [&result](const QString& text) { result.text = text; });
}

// Nothing is written while a value is wrong: the warning names it and what it should be.
void ServicesPage::BGuardarServiciosClick() {
    // Each key starts from a default ServiceSettings, so every key must parse again and nothing
    // carries over from the settings in use.
    ServiceSettings settings;
    for (const IniKey& key : iniKeys()) {
        const QString text =
            isSwitch(key) ? (p_.form.serviceChecks[key.path()].checked ? QStringLiteral("true")
                                                                       : QStringLiteral("false"))
                          : p_.form.serviceEdits[key.path()].text;
        // setFromText returns a reason when it refuses the text and nothing when it accepts it.
        if (const auto why = setFromText(settings, key, text)) {
            p_.prompter.warn(QStringLiteral("Servicios [%1] %2=%3: %4. No se ha guardado nada.")
                                 .arg(QLatin1String(key.section), QLatin1String(key.name),
                                      key.secret ? QStringLiteral("****") : text, *why));
            return;
        }
    }
    // When the write fails, apply_ is not called, so the running settings stay as they were.
    if (!p_.ini.write(settings)) {
        p_.prompter.warn(QStringLiteral("No se puede escribir ") + p_.ini.path() +
                         QStringLiteral(": los servicios siguen como estaban."));
        return;
    }
    if (apply_) {
        apply_(settings);
    }
}

}  // namespace zaq
