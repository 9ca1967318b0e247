// The program's version, as the window's title shows it and `corvanel-cli --version` prints it.
#pragma once

namespace corvanel {

inline constexpr const char* kProgramVersion = "1.5.5.1209";
// The window's title (UTF-8).
inline constexpr const char* kProgramTitle = "Quenby系列之Corvanel v1.5.5.1209";

}  // namespace corvanel
