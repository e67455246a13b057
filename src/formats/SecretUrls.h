#pragma once

#include <QString>

namespace zaq {

// URLs that carry tokens and passwords, fit to be shown: each keeps its scheme and, when it
// names one, its host; everything after is masked ("json://127.0.0.1:8080/****",
// "tgram://****"). Any text that holds them can be passed through whole.
QString maskedUrls(const QString& text, const QString& urls);

}  // namespace zaq
