#pragma once

// The short English keys of the reasons a verdict refuses opening, as automation clients read
// them (zaq.Observatory's VerdictReasonKeys, the INDI weather driver's lights).
namespace zaq::reasonkeys {

inline constexpr char kRain[] = "rain";
inline constexpr char kSupply[] = "supply";
inline constexpr char kClouds[] = "clouds";
inline constexpr char kSky[] = "sky";
inline constexpr char kWind[] = "wind";
inline constexpr char kMeanWind[] = "meanwind";
inline constexpr char kThermalWind[] = "thermalwind";
inline constexpr char kSilent[] = "silent";
inline constexpr char kSupplyStop[] = "supplystop";

}  // namespace zaq::reasonkeys
