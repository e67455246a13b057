/*
 * Keeps rows waiting for the archive as compact JSON arrays, one per line, in the file at `path_`.
 * `append` writes a whole call's rows in one write. `read` parses each line on its own, keeping
 * well-formed minute and event lines, and `remove` deletes the file once the rows are written.
 */
#include "history/HistorySpool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace zaq {
namespace {

QByteArray line(const QJsonArray& fields) {
    return QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray minuteLine(const MinuteRow& row) {
    QJsonArray fields{QStringLiteral("m"), row.t, row.span};
    for (const double v : row.values) {
        // JSON has no NaN, so an unknown value is written as null. `read` turns null back into
        // `kUnknown`.
        fields.append(std::isnan(v) ? QJsonValue() : QJsonValue(v));
    }
    return line(fields);
}

QByteArray eventLine(const EventRow& e) {
    return line({QStringLiteral("e"), e.t, e.key, e.text});
}

}  // namespace

bool HistorySpool::append(const std::vector<MinuteRow>& minutes,
                          const std::vector<EventRow>& events) {
    QByteArray text;
    for (const MinuteRow& row : minutes) {
        text += minuteLine(row);
    }
    for (const EventRow& e : events) {
        text += eventLine(e);
    }
    QFile file(path_);
    // False if the file cannot be opened, takes fewer bytes than given, or cannot be flushed.
    return file.open(QIODevice::Append) && file.write(text) == text.size() && file.flush();
}

HistorySpool::Contents HistorySpool::read() const {
    Contents contents;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return contents;
    }
    while (!file.atEnd()) {
        const QJsonArray f = QJsonDocument::fromJson(file.readLine()).array();
        // A minute line is "m", time, span and one field per value. A line cut short or with
        // another count of values does not parse or fails this test, and is skipped.
        if (f.size() == 2 + 1 + kMinuteValues && f[0] == QLatin1String("m")) {
            MinuteRow row;
            row.t = f[1].toInteger();
            row.span = f[2].toInt();
            for (int i = 0; i < kMinuteValues; ++i) {
                row.values[static_cast<std::size_t>(i)] = f[i + 3].toDouble(kUnknown);
            }
            contents.minutes.push_back(row);
        } else if (f.size() == 4 && f[0] == QLatin1String("e")) {
            contents.events.push_back({f[1].toInteger(), f[2].toString(), f[3].toString()});
        }
    }
    return contents;
}

bool HistorySpool::exists() const {
    return QFile::exists(path_);
}

void HistorySpool::remove() {
    QFile::remove(path_);
}

}  // namespace zaq
