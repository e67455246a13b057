/*
 * Keeps the console as the form's list of lines and forwards each new line to every listener in
 * the order they were added.
 */
#include "state/MessagesList.h"

namespace zaq {
namespace {
// The length of "\r\n", which text() appends after each line.
constexpr qsizetype kLineEndLength = 2;
}

void MessagesList::addMessage(const QString& text) {
    form_.Mhistory.lines.append(text);
    for (const Listener& listener : listeners_) {
        listener(text);
    }
}

void MessagesList::clear() {
    form_.Mhistory.lines.clear();
    // Counts every clear, including one of an already empty list.
    ++form_.Mhistory.clearCount;
}

QString MessagesList::text() const {
    QString all;
    // textLength() gives the exact final size, so the string is allocated once.
    all.reserve(textLength());
    for (const QString& line : form_.Mhistory.lines) {
        all += line;
        all += QStringLiteral("\r\n");
    }
    return all;
}

qsizetype MessagesList::textLength() const {
    qsizetype length = 0;
    for (const QString& line : form_.Mhistory.lines) {
        length += line.size() + kLineEndLength;
    }
    return length;
}

}  // namespace zaq
