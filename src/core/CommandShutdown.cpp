#include "core/CommandShutdown.h"

#include <QCoreApplication>
#include <QProcess>

namespace zaq {

void CommandShutdown::shutDown() {
    QString command = qEnvironmentVariable("ZAQ_SHUTDOWN_COMMAND");
    if (command.isEmpty()) {
        command = QStringLiteral("systemctl poweroff -i");
    }
    QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    // Through the loop's end, as a signal ends it: the archive's writer thread writes its last
    // rows and stops before the process goes.
    QCoreApplication::exit(0);
}

}  // namespace zaq
