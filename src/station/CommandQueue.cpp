/*
 * Keeps the commands waiting for the station as a stack in fixed slots. enqueueCommand copies a
 * text into the slot above the top, top and pop read and drop the newest, and takeOut, lowerTop
 * and cutTo reorder or trim the stack. Each text is stored zero-padded in a 16-byte slot, so
 * slotText reads back at most 15 characters, up to the first zero byte. Every command dropped by
 * cutTo goes through reportDiscarded, which names it in the messages list and as an event unless
 * it is routine, and then tells each registered watcher.
 */
#include "station/CommandQueue.h"

#include <algorithm>
#include <cstring>

#include "formats/Windows1252.h"
#include "state/MessagesList.h"
#include "state/ObservatoryEvents.h"
#include "station/StationCommands.h"

namespace zaq {
namespace {
// Presence and the maxima request: the next presence ticks send them again by themselves.
bool isRoutine(const QByteArray& text) {
    return text == commands::kPresence || text == commands::kDayExtremes;
}
}  // namespace

bool CommandQueue::enqueueCommand(const QByteArray& text) {
    if (text.size() > kMaxLength) {
        messages_.addMessage(QStringLiteral("Comando demasiado largo, no enviado (max. 15): ") +
                             decodeWindows1252(text));
        return false;
    }
    if (count_ >= kMaxCommands) {
        messages_.addMessage(QStringLiteral("Buffer de Envio lleno, comando no enviado: ") +
                             decodeWindows1252(text));
        return false;
    }
    // The pre-increment puts the first command in slot 1 and, with the full check above, the last
    // in slot 99. Zeroing the slot before the copy ends any shorter text: "( )" fills bytes 0 to 2
    // and bytes 3 to 15 stay zero.
    auto& slot = slot_[static_cast<std::size_t>(++count_)];
    slot.fill('\0');
    std::memcpy(slot.data(), text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

void CommandQueue::lowerTop() {
    if (count_ >= 2) {
        std::swap(slot_[static_cast<std::size_t>(count_)],
                  slot_[static_cast<std::size_t>(count_ - 1)]);
    }
}

QByteArray CommandQueue::slotText(int n) const {
    const auto& slot = slot_[static_cast<std::size_t>(n)];
    // The bound is the slot's full 16 bytes, so a 15-character text is still read whole and ends
    // on the 16th byte, which the fill left zero.
    return QByteArray(slot.data(), static_cast<qsizetype>(strnlen(slot.data(), slot.size())));
}

bool CommandQueue::holds(const QByteArray& text) const {
    for (int n = 1; n <= count_; ++n) {
        if (slotText(n) == text) {
            return true;
        }
    }
    return false;
}

bool CommandQueue::takeOut(const QByteArray& text) {
    for (int n = count_; n >= 1; --n) {
        if (slotText(n) == text) {
            // Shifts the slots above n down by one. With count 4 and a match at 2, slots 3 and 4
            // move to 2 and 3. Searching from the top means only the newest duplicate is taken
            // out.
            std::move(slot_.begin() + n + 1, slot_.begin() + count_ + 1, slot_.begin() + n);
            --count_;
            return true;
        }
    }
    return false;
}

QByteArray CommandQueue::top() const {
    return count_ == 0 ? QByteArray() : slotText(count_);
}

void CommandQueue::pop() {
    if (count_ > 0) {
        --count_;
    }
}

void CommandQueue::cutTo(int keep) {
    keep = std::max(0, keep);
    while (count_ > keep) {
        // The top text is read before the count drops. pop does not report; only commands cut here
        // are named.
        const QByteArray text = slotText(count_--);
        reportDiscarded(text);
    }
}

void CommandQueue::reportDiscarded(const QByteArray& text) {
    if (!isRoutine(text)) {
        const QString line =
            QStringLiteral("Orden no enviada a la estacion: ") + decodeWindows1252(text);
        messages_.addMessage(line);
        events_.publish(eventkeys::kOrderLost, line, EventLevel::Warning);
    }
    // Watchers hear of every discarded command, routine ones included.
    for (const auto& watcher : watchers_) {
        watcher(text);
    }
}

void CommandQueue::watchDiscards(std::function<void(const QByteArray&)> watcher) {
    watchers_.push_back(std::move(watcher));
}

}  // namespace zaq
