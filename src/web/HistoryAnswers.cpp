/*
 * Turns a request on one of three history paths into a question for the archive, and turns the
 * archive's table back into JSON or CSV. historyQuestion reads to, from and format, then the
 * parameters of its path. Each read takes its item out of the query, so any item left over, a bad
 * value, or from not before to makes the whole request an error text. The question's work runs
 * later against the Archive, and its name is a CSV file name. tableJson and tableCsv write the
 * same table as compact JSON or as CSV with a header line.
 */
#include "web/HistoryAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "history/NightStats.h"
#include "history/WhatIf.h"

namespace zaq {
namespace {

const QString kHistory = QStringLiteral("/api/v1/history");
const QString kNights = QStringLiteral("/api/v1/nights");
const QString kWhatIf = QStringLiteral("/api/v1/whatif");
// Without points a history asks for 500; fewer than 2 or more than 5000 is refused.
constexpr int kDefaultPoints = 500;
constexpr int kMostPoints = 5000;

// "2026-12-01" (its midnight) or "2026-12-01T18:30", local time.
std::optional<QDateTime> moment(const QString& text) {
    // The date-only form is tried first, so "2026-12-01" gives that day's midnight; text matching
    // no form gives nullopt.
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-ddTHH:mm"),
                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime at = QDateTime::fromString(text, format);
        if (at.isValid()) {
            return at;
        }
    }
    return std::nullopt;
}

// Every parameter read is removed from query, so what remains at the end is unknown. A later
// failure overwrites problem, so the last one found is reported.
struct Reading {
    QUrlQuery query;
    QString problem;

    // With repeated names the first value is read, and every copy is removed.
    QString take(const QString& name) {
        const QString value = query.queryItemValue(name, QUrl::FullyDecoded);
        query.removeAllQueryItems(name);
        return value;
    }
    std::optional<double> number(const QString& name, double lowest, double highest) {
        const QString text = take(name);
        if (text.isEmpty()) {
            return std::nullopt;
        }
        bool ok = false;
        // An absent or empty parameter gives nullopt with no problem; a decimal comma is accepted,
        // so "2,5" reads as 2.5.
        const double v = QString(text).replace(u',', u'.').toDouble(&ok);
        if (!ok || v < lowest || v > highest) {
            problem = QStringLiteral("%1=%2 no es un numero de %3 a %4")
                          .arg(name, text)
                          .arg(lowest)
                          .arg(highest);
            return std::nullopt;
        }
        return v;
    }
    QDateTime when(const QString& name, const QDateTime& otherwise) {
        const QString text = take(name);
        if (text.isEmpty()) {
            return otherwise;
        }
        const auto at = moment(text);
        if (!at) {
            problem = QStringLiteral("%1=%2 no es una fecha (AAAA-MM-DD o AAAA-MM-DDTHH:MM)")
                          .arg(name, text);
        }
        // A bad date still yields the fallback so that reading can go on; the problem set above
        // fails the request.
        return at.value_or(otherwise);
    }
};

HistoryReader::Work whatIfWork(qint64 from, qint64 to, const ProposedLimits& limits) {
    // Bounds and limits are captured by value for when the archive runs the work. A failed whatIf
    // gives an empty optional, not an empty table.
    return [from, to, limits](Archive& archive) -> std::optional<HistoryTable> {
        const auto nights = archive.whatIf(from, to, limits);
        if (!nights) {
            return std::optional<HistoryTable>();
        }
        HistoryTable table;
        table.columns = {QStringLiteral("night"), QStringLiteral("dark_hours"),
                         QStringLiteral("safe_hours"), QStringLiteral("would_safe_hours")};
        for (const WhatIfNight& n : *nights) {
            table.rows.push_back(
                {n.night.toString(Qt::ISODate), n.darkHours, n.safeHours, n.wouldSafeHours});
        }
        return std::optional<HistoryTable>(table);
    };
}

QJsonValue json(const QVariant& v) {
    if (v.isNull()) {
        return QJsonValue();
    }
    return v.typeId() == QMetaType::QString ? QJsonValue(v.toString()) : QJsonValue(v.toDouble());
}

QByteArray csv(const QVariant& v) {
    if (v.isNull()) {
        return {};
    }
    // Null leaves an empty field; numbers keep ten significant digits, so 1234567.891 prints
    // whole.
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8()
                                            : QByteArray::number(v.toDouble(), 'g', 10);
}

}  // namespace

