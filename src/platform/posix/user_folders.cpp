#include "platform/user_folders.h"

#include <cstdlib>

namespace corvanel::platform {

std::string UserStateFolder() {
  // Relative values are ignored, as the base directory rules ask.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return state;
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.local/state";
  return {};
}

}  // namespace corvanel::platform
