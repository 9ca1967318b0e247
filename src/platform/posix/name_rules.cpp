/*
 * Only '/' is forbidden inside a name here; every other byte is accepted.
 */
#include "platform/name_rules.h"

namespace corvanel::platform {

bool IsForbiddenInName(char c) { return c == '/'; }

}  // namespace corvanel::platform
