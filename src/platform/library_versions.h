// The versions of the outside libraries the program runs on, as they report themselves
// at run time.
#pragma once

#include <string>

namespace corvanel::platform {

std::string IcuVersion();     // e.g. "72.1"
std::string QtCoreVersion();  // e.g. "6.4.2"

}  // namespace corvanel::platform
