#pragma once

#include <QAbstractSocket>
#include <QString>

namespace zaq {

// Why a port could not be listened on or a peer reached, in the program's Spanish.
QString socketErrorText(QAbstractSocket::SocketError error);

}  // namespace zaq
