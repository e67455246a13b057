/*
 * Writes each warning, question and error as one line in the attached messages list, with a prefix
 * for its kind. Each question is logged with "-> Cancelar" and answered false. Until attach() is
 * called, the lines are dropped.
 */
#include "core/HeadlessPrompter.h"

#include "state/MessagesList.h"

namespace zaq {

void HeadlessPrompter::say(const QString& line) {
    if (messages_ != nullptr) {
        messages_->addMessage(line);
    }
}

void HeadlessPrompter::warn(const QString& text) {
    say(QStringLiteral("ATENCION: ") + text);
}

bool HeadlessPrompter::ask(const QString& text) {
    say(QStringLiteral("ATENCION: ") + text + QStringLiteral(" -> Cancelar"));
    return false;
}

void HeadlessPrompter::reportError(const QString& text) {
    say(QStringLiteral("Error: ") + text);
}

}  // namespace zaq
