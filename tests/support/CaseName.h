#pragma once

#include <QByteArray>
#include <QDateTime>
#include <string>
#include <string_view>

namespace zaq::test {

// A piece of a parameterised case's name: letters and digits kept, a sign before a digit spelt
// ("minus", "plus"), every other run of characters one underscore.
std::string namePiece(std::string_view label);
inline std::string namePiece(const char* label) {
    return namePiece(std::string_view(label));
}
// Bytes that are not letters or digits as their hex code ("\r\n" → "x0D_x0A").
std::string namePiece(const QByteArray& bytes);
inline std::string namePiece(int value) {
    return namePiece(std::to_string(value));
}
std::string namePiece(double value);
// Numbers in their shortest exact text: a float as it was written ("10.03").
std::string namePiece(float value);
std::string namePiece(const QDate& date);
std::string namePiece(const QTime& time);
std::string namePiece(const QDateTime& moment);

// A case's ctest name from what it is made of, so that a failing case says what it is:
// caseName("rain", 30.5) is "rain_30_5".
template <typename... Pieces>
std::string caseName(const Pieces&... pieces) {
    std::string name;
    ((name += (name.empty() ? "" : "_") + namePiece(pieces)), ...);
    return name.empty() ? std::string("empty") : name;
}

}  // namespace zaq::test
