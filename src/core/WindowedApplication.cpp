/*
 * Keeps the application running when its last window closes.
 */
#include "core/WindowedApplication.h"

#include <QGuiApplication>

namespace zaq {

void applyWindowedApplicationRules() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace zaq
