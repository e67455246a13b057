#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUrl>
#include <variant>

#include "history/HistoryReader.h"

namespace zaq {

// /api/v1/history, /api/v1/nights and /api/v1/whatif: the question's parameters read into the
// work for the archive, and its table as JSON or CSV.
struct HistoryQuestion {
    HistoryReader::Work work;
    bool csv = false;
    QByteArray name;  // of the CSV file offered
};

bool isHistoryPath(const QString& path);
// The question, or why the parameters are not one (answered 400).
std::variant<HistoryQuestion, QString> historyQuestion(const QUrl& url, const QDateTime& now);

QByteArray tableJson(const HistoryTable& table);
QByteArray tableCsv(const HistoryTable& table);

}  // namespace zaq
