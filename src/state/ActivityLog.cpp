/*
 * Appends one timestamped line per event to a log file for the current month. The first write of a
 * month creates the file with a header naming the station. Creation and write failures go to the
 * messages list and never stop the caller.
 */
#include "state/ActivityLog.h"

#include "formats/DateTimeText.h"
#include "formats/FileNaming.h"
#include "formats/TextFile.h"
#include "forms/SettingsForm.h"
#include "state/Clock.h"
#include "state/MessagesList.h"

namespace zaq {

QString ActivityLog::fileName(const QDate& date) const {
    // The short date without its day: "03/2015" names Log_03_2015.txt.
    const QString monthAndYear = shortDateText(date).mid(3);
    return directory_ + QStringLiteral("Log_") + fileNamePart(monthAndYear) +
           QStringLiteral(".txt");
}

QString ActivityLog::header() const {
    return QStringLiteral("------- Registro de Actividad Estacion ") + settings_.Eident.text +
           QStringLiteral(
               " -------\n"
               "Ordenes de Apertura, Cierre, Desconexion o Reset. \n"
               "Cambios en Ajustes, Offsets y Control de Niveles. \n"
               "Los mensajes entre parentesis proceden de la estacion. \n") +
           QString(58, u'-') + QStringLiteral(" \n");
}

void ActivityLog::appendActivityLog(const QString& text) {
    const QDateTime now = clock_.now();
    const QString name = fileName(now.date());
    // Creation is tried only for a missing file. If it fails, appendLine still runs, and its
    // failure is what gets reported.
    if (!fileExists(name) && createWithHeader(name, header())) {
        messages_.addMessage(QStringLiteral("Creado: ") + name);
    }
    const QString line = timeText(now) + QStringLiteral("-> ") + text + u' ';
    if (!appendLine(name, line)) {
        messages_.addMessage(QStringLiteral("No es posble guardar fichero de Log."));
    }
}

}  // namespace zaq
