#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>

#include "alpaca/AlpacaCall.h"

namespace zaq {

// One Alpaca device (number 0 of its type): the members every device shares, and a table of
// its own, by verb and name. A member of the table needs a connection unless it says otherwise.
// Each client (ClientID) connects and disconnects for itself: the device is connected while any
// client has it connected, so one client's disconnect never turns another's verdict unsafe.
class AlpacaDevice {
  public:
    virtual ~AlpacaDevice() = default;

    // As the interface names the type ("SafetyMonitor"); its paths use it in lower case.
    virtual QString typeName() const = 0;
    QString deviceType() const { return typeName().toLower(); }
    virtual QString deviceName() const = 0;
    virtual QString description() const = 0;
    virtual int interfaceVersion() const = 0;

    AlpacaOutcome call(const AlpacaCall& call);
    bool connected() const { return !connectedClients_.isEmpty(); }

  protected:
    using Run = std::function<AlpacaOutcome(const AlpacaCall&)>;
    struct Member {
        bool needsConnection = true;
        Run run;
    };

    AlpacaDevice();
    void addGet(const QString& name, Run run, bool needsConnection = true);
    void addPut(const QString& name, Run run, bool needsConnection = true);
    // The members `devicestate` lists, in this order.
    void setStateMembers(QStringList names) { stateMembers_ = std::move(names); }

  private:
    AlpacaOutcome setConnected(const AlpacaCall& call);
    void connectClient(quint32 client, bool on);
    AlpacaOutcome deviceState();

    std::map<std::pair<bool, QString>, Member> members_;  // by (PUT, name)
    QStringList stateMembers_;
    QSet<quint32> connectedClients_;
};

// A boolean parameter as Alpaca writes it ("True" or "False", in any case).
std::optional<bool> alpacaBool(const QString& text);

}  // namespace zaq
