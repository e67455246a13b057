#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <optional>

#include "history/Archive.h"

namespace zaq {

// The web page's questions to the archive, answered on a thread of their own with its own
// connection: a year's chart never holds up the program's loop. Answers come back on the
// thread that made the reader; those still on their way when it goes are dropped.
class HistoryReader : public QObject {
  public:
    using Work = std::function<std::optional<HistoryTable>(Archive&)>;
    // The table, or empty with why not.
    using Done = std::function<void(const std::optional<HistoryTable>&, const QString& why)>;

    explicit HistoryReader(ArchivePlace place);
    ~HistoryReader() override;

    void ask(Work work, Done done);

  private:
    QThread thread_;
    QObject* worker_;
    ArchivePlace place_;
};

}  // namespace zaq
