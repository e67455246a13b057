#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace zaq {

// The device errors of the Alpaca interface, sent with HTTP 200.
namespace alpacaerror {
constexpr int notImplemented = 0x400;
constexpr int invalidValue = 0x401;
constexpr int valueNotSet = 0x402;
constexpr int notConnected = 0x407;
constexpr int invalidOperation = 0x40B;
constexpr int actionNotImplemented = 0x40C;
}  // namespace alpacaerror

// One request to a device member: GET with the query's parameters, whose names match in any
// case, or PUT with the form's, whose names match exactly; the first of a name counts.
struct AlpacaCall {
    bool put = false;
    QString member;
    QList<QPair<QString, QString>> params;
    quint32 clientId = 0;

    std::optional<QString> param(const QString& name) const {
        const Qt::CaseSensitivity cs = put ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const auto& [given, value] : params) {
            if (given.compare(name, cs) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// What a member gives: a value, nothing, a device error, or a request the server refuses.
struct AlpacaOutcome {
    enum class Kind { Value, Done, DeviceError, BadRequest };

    Kind kind = Kind::Done;
    QJsonValue value;
    int errorNumber = 0;
    QString message;

    static AlpacaOutcome of(QJsonValue value) { return {Kind::Value, std::move(value), 0, {}}; }
    static AlpacaOutcome done() { return {}; }
    static AlpacaOutcome error(int number, QString message) {
        return {Kind::DeviceError, {}, number, std::move(message)};
    }
    static AlpacaOutcome badRequest(QString why) {
        return {Kind::BadRequest, {}, 0, std::move(why)};
    }
};

}  // namespace zaq
