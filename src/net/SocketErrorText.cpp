/*
 * Maps the socket errors that listening and connecting can give to short Spanish reasons for the
 * messages list; any other error still gets a text, with its enum value.
 */
#include "net/SocketErrorText.h"

namespace zaq {

QString socketErrorText(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::AddressInUseError:
            return QStringLiteral("el puerto esta en uso por otro programa");
        case QAbstractSocket::SocketAccessError:
            return QStringLiteral("sin permiso para ese puerto (los menores de 1024 son de root)");
        case QAbstractSocket::SocketAddressNotAvailableError:
            return QStringLiteral("la direccion no es de este PC");
        case QAbstractSocket::SocketResourceError:
            return QStringLiteral("sin recursos del sistema (demasiados ficheros abiertos)");
        case QAbstractSocket::ConnectionRefusedError:
            return QStringLiteral("conexion rechazada: nada escucha en esa direccion y puerto");
        case QAbstractSocket::RemoteHostClosedError:
            return QStringLiteral("el otro extremo cerro la conexion");
        case QAbstractSocket::HostNotFoundError:
            return QStringLiteral("direccion no encontrada");
        case QAbstractSocket::SocketTimeoutError:
            return QStringLiteral("sin respuesta a tiempo");
        case QAbstractSocket::NetworkError:
            return QStringLiteral("error de la red");
        default:
            // An unlisted error with value N gives "error de red N", so two unlisted errors can
            // still be told apart.
            return QStringLiteral("error de red %1").arg(static_cast<int>(error));
    }
}

}  // namespace zaq
