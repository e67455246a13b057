#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zaq {

struct MainForm;
struct VerdictReason;

// The line `zaq --headless` prints after each periodic processing, so that a person following
// its journal sees the station live: the panels' own texts, the roof, the verdict, and how late
// the 100 ms pump came round at worst since the previous line. `reasons` is empty when opening is
// permitted; `automaticAt` is when the unattended verdict will be safe, while its delay runs.
QString headlessStatusLine(const QDateTime& now, const MainForm& main,
                           const std::vector<VerdictReason>& reasons,
                           const std::optional<QDateTime>& automaticAt, qint64 worstPumpLatenessMs);

}  // namespace zaq
