#include "core/QtChatter.h"

#include <QtGlobal>

namespace zaq {
namespace {

QtMessageHandler previousHandler = nullptr;

// Notes that say nothing to the observatory: the offscreen platform's, and the HTTP server's
// for each WebSocket the web page refused (answered 404), which a peer could repeat at will.
constexpr const char* kChatter[] = {
    "This plugin does not support",
    "WebSocket received but no slots connected",
};

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtCriticalMsg && type != QtFatalMsg) {
        for (const char* chatter : kChatter) {
            if (text.startsWith(QLatin1String(chatter))) {
                return;
            }
        }
    }
    previousHandler(type, context, text);
}

}  // namespace

void filterPlatformChatter() {
    previousHandler = qInstallMessageHandler(handle);
}

}  // namespace zaq
