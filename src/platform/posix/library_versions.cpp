/*
 * Reports the ICU and Qt Core versions in use at run time as text.
 */
#include "platform/library_versions.h"

#include <QtGlobal>
#include <unicode/uversion.h>

namespace corvanel::platform {

std::string IcuVersion() {
  UVersionInfo info;
  u_getVersion(info);
  // Zero-filled and sized to ICU's longest version string.
  char text[U_MAX_VERSION_STRING_LENGTH] = {};
  u_versionToString(info, text);
  return text;
}

std::string QtCoreVersion() { return qVersion(); }

}  // namespace corvanel::platform
