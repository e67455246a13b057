/*
 * Reads and writes zaq.ini as sections of key=value lines. read() splits the file into lines and
 * passes each trimmed line to readLine, which carries the current section from line to line.
 * readLine looks the key up, sets it in the settings, and records either a complaint or the key's
 * path. write() walks iniKeys() in order and replaces the whole file in one go, readable and
 * writable by its owner only.
 */
#include "settings/ZaqIni.h"

#include <QFile>

#include "formats/TextFile.h"

namespace zaq {

ZaqIni::Read ZaqIni::read() const {
    Read read;
    QFile file(path_);
    if (!file.exists()) {
        return read;
    }
    // A file that exists but cannot be opened still gives the defaults, plus one complaint.
    if (!file.open(QIODevice::ReadOnly)) {
        read.complaints << path_ + QStringLiteral(" no se puede leer (") + file.errorString() +
                               QStringLiteral("): se usan los valores por defecto.");
        return read;
    }
    QString section;
    // The text is split on LF only; the trimming in readLine also removes a CR left at a line end.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        readLine(line.trimmed(), section, read);
    }
    return read;
}

// Blank lines and comments (";" or "#") are skipped; a section or key the program does not know
// is said and left aside.
void ZaqIni::readLine(const QString& line, QString& section, Read& read) const {
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
        return;
    }
    if (line.startsWith(u'[') && line.endsWith(u']')) {
        section = line.mid(1, line.size() - 2).trimmed();
        return;
    }
    // With no "=", equals is -1 and left(-1) returns the whole line as the name; key stays null,
    // so the line is reported as unknown.
    const qsizetype equals = line.indexOf(u'=');
    const QString name = line.left(equals).trimmed();
    const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
    const IniKey* key = equals < 0 ? nullptr : findIniKey(section, name);
    if (key == nullptr) {
        read.complaints << path_ + QStringLiteral(" [") + section + QStringLiteral("] ") + line +
                               QStringLiteral(": clave desconocida; se ignora.");
        return;
    }
    // The current value is taken before setFromText, so a rejected line can name the value in
    // force before it.
    const QString instead = iniText(read.settings, *key);
    if (const std::optional<QString> why = setFromText(read.settings, *key, value)) {
        read.complaints << complaint(*key, value, *why, instead);
        return;
    }
    // Only values that were accepted mark their key as set by the file.
    read.fromFile.insert(key->path());
}

QString ZaqIni::complaint(const IniKey& key, const QString& value, const QString& why,
                          const QString& instead) const {
    // For a secret key, neither the typed value nor the kept value is written into the complaint.
    return path_ + QStringLiteral(" [%1] %2=%3: %4; se usa %5.")
                       .arg(QLatin1String(key.section), QLatin1String(key.name),
                            key.secret ? QStringLiteral("****") : value, why,
                            key.secret ? QStringLiteral("el anterior") : instead);
}

bool ZaqIni::write(const ServiceSettings& settings) const {
    QString text = QStringLiteral(
        "; ZAQ: los servicios mas alla de zaq.cfg. Lo escribe el programa (Configuracion, "
        "pagina Servicios).\n");
    QString section;
    for (const IniKey& key : iniKeys()) {
        // A header is written only when the section changes, so the keys of one section must be
        // adjacent in iniKeys() or their header repeats.
        if (section != QLatin1String(key.section)) {
            section = QLatin1String(key.section);
            text += QStringLiteral("\n[") + section + QStringLiteral("]\n");
        }
        text += QLatin1String(key.name) + u'=' + iniText(settings, key) + u'\n';
    }
    return replaceFile(path_, text.toUtf8(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace zaq
