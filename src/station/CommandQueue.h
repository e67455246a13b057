#pragma once

#include <QByteArray>
#include <array>
#include <functional>
#include <vector>

namespace zaq {

class MessagesList;
class ObservatoryEvents;

// The commands waiting for the station: a stack of 99 slots of at most 15 characters, the
// newest sent first.
class CommandQueue {
  public:
    static constexpr int kMaxCommands = 99;
    static constexpr int kMaxLength = 15;

    CommandQueue(MessagesList& messages, ObservatoryEvents& events)
        : messages_(messages), events_(events) {}

    // A command too long for a slot, or one that finds the queue full, is refused with a line
    // in the messages list.
    bool enqueueCommand(const QByteArray& text);

    // Moves the newest command beneath the one queued before it.
    void lowerTop();

    int count() const { return count_; }
    bool holds(const QByteArray& text) const;
    // Takes the newest slot holding the text out of the stack, the others keeping their order;
    // false when none holds it.
    bool takeOut(const QByteArray& text);
    QByteArray top() const;
    void pop();
    // Drops the commands above slot `keep`, then all of them; every order thrown away is named
    // in the messages list and as an event (presence and the maxima request need not be).
    void cutTo(int keep);
    void clear() { cutTo(0); }

    // Told of each command thrown away, so that nothing reports it as still under way.
    void watchDiscards(std::function<void(const QByteArray&)> watcher);

  private:
    QByteArray slotText(int n) const;
    void reportDiscarded(const QByteArray& text);

    MessagesList& messages_;
    ObservatoryEvents& events_;
    // Slot 0 is never used: commands occupy 1…99 and the count is the top slot.
    std::array<std::array<char, kMaxLength + 1>, kMaxCommands + 1> slot_{};
    int count_ = 0;
    std::vector<std::function<void(const QByteArray&)>> watchers_;
};

}  // namespace zaq
