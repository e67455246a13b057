/*
 * Formats doubles with a comma for decimals and a dot for thousands. Both formatters first split
 * the magnitude into DecimalDigits: up to 15 significant digits from std::to_chars, trailing zeros
 * dropped, and an exponent for the form 0.ddd × 10^exponent. The sign is added separately, so
 * rounding works on the magnitude. formatNumber rounds to a given precision and number of decimals
 * and switches to scientific form when the integer part needs more digits than the precision.
 * formatGeneral prints every digit and turns scientific outside exponents -4 to 15. truncated cuts
 * toward zero within int range.
 */
#include "formats/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace zaq {
namespace {

constexpr char kDecimalSeparator = ',';
constexpr char kGroupSeparator = '.';
constexpr int kMaxSignificant = 15;

// value = 0.d1d2d3... x 10^exponent, digits without trailing zeros; empty digits is zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits toDecimalDigits(double magnitude) {
    DecimalDigits result;
    if (magnitude == 0.0) {
        return result;
    }
    char text[64];
    // Fourteen digits after the point give fifteen significant digits: 1234.5 yields
    // "1.23450000000000e+03", so the digits become "12345" and the exponent 3 + 1 = 4.
    const auto end = std::to_chars(text, text + sizeof text - 1, magnitude,
                                   std::chars_format::scientific, kMaxSignificant - 1)
                         .ptr;
    *end = '\0';
    // text is "d.dddddddddddddde[+-]xx"
    const char* e = std::strchr(text, 'e');
    result.digits.push_back(text[0]);
    result.digits.append(text + 2, static_cast<std::size_t>(e - (text + 2)));
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed as part of the
    // number.
    const char* digits = e[1] == '+' ? e + 2 : e + 1;
    std::from_chars(digits, end, exponent);
    result.exponent = exponent + 1;
    while (!result.digits.empty() && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    return result;
}

// Keeps the first `keep` digits, rounding half away from zero.
void roundDigits(DecimalDigits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // A negative keep means the value rounds to zero: 0.0004 with two decimals keeps -3 + 2 = -1
    // digits and prints "0,00".
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The carry runs left through nines: "996" kept to two digits becomes "1" with the exponent
    // raised by one, so 9.96 becomes 10.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

char digitAt(const DecimalDigits& d, int index) {
    // Positions outside the digits, before or after them, read as '0'.
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

QString nonFiniteText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// "1,2346E5", "1,5E-7": the scientific form of the general format.
QString scientificText(bool negative, const DecimalDigits& d) {
    std::string text;
    if (negative) {
        text += '-';
    }
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += kDecimalSeparator;
        text.append(d.digits, 1);
    }
    text += 'E';
    // The exponent shown is one less than the stored one: digits "12346" with exponent 6 print
    // "1,2346E5".
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())) +
           QString::number(d.exponent - 1);
}

void appendGroupedInteger(std::string& text, const DecimalDigits& d) {
    if (d.exponent <= 0) {
        text += '0';
        return;
    }
    for (int i = 0; i < d.exponent; ++i) {
        // A dot goes before each group of three counted from the right: "1234567" with exponent 7
        // prints "1.234.567".
        if (i > 0 && (d.exponent - i) % 3 == 0) {
            text += kGroupSeparator;
        }
        text += digitAt(d, i);
    }
}

}  // namespace

QString formatNumber(double value, int precision, int decimals) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    precision = std::clamp(precision, 1, kMaxSignificant);
    // Precision is clamped to 1..15 and decimals to 0..18.
    decimals = std::clamp(decimals, 0, 18);
    const bool negative = std::signbit(value);
    DecimalDigits d = toDecimalDigits(std::fabs(value));
    // An integer part longer than the precision goes scientific at once: 123456 with precision 4
    // prints "1,235E5".
    if (!d.digits.empty() && d.exponent > precision) {
        roundDigits(d, precision);
        return scientificText(negative, d);
    }
    roundDigits(d, std::min(precision, d.exponent + decimals));
    // Rounding can lengthen the integer part: 9999.7 with precision 4 and one decimal rounds to
    // "1" with exponent 5, and prints "1E4".
    if (!d.digits.empty() && d.exponent > precision) {
        return scientificText(negative, d);
    }
    std::string text;
    // A value that rounded to zero gets no sign: -0.001 with two decimals prints "0,00".
    if (negative && !d.digits.empty()) {
        text += '-';
    }
    appendGroupedInteger(text, d);
    if (decimals > 0) {
        text += kDecimalSeparator;
        for (int i = 0; i < decimals; ++i) {
            text += digitAt(d, d.exponent + i);
        }
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int truncated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMax = 2147483647.0;
    // NaN gives 0, and values beyond the range are clamped to ±2147483647.
    return static_cast<int>(std::clamp(std::trunc(value), -kMax, kMax));
}

QString formatGeneral(double value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    const bool negative = std::signbit(value);
    const DecimalDigits d = toDecimalDigits(std::fabs(value));
    if (d.digits.empty()) {
        return QStringLiteral("0");
    }
    // 0.00001 has exponent -4 and prints "0,00001"; 0.000001 has exponent -5 and prints "1E-6".
    if (d.exponent > kMaxSignificant || d.exponent < -4) {
        return scientificText(negative, d);
    }
    std::string text;
    if (negative) {
        text += '-';
    }
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent <= 0) {
        text += '0';
        text += kDecimalSeparator;
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += d.digits;
    } else {
        // No grouping here: 1234.5 prints "1234,5".
        for (int i = 0; i < d.exponent; ++i) {
            text += digitAt(d, i);
        }
        if (count > d.exponent) {
            text += kDecimalSeparator;
            text.append(d.digits, static_cast<std::size_t>(d.exponent));
        }
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zaq
