#pragma once

#include <QString>
#include <vector>

#include "history/MinuteRow.h"

namespace zaq {

// Rows the archive could not take for a day wait in a file beside it, one JSON line each, and
// survive a restart. A line cut short by a crash is skipped, never the rest.
class HistorySpool {
  public:
    explicit HistorySpool(QString path) : path_(std::move(path)) {}

    bool append(const std::vector<MinuteRow>& minutes, const std::vector<EventRow>& events);
    struct Contents {
        std::vector<MinuteRow> minutes;
        std::vector<EventRow> events;
    };
    Contents read() const;
    bool exists() const;
    void remove();
    const QString& path() const { return path_; }

  private:
    QString path_;
};

}  // namespace zaq
