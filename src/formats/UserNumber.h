#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace zaq {

// Numbers typed by the user: "," or "." as the decimal separator, blanks around allowed.
// Empty when the text is not a number.
std::optional<double> parseUserDecimal(const QString& text);
// The same reading on bytes in place, as the data files' tables are read by the million.
std::optional<double> parseUserDecimal(std::string_view text);
// A byte text without the blanks at either end.
std::string_view trimmedBytes(std::string_view text);
std::optional<int> parseUserInteger(const QString& text);
// A typed decimal scaled by 10 or 100 from its digits, exactly ("1,15" at 100 is 115), the
// digits beyond the scale cut off; a form with an exponent is read as a number first.
std::optional<int> parseUserScaled(const QString& text, int scale);
// The C-style reading of a decimal ("." as the point, the leading number of the text, 0 when
// there is none) scaled by 10 or 100 exactly as parseUserScaled scales: "18.49999" at 10 is 184.
int scaleLeadingDecimal(const QString& text, int scale);
// A value held in binary at a field's resolution (1,15 as float), scaled and truncated without
// losing the unit its representation falls short by.
int truncateScaled(double value, int scale);

// The general error report's text for a typed value that is not a number.
QString notANumberText(const QString& text);

}  // namespace zaq
