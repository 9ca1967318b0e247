// The Windows build links no outside libraries for its services: the text services are
// compiled-in tables and everything else is the Windows API.
#include "platform/library_versions.h"

namespace corvanel::platform {

std::string IcuVersion() { return {}; }
std::string QtCoreVersion() { return {}; }

}  // namespace corvanel::platform
