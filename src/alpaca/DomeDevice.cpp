/*
 * Presents a roll-off roof as an Alpaca Dome. The constructor registers every route in one of
 * three kinds: fixed answers, readings of WeatherService::roofMotion(), or roof orders. Only
 * CanSetShutter answers true among the capability flags. Altitude, azimuth, parking, homing,
 * syncing and slewing routes answer not implemented. Open and close go through WeatherService's
 * checked orders, whose WeatherError refusals order() turns into Alpaca invalid-operation errors.
 */
#include "alpaca/DomeDevice.h"

#include "automation/WeatherService.h"

namespace zaq {
namespace {

// The interface's ShutterState values.
int shutterState(WeatherService::RoofMotion motion) {
    // Example: Opening gives 2. Error, or any value outside the listed cases, falls out of the
    // switch and gives 4.
    switch (motion) {
        case WeatherService::RoofMotion::Open:
            return 0;
        case WeatherService::RoofMotion::Closed:
            return 1;
        case WeatherService::RoofMotion::Opening:
            return 2;
        case WeatherService::RoofMotion::Closing:
            return 3;
        case WeatherService::RoofMotion::Error:
            break;
    }
    return 4;
}

// A roll-off roof follows no telescope: False is what it is already, True cannot be.
AlpacaOutcome setSlaved(const AlpacaCall& call) {
    // A missing Slaved parameter is passed to alpacaBool as an empty string.
    const std::optional<bool> on =
        alpacaBool(call.param(QStringLiteral("Slaved")).value_or(QString()));
    if (!on) {
        return AlpacaOutcome::badRequest(QStringLiteral("Slaved no es True ni False"));
    }
    // Only False is accepted, which changes nothing, since the GET for slaved always answers
    // false.
    if (*on) {
        return AlpacaOutcome::error(alpacaerror::notImplemented,
                                    QStringLiteral("El techo no puede seguir al telescopio"));
    }
    return AlpacaOutcome::done();
}

}  // namespace

DomeDevice::DomeDevice(WeatherService& weather) : weather_(weather) {
    // The value is captured by copy, so each route keeps its own answer after the loop ends.
    const auto constant = [this](const char* name, bool value) {
        addGet(QLatin1String(name),
               [value](const AlpacaCall&) { return AlpacaOutcome::of(value); });
    };
    constant("cansetshutter", true);
    for (const char* name :
         {"canpark", "canfindhome", "cansetaltitude", "cansetazimuth", "cansetpark", "canslave",
          "cansyncazimuth", "athome", "atpark", "slaved"}) {
        // "slaved" is registered here as a GET answering false; its PUT is registered separately
        // below.
        constant(name, false);
    }
    addGet(QStringLiteral("shutterstatus"),
           [this](const AlpacaCall&) { return AlpacaOutcome::of(shutterStatus()); });
    addGet(QStringLiteral("slewing"),
           [this](const AlpacaCall&) { return AlpacaOutcome::of(slewing()); });
    // A member-function pointer picks the order, so open and close share the same refusal handling
    // in order().
    addPut(QStringLiteral("openshutter"),
           [this](const AlpacaCall&) { return order(&WeatherService::openRoofChecked); });
    addPut(QStringLiteral("closeshutter"),
           [this](const AlpacaCall&) { return order(&WeatherService::closeRoofChecked); });
    addPut(QStringLiteral("slaved"), [](const AlpacaCall& call) { return setSlaved(call); });
    // The station has no order that stops the roof on its way.
    addPut(QStringLiteral("abortslew"), [](const AlpacaCall&) { return AlpacaOutcome::done(); });
    const auto absent = [this](const char* name, bool put) {
        // The name points at a string literal, so the pointer captured by the route stays valid
        // after the constructor returns.
        const auto run = [name](const AlpacaCall&) {
            return AlpacaOutcome::error(alpacaerror::notImplemented,
                                        QStringLiteral("El techo no tiene ") + QLatin1String(name));
        };
        // The route is registered under the same name whether it is a GET or a PUT; only the verb
        // differs.
        put ? addPut(QLatin1String(name), run) : addGet(QLatin1String(name), run);
    };
    for (const char* name : {"altitude", "azimuth"}) {
        absent(name, false);
    }
    for (const char* name :
         {"findhome", "park", "setpark", "slewtoaltitude", "slewtoazimuth", "synctoazimuth"}) {
        absent(name, true);
    }
    // The device state lists these four members, spelled as the interface spells them.
    setStateMembers({QStringLiteral("AtHome"), QStringLiteral("AtPark"),
                     QStringLiteral("ShutterStatus"), QStringLiteral("Slewing")});
}

QString DomeDevice::description() const {
    return QStringLiteral(
        "Techo corredizo del observatorio, abierto y cerrado por la estacion ZAQ. La estacion no "
        "tiene orden de parada: AbortSlew no detiene el techo");
}

int DomeDevice::shutterStatus() const {
    return shutterState(weather_.roofMotion());
}

// Only Opening and Closing count as moving; Error counts as still.
bool DomeDevice::slewing() const {
    const WeatherService::RoofMotion motion = weather_.roofMotion();
    return motion == WeatherService::RoofMotion::Opening ||
           motion == WeatherService::RoofMotion::Closing;
}

// Only WeatherError is caught and turned into an invalid-operation error carrying its text. Any
// other exception passes on to the caller.
AlpacaOutcome DomeDevice::order(void (WeatherService::*checkedOrder)()) {
    try {
        (weather_.*checkedOrder)();
    } catch (const WeatherError& refusal) {
        return AlpacaOutcome::error(alpacaerror::invalidOperation,
                                    QString::fromStdString(refusal.what()));
    }
    return AlpacaOutcome::done();
}

}  // namespace zaq
