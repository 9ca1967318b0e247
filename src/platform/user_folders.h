// Where the program keeps its state for the user (the undo journal), in the system's path
// form (UTF-8).
#pragma once

#include <string>

namespace corvanel::platform {

// $XDG_STATE_HOME, else ~/.local/state here; %LOCALAPPDATA% on Windows. The temporary
// folder when neither is known. No trailing separator.
std::string UserStateFolder();

}  // namespace corvanel::platform
