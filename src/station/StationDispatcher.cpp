/*
 * Splits the station's byte stream into messages between '(' and ')' and hands each to its handler
 * by length. Bytes enter a ring in pieces of at most kMaxAppend, and each piece is drained byte by
 * byte before the next is added. Every byte goes first to the Weather Display tap. On ')', the
 * count of collected bytes chooses a short message, the older short form, a data message or a long
 * text. Data messages are copied to the last-data-message store and routed by their kind letter.
 */
#include "station/StationDispatcher.h"

#include <algorithm>
#include <cstring>

#include "formats/Windows1252.h"
#include "forms/MessagesForm.h"
#include "state/MessagesList.h"
#include "state/ReadingSums.h"
#include "state/StationFlags.h"
#include "station/BlockRefill.h"
#include "station/DataMessageLayout.h"
#include "station/LastDataMessage.h"
#include "station/LiveReadings.h"
#include "station/ShortMessageHandler.h"
#include "station/StationHooks.h"

namespace zaq {
namespace {

// A message start after this many collected bytes means the previous one never ended properly.
constexpr int kInvalidDataIndex = 90;
// A ')' at this count or above closes the message as free text.
constexpr int kLongTextIndex = 84;

}  // namespace

// Each piece is fully dispatched before the next is appended, so the ring never holds more than
// one piece of unread bytes.
void StationDispatcher::feedStationBytes(const char* bytes, int n) {
    while (n > 0) {
        const int piece = std::min(n, kMaxAppend);
        ring_.append(bytes, piece);
        dispatchPending();
        bytes += piece;
        n -= piece;
    }
}

void StationDispatcher::dispatchPending() {
    while (ring_.unread() > 0) {
        dispatchByte(ring_.take());
    }
}

// startMessage raises inMessage before storeByte runs, and ')' is stored before endMessage reads
// the index, so the index counts both parentheses: five characters between them end with index 7.
void StationDispatcher::dispatchByte(unsigned char byte) {
    p_.messagesForm.Eterminal.colour = colours::window;
    p_.wdTap.captureByte(byte);
    if (byte == '(') {
        startMessage();
    }
    if (assembler_.inMessage) {
        storeByte(byte);
    }
    if (byte == ')') {
        endMessage();
    }
}

void StationDispatcher::startMessage() {
    // The unfinished message is reported and then dropped by the reset. The zero fill keeps bytes
    // of a longer earlier message from trailing a shorter one, which matters to strlen and strnlen
    // later.
    if (assembler_.index > kInvalidDataIndex) {
        p_.messages.addMessage(QStringLiteral("Dato invalido"));
    }
    p_.flags.stationSpoke = true;
    p_.flags.rxBlink = true;
    assembler_.inMessage = true;
    assembler_.index = 0;
    assembler_.buffer.fill(0);
}

void StationDispatcher::storeByte(unsigned char byte) {
    assembler_.buffer[assembler_.index] = static_cast<char>(byte);
    if (assembler_.index == datafield::supply.pos) {
        assembler_.supplyByte = byte;
    }
    // Wrapping to zero past kLastIndex keeps every write inside the buffer.
    if (++assembler_.index > MessageAssembler::kLastIndex) {
        assembler_.index = 0;
    }
}

// A ')' at 76 to 82 ends nothing: the byte is kept and the message goes on.
void StationDispatcher::endMessage() {
    const int index = assembler_.index;
    if (index < kShortFormLength) {
        endShortMessage();
    } else if (index == kShortFormLength) {
        endShortForm();
    } else if (index == kDataMessageLength) {
        endDataMessage();
    } else if (index >= kLongTextIndex) {
        endLongText();
    }
}

void StationDispatcher::resetAssembler() {
    assembler_.index = 0;
    assembler_.inMessage = false;
}

void StationDispatcher::endShortMessage() {
    // strlen stops at the first zero byte, so text after an embedded zero is lost; buffer[1] is
    // the character after '('.
    char* buffer = assembler_.buffer.data();
    buffer[assembler_.index] = '\0';
    const QByteArray text(buffer, static_cast<qsizetype>(std::strlen(buffer)));
    p_.shortMessages.handleShortMessage(text, buffer[1]);
    resetAssembler();
}

// The older 75-character form is only kept and counted.
void StationDispatcher::endShortForm() {
    assembler_.buffer[kShortFormLength] = '\0';
    resetAssembler();
    // resetAssembler changes only the index and flag, so the buffer still holds the message,
    // terminator included, when it is copied.
    std::memcpy(p_.lastDataMessage.bytes.data(), assembler_.buffer.data(), kShortFormLength + 1);
    ++p_.sums.sampleCount;
}

void StationDispatcher::endDataMessage() {
    assembler_.buffer[kDataMessageLength] = '\0';
    resetAssembler();
    std::memcpy(p_.lastDataMessage.bytes.data(), assembler_.buffer.data(), kDataMessageLength + 1);
    // Handlers read the copy, which stays whole after the next '(' clears the assembler buffer.
    routeDataMessage(p_.lastDataMessage.bytes.data());
}

void StationDispatcher::routeDataMessage(const char* message) {
    const char kind = message[datafield::kind.pos];
    if (kind != 't' && p_.messages.showDataMessages()) {
        p_.messages.addMessage(decodeWindows1252(message, kDataMessageLength));
    }
    // 'a' and 't' return early; '0' and every other kind reach the extremes sink, which therefore
    // sees more than the extremes answers.
    switch (kind) {
        case 'a':
            ++p_.sums.sampleCount;
            p_.live.applyLiveMessage(message);
            return;
        case 't':
            p_.blocks.refillDumpBlock(message);
            return;
        case '0':
            p_.blocks.refillSingleBlock(message);
            break;
        default:
            break;
    }
    p_.extremes.applyStationExtremes(message);
}

// Texts of 84 characters or more are shown between blanks with the supply figure after them.
void StationDispatcher::endLongText() {
    const int length = assembler_.index;
    char* buffer = assembler_.buffer.data();
    // Both parentheses become blanks; the supply byte scaled by 0.1 follows, so 125 prints as
    // 12.5.
    buffer[0] = ' ';
    buffer[length - 1] = ' ';
    const double supply = static_cast<unsigned char>(buffer[datafield::supply.pos]) * 0.1;
    p_.messages.addMessage(
        decodeWindows1252(buffer, static_cast<qsizetype>(strnlen(buffer, length))) + u' ' +
        QString::asprintf("%03.1f", supply));
    assembler_.index = 0;
}

}  // namespace zaq
