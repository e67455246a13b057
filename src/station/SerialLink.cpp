#include "station/SerialLink.h"

#include <QFileInfo>

namespace zaq {
namespace {
// At 9600 bit/s a command of 15 characters takes 16 ms.
constexpr int kFlushMs = 100;
}  // namespace
namespace {
// The driver queues of the station PC, each way.
constexpr qint64 kQueueBytes = 10000;
}  // namespace

QString SerialLink::deviceName() const {
    if (!deviceOverride_.isEmpty()) {
        return deviceOverride_;
    }
    return QStringLiteral("/dev/ttyS%1").arg(portNumber_ - 1);
}

void SerialLink::openSerial(int speedCode) {
    closeSerial();
    openOk_ = true;
    if (portNumber_ <= 0) {
        return;
    }
    port_.setPortName(deviceName());
    port_.setReadBufferSize(kQueueBytes);
    if (!port_.open(QIODevice::ReadWrite)) {
        openOk_ = false;
        openFailure_ =
            QStringLiteral("Puerto Serie ") + deviceName() + QStringLiteral(": ") + failureReason();
        return;
    }
    port_.setBaudRate(speedCode == 9 ? QSerialPort::Baud9600 : QSerialPort::Baud57600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
}

// A device the user may not open is the usual case on a new PC: serial lines belong to the
// dialout group. One that can be opened but answers "permission" is held by another program.
QString SerialLink::failureReason() const {
    switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError:
            return QStringLiteral("no existe");
        case QSerialPort::PermissionError: {
            const QFileInfo device(deviceName());
            if (!device.isReadable() || !device.isWritable()) {
                return QStringLiteral(
                    "sin permiso; el usuario debe estar en el grupo dialout "
                    "(sudo adduser $USER dialout, y volver a entrar)");
            }
            return QStringLiteral("en uso por otro programa");
        }
        default:
            return port_.errorString();
    }
}

// Whatever the port number is now: a save of 0 must still close the device opened before.
void SerialLink::closeSerial() {
    if (port_.isOpen()) {
        // What was written just before (a speed change) must leave before the line closes.
        port_.waitForBytesWritten(kFlushMs);
        port_.close();
    }
}

QByteArray SerialLink::readWaiting(int max) {
    if (!port_.isOpen() || port_.error() != QSerialPort::NoError) {
        port_.clearError();
        return {};
    }
    return port_.read(std::min<qint64>(max, port_.bytesAvailable()));
}

void SerialLink::write(const QByteArray& bytes) {
    if (port_.isOpen()) {
        port_.write(bytes);
    }
}

}  // namespace zaq
