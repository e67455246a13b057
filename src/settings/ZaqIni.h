#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "settings/ServiceSettings.h"

namespace zaq {

// zaq.ini beside zaq.cfg: UTF-8, LF line ends, one section per service. Only the program writes
// it, whole and at once, readable by its owner alone (later sections hold passwords).
class ZaqIni {
  public:
    explicit ZaqIni(QString path) : path_(std::move(path)) {}
    // The one in the program directory (given with its "/").
    static ZaqIni inDirectory(const QString& programDirectory) {
        return ZaqIni(programDirectory + QStringLiteral("zaq.ini"));
    }

    struct Read {
        ServiceSettings settings;
        // One line for each thing the file got wrong, with what is used instead.
        QStringList complaints;
        // The keys the file set ("Web/Port").
        QSet<QString> fromFile;
    };
    // A missing file is the defaults, without a word; nothing in the file stops the program.
    Read read() const;
    // False when the file could not be written; the old one then stays whole.
    bool write(const ServiceSettings& settings) const;
    // "[Web] Port=99999: no es un puerto (1-65535, 0 = uno libre); se usa 8080": one bad value.
    QString complaint(const IniKey& key, const QString& value, const QString& why,
                      const QString& instead) const;

    const QString& path() const { return path_; }

  private:
    void readLine(const QString& line, QString& section, Read& read) const;

    QString path_;
};

}  // namespace zaq