bool isHistoryPath(const QString& path) {
    return path == kHistory || path == kNights || path == kWhatIf;
}

std::variant<HistoryQuestion, QString> historyQuestion(const QUrl& url, const QDateTime& now) {
    Reading r{QUrlQuery(url), QString()};
    const QDateTime to = r.when(QStringLiteral("to"), now);
    // from defaults to one day before to, whether to was given or is now.
    const QDateTime from = r.when(QStringLiteral("from"), to.addDays(-1));
    const QString format = r.take(QStringLiteral("format"));
    HistoryQuestion question;
    question.csv = format == QLatin1String("csv");
    if (!format.isEmpty() && !question.csv && format != QLatin1String("json")) {
        r.problem = QStringLiteral("format=%1 no es json ni csv").arg(format);
    }
    // Checked only when nothing else failed, because a bad date has already been replaced by its
    // fallback.
    if (r.problem.isEmpty() && from >= to) {
        r.problem = QStringLiteral("from debe ser anterior a to");
    }
    const qint64 a = from.toSecsSinceEpoch();
    const qint64 b = to.toSecsSinceEpoch();
    if (url.path() == kHistory) {
        const int points = static_cast<int>(
            r.number(QStringLiteral("points"), 2, kMostPoints).value_or(kDefaultPoints));
        question.work = [a, b, points](Archive& archive) { return archive.series(a, b, points); };
        question.name = "historia.csv";
    } else if (url.path() == kNights) {
        const QDate first = nightOf(a);
        const QDate last = nightOf(b);
        question.work = [first, last](Archive& archive) {
            return archive.nightsTable(first, last);
        };
        question.name = "noches.csv";
    } else {
        ProposedLimits limits;
        limits.cloud = r.number(QStringLiteral("cloud"), 0, 100);
        limits.rain = r.number(QStringLiteral("rain"), 0, 100);
        limits.wind = r.number(QStringLiteral("wind"), 0, 500);
        limits.sky = r.number(QStringLiteral("sky"), 0, 30);
        // Without delay, the ProposedLimits default is kept.
        limits.reopenDelayMinutes =
            r.number(QStringLiteral("delay"), 0, 1440).value_or(limits.reopenDelayMinutes);
        question.work = whatIfWork(a, b, limits);
        question.name = "simulacion.csv";
    }
    // A parameter that belongs to another path, such as points on the nights path, is unknown here
    // and refused.
    if (r.problem.isEmpty() && !r.query.isEmpty()) {
        r.problem = QStringLiteral("parametro desconocido: ") + r.query.queryItems().first().first;
    }
    if (!r.problem.isEmpty()) {
        return r.problem;
    }
    return question;
}

QByteArray tableJson(const HistoryTable& table) {
    QJsonArray rows;
    for (const auto& row : table.rows) {
        QJsonArray values;
        for (const QVariant& v : row) {
            values.append(json(v));
        }
        rows.append(values);
    }
    // The output is {"columns":[…],"rows":[[…],…]}, with each row's values in column order.
    return QJsonDocument(
               QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(table.columns)},
                           {QStringLiteral("rows"), rows}})
        .toJson(QJsonDocument::Compact);
}

QByteArray tableCsv(const HistoryTable& table) {
    // The header comes first, every line ends in CRLF, and fields are joined by commas as they
    // are.
    QByteArray text = table.columns.join(u',').toUtf8() + "\r\n";
    for (const auto& row : table.rows) {
        QByteArrayList values;
        for (const QVariant& v : row) {
            values << csv(v);
        }
        text += values.join(',') + "\r\n";
    }
    return text;
}

}  // namespace zaq
