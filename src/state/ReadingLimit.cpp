#include "state/ReadingLimit.h"

#include <cmath>

namespace zaq {

int ReadingLimit::tenths(float limit) {
    // 2.3f is just under 2.3, so times 10 it would truncate to 22; rounding gives 23.
    return static_cast<int>(std::lround(static_cast<double>(limit) * 10.0));
}

}  // namespace zaq
