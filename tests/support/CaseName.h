#pragma once

#include <QByteArray>
#include <QDateTime>
#include <string>
#include <string_view>

namespace zaq::test {

// A part of a parameterised case's name: letters and digits kept, a sign before a digit spelt
// ("minus", "plus"), every other run of characters one underscore.
std::string namePart(std::string_view label);
inline std::string namePart(const char* label) {
    return namePart(std::string_view(label));
}
// Bytes that are not letters or digits as their hex code ("\r\n" → "x0D_x0A").
std::string namePart(const QByteArray& bytes);
inline std::string namePart(int value) {
    return namePart(std::to_string(value));
}
std::string namePart(double value);
// Numbers in their shortest exact text: a float as it was written ("10.03").
std::string namePart(float value);
std::string namePart(const QDate& date);
std::string namePart(const QTime& time);
std::string namePart(const QDateTime& moment);

// A case's ctest name from what it is made of, so that a failing case says what it is:
// caseName("rain", 30.5) is "rain_30_5".
template <typename... Parts>
std::string caseName(const Parts&... parts) {
    std::string name;
    ((name += (name.empty() ? "" : "_") + namePart(parts)), ...);
    return name.empty() ? std::string("empty") : name;
}

}  // namespace zaq::test
