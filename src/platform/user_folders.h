// Where the program keeps its state for the user (the undo journal), in the system's path
// form (UTF-8).
#pragma once

#include <string>

namespace corvanel::platform {

// $XDG_STATE_HOME, else ~/.local/state here (absolute values only); %LOCALAPPDATA% on
// Windows. Empty when neither is known: a shared temporary folder is never offered.
// No trailing separator.
std::string UserStateFolder();

}  // namespace corvanel::platform
