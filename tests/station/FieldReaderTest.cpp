/*
 * Checks the fixed-width field readers and the sky-brightness conversion against tables of text,
 * width and expected value. The readers look only at the first width characters of their text. The
 * cases show that malformed, empty or overflowing input gives a number rather than an error. The
 * sky cases give 24 for frequencies that are zero, negative, very large or very small.
 */
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/QtPrinters.h"

#include <cmath>

#include "station/FieldReader.h"
#include "station/SkyBrightness.h"

namespace zaq {
namespace {

using test::caseName;

// One row of the table: the text, how many of its characters make up the field, and the integer
// expected from them.
struct IntegerCase {
    const char* text;
    int width;
    int value;
};

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsLeadingDigitsInsideTheField) {
    EXPECT_EQ(readInteger(GetParam().text, GetParam().width), GetParam().value) << GetParam().text;
}

// Leading blanks and one sign are accepted. Reading stops at the first non-digit or at the width,
// so "12345" with width 3 gives 123. A lone sign or no digits gives 0, and thirteen nines are held
// at 1000000000.
INSTANTIATE_TEST_SUITE_P(Cases, ReadIntegerTest,
                         ::testing::Values(IntegerCase{"080", 3, 80}, IntegerCase{"-128", 4, -128},
                                           IntegerCase{"+138", 4, 138}, IntegerCase{"  12", 4, 12},
                                           IntegerCase{"1x2", 3, 1}, IntegerCase{"abc", 3, 0},
                                           IntegerCase{"12345", 3, 123}, IntegerCase{"--1", 3, 0},
                                           IntegerCase{"", 0, 0},
                                           IntegerCase{"9999999999999", 13, 1000000000}),
                         [](const auto& info) { return caseName("text", info.param.text); });

struct DecimalCase {
    const char* text;
    int width;
    double value;
};

class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalTest, ReadsTheCStyleDecimal) {
    EXPECT_DOUBLE_EQ(readDecimal(GetParam().text, GetParam().width), GetParam().value)
        << GetParam().text;
}

// "12.345" with width 4 reads only "12.3", and "12,5" stops at the comma to give 12. An exponent
// with no digits, as in "1e)", is ignored. The inf and nan spellings and the underflowing "1e-999"
// all read as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDecimalTest,
    ::testing::Values(DecimalCase{"+75.0", 5, 75.0}, DecimalCase{"-49.9", 5, -49.9},
                      DecimalCase{" 12.", 4, 12.0}, DecimalCase{".5", 2, 0.5},
                      DecimalCase{"1e2)", 4, 100.0}, DecimalCase{"1e)", 3, 1.0},
                      DecimalCase{"x1", 2, 0.0}, DecimalCase{"inf", 3, 0.0},
                      DecimalCase{"nan", 3, 0.0}, DecimalCase{"12,5", 4, 12.0},
                      DecimalCase{"1e-999", 6, 0.0}, DecimalCase{"12.345", 4, 12.3}),
    [](const auto& info) { return caseName("text", info.param.text); });

// Underflow reads as 0, but an exponent that is too large is not held back: the result is
// infinite.
TEST(ReadDecimalTest, OverflowReadsAsInfinity) {
    EXPECT_TRUE(std::isinf(readDecimal("1e999", 5)));
}

// The point goes before the last digit, so "1800" reads as 180.0 and "+138" as 13.8. A one-digit
// field of 0 and an empty field both give 0.
TEST(ReadPointBeforeLastTest, InsertsThePoint) {
    EXPECT_DOUBLE_EQ(readPointBeforeLast("1800", 4, 1), 180.0);
    EXPECT_DOUBLE_EQ(readPointBeforeLast("+138", 4, 1), 13.8);
    EXPECT_DOUBLE_EQ(readPointBeforeLast("1120", 4, 1), 112.0);
    EXPECT_DOUBLE_EQ(readPointBeforeLast("0", 1, 1), 0.0);
    EXPECT_DOUBLE_EQ(readPointBeforeLast("", 0, 1), 0.0);
}

struct SkyCase {
    float hz;
    float magnitude;
};

class SkyMagnitudeTest : public ::testing::TestWithParam<SkyCase> {};

TEST_P(SkyMagnitudeTest, UsesBaseTwoAndAHalf) {
    EXPECT_NEAR(skyMagnitudeFromHz(GetParam().hz), GetParam().magnitude, 5e-3);
}

// Magnitude falls as frequency rises on a logarithmic scale: 1 Hz gives 21.01, 10.03 Hz gives
// 18.50 and 230 Hz gives 15.08. Each of the five remaining cases falls back to 24.
INSTANTIATE_TEST_SUITE_P(Cases, SkyMagnitudeTest,
                         ::testing::Values(SkyCase{10.03f, 18.50f}, SkyCase{1.0f, 21.01f},
                                           SkyCase{230.0f, 15.08f}, SkyCase{0.0f, 24.0f},
                                           SkyCase{-3.0f, 24.0f},
                                           // above 230 MHz the magnitude would be negative
                                           SkyCase{3e8f, 24.0f}, SkyCase{1e-38f, 24.0f}),
                         [](const auto& info) { return caseName(info.param.hz, "Hz"); });

TEST(SkyMagnitudeTest, FrequencyIsMantissaTimesTenToTheExponentInMillihertz) {
    EXPECT_NEAR(skyFrequencyHz(1003, 1), 10.03f, 1e-4);
    EXPECT_NEAR(skyFrequencyHz(1003, 0), 1.003f, 1e-5);
}

}  // namespace
}  // namespace zaq
