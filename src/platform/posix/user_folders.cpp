#include "platform/user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace corvanel::platform {

std::string UserStateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return state;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec).string();
}

}  // namespace corvanel::platform
