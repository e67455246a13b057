#pragma once

// The fixed texts the PC sends the station, each named once. Settings commands are built from
// the station settings table; the datalogger's requests from the day and block they ask for.
namespace zaq::commands {

// The master PC's presence, and every 20th time the request of the day's maxima and minima.
inline constexpr char kPresence[] = "( )";
inline constexpr char kDayExtremes[] = "(@01373)";
// The stored 24-hour blocks, and the station's clock.
inline constexpr char kDayBlocks[] = "(@t0000)";
inline constexpr char kStationClock[] = "(y)";

inline constexpr char kRoofOpen[] = "(X001)";
inline constexpr char kRoofClose[] = "(X000)";
// Opening past the closing limits: the user closes by hand.
inline constexpr char kRoofOpenForced[] = "(X007)";

inline constexpr char kHeaterAuto[] = "(S000)";
inline constexpr char kHeaterOn[] = "(S005)";
inline constexpr char kHeaterOff[] = "(S004)";
inline constexpr char kTimerRelayOn[] = "(S009)";
inline constexpr char kTimerRelayOff[] = "(S008)";
inline constexpr char kTimerRelayHours[] = "(s)";

// The serial speed, and the end of a datalogger download.
inline constexpr char kSpeed57600[] = "(&057)";
inline constexpr char kSpeed9600[] = "(&009)";
inline constexpr char kStopDump[] = "(q)";

}  // namespace zaq::commands
