/*
 * Checks the Windows-1252 codec pair: each of the 256 byte values decodes to exactly one character
 * and encodes back to the same byte, Spanish letters and signs map to their characters in both
 * directions, and a character outside the set is written as '?'.
 */
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "formats/Windows1252.h"

namespace zaq {
namespace {

TEST(Windows1252Test, EveryByteSurvivesTheRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(Windows1252Test, SpanishLettersAndSignsAreTheirCharacters) {
    EXPECT_EQ(decodeWindows1252(QByteArray("\xD1\xF1\xBA\xB2\x80", 5)), QStringLiteral("Ññº²€"));
    EXPECT_EQ(encodeWindows1252(QStringLiteral("Configuración ºC")),
              QByteArray("Configuraci\xF3n \xBA"
                         "C"));
}

TEST(Windows1252Test, CharactersOutsideTheSetBecomeQuestionMarks) {
    // U+20B9 is not in Windows-1252, so only it turns into '?' while the letters around it pass
    // through.
    EXPECT_EQ(encodeWindows1252(QStringLiteral("a\u20B9b")), QByteArray("a?b"));
}

}  // namespace
}  // namespace zaq
