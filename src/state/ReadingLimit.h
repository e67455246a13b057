#pragma once

namespace zaq {

// A station reading against a closing limit, compared one way everywhere: as the station's
// integers (tenths) wherever both are tenths, so that equal is equal and "0,5 V below" is exact.
// A float limit typed with one decimal (11,3 V) is held as the nearest tenths.
class ReadingLimit {
  public:
    static int tenths(float limit);
    static int tenthsOfWhole(int limit) { return limit * 10; }

    // The reading passes while at or below the limit (rain, cloud, wind).
    static bool atMost(int readingTenths, int limitTenths) { return readingTenths <= limitTenths; }
    static bool atMost(float reading, float limit) { return reading <= limit; }
    // The reading passes while at or above the limit (supply, sky brightness).
    static bool atLeast(int readingTenths, int limitTenths) { return readingTenths >= limitTenths; }
    static bool atLeast(float reading, float limit) { return reading >= limit; }
};

}  // namespace zaq
