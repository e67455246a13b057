/*
 * Turns case-describing values into name pieces of letters, digits and single underscores: labels
 * keep alphanumerics and collapse other runs, bytes become hex codes, numbers go through their
 * shortest text, and dates and times use fixed digit patterns. Pieces are built by appending, with
 * separate and trimmed keeping underscores single and off the end.
 */
#include "support/CaseName.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace zaq::test {
namespace {

bool alnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Adds an underscore only after something other than one, so a leading separator is dropped and a
// run of them stays single.
void separate(std::string& name) {
    if (!name.empty() && name.back() != '_') {
        name += '_';
    }
}

std::string trimmed(std::string name) {
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

}  // namespace

std::string namePiece(std::string_view label) {
    std::string name;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        // A sign counts only before a digit: "a -5" gives "a_minus5", while a lone "-" is a
        // separator.
        const bool signedDigit =
            (c == '-' || c == '+') && i + 1 < label.size() && std::isdigit(label[i + 1]) != 0;
        if (alnum(c)) {
            name += c;
        } else if (signedDigit) {
            separate(name);
            name += c == '-' ? "minus" : "plus";
        } else {
            separate(name);
        }
    }
    return trimmed(name);
}

std::string namePiece(const QByteArray& bytes) {
    std::string name;
    for (const char c : bytes) {
        if (alnum(c)) {
            name += c;
            continue;
        }
        char hex[4];
        // "x%02X" needs four chars with the terminator; each code is followed by an underscore, so
        // "a\r" ends as "a_x0D" once trimmed.
        std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
        separate(name);
        name += hex;
        name += '_';
    }
    return trimmed(name);
}

namespace {
// The shortest text that reads back as the same number.
template <typename Number>
std::string numberPiece(Number value) {
    char text[64];
    // -2.5 gives the text "-2.5" and then the piece "minus2_5".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return namePiece(std::string_view(text, static_cast<std::size_t>(end - text)));
}
}  // namespace

std::string namePiece(double value) {
    return numberPiece(value);
}

std::string namePiece(float value) {
    return numberPiece(value);
}

std::string namePiece(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

std::string namePiece(const QTime& time) {
    return time.toString(QStringLiteral("HHmm")).toStdString();
}

std::string namePiece(const QDateTime& moment) {
    return namePiece(moment.date()) + '_' + namePiece(moment.time());
}

}  // namespace zaq::test
