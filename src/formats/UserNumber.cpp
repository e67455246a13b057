/*
 * Reads numbers that are typed or held in data files, with "," or "." as the point, and turns
 * decimals into integers scaled by 10 or 100. A plain decimal is scaled from its own digits, so
 * "1,15" at 100 is exactly 115. Other forms are parsed as doubles and go through truncateScaled,
 * which snaps to the nearest integer when the gap is only representation error. Scaled results
 * stay within ±1e9.
 */
#include "formats/UserNumber.h"

#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace zaq {

std::string_view trimmedBytes(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> parseUserDecimal(std::string_view text) {
    text = trimmedBytes(text);
    // from_chars does not take a leading "+", so a single one is dropped. "++1" and "+-1" keep it
    // and fail.
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::string point(text);
    // "1,5" becomes "1.5". from_chars in its default format also reads exponents such as "1e3".
    std::replace(point.begin(), point.end(), ',', '.');
    double value = 0;
    const char* end = point.data() + point.size();
    const auto [stop, error] = std::from_chars(point.data(), end, value);
    if (point.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;  // "nan" and "inf" are not numbers here
    }
    return value;
}

std::optional<double> parseUserDecimal(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    return parseUserDecimal(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

namespace {
constexpr double kLargest = 1e9;

// A match's sign (1), whole digits (2) and fraction digits (3), scaled by 10 or 100 from the
// digits themselves: the fraction's digits beyond the scale are cut off, nothing is rounded.
int scaledDigits(const QRegularExpressionMatch& m, int scale) {
    const int decimals = scale == 100 ? 2 : scale == 10 ? 1 : 0;
    // The fraction is padded or cut to the scale's width: at 100, "3" gives "30" and "456" gives
    // "45". So "-12,345" at 10 reads the digits "123" and returns -123.
    const QString digits = m.captured(2) + m.captured(3).leftJustified(decimals, u'0', true);
    // The magnitude is capped at 1e9 before the cast to int.
    const double magnitude = std::min(digits.isEmpty() ? 0.0 : digits.toDouble(), kLargest);
    return static_cast<int>(m.captured(1) == QLatin1String("-") ? -magnitude : magnitude);
}

bool hasDigits(const QRegularExpressionMatch& m) {
    return m.capturedLength(2) > 0 || m.capturedLength(3) > 0;
}

}  // namespace

std::optional<int> parseUserScaled(const QString& text, int scale) {
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const auto m = plain.match(text.trimmed());
    // A lone sign or point matches with no digits, and "1e3" does not match at all. Both fall back
    // to parseUserDecimal: the first gives empty, the second 1000 scaled.
    if (!m.hasMatch() || !hasDigits(m)) {
        const auto value = parseUserDecimal(text);
        return value ? std::optional<int>(truncateScaled(*value, scale)) : std::nullopt;
    }
    return scaledDigits(m, scale);
}

int scaleLeadingDecimal(const QString& text, int scale) {
    static const QRegularExpression leading(
        QStringLiteral("^[ \\t\\n\\v\\f\\r]*([+-]?)(\\d*)(?:\\.(\\d*))?([eE][+-]?\\d+)?"));
    const auto m = leading.match(text);
    // Every part of the pattern is optional, so the match always succeeds at the start. The digit
    // check is what decides between a number and 0.
    if (!hasDigits(m)) {
        return 0;
    }
    if (m.capturedLength(4) > 0) {
        // An exponent moves the point: read as a number first.
        const double value = m.captured(0).trimmed().toDouble();
        // A reading that is not finite is taken as the largest value before scaling.
        return truncateScaled(std::isfinite(value) ? value : kLargest, scale);
    }
    return scaledDigits(m, scale);
}

int truncateScaled(double value, int scale) {
    const double scaled = value * scale;
    const double nearest = std::round(scaled);
    // A float holds a field's value to about seven digits: closer than that is the value.
    const bool representationError =
        std::abs(scaled - nearest) <= 1e-6 * std::max(1.0, std::abs(scaled));
    return static_cast<int>(
        std::clamp(representationError ? nearest : std::trunc(scaled), -kLargest, kLargest));
}

std::optional<int> parseUserInteger(const QString& text) {
    bool ok = false;
    // toInt accepts only whole numbers within int range, so "1,5", "1.5" and overflowing texts
    // give empty.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString notANumberText(const QString& text) {
    return QStringLiteral("'%1' no es un valor numérico válido").arg(text);
}

}  // namespace zaq
