#include "core/QtChatter.h"

#include <QtGlobal>

namespace zaq {
namespace {

QtMessageHandler previousHandler = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtCriticalMsg && type != QtFatalMsg &&
        text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    previousHandler(type, context, text);
}

}  // namespace

void filterPlatformChatter() {
    previousHandler = qInstallMessageHandler(handle);
}

}  // namespace zaq
