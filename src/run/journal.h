// The undo journal of the command line: the undo log of the last rename, with the run's
// processed count, kept in a file between two commands.
#pragma once

#include "engine/undo_log.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvanel {

struct Journal {
  std::int32_t processedCount = 0;
  UndoLog records;
};

// The default place: corvanel/journal in the user state folder ($XDG_STATE_HOME, else
// ~/.local/state; %LOCALAPPDATA% on Windows).
std::string DefaultJournalPath();

// No value when the file is missing or unreadable or malformed (an empty journal).
std::optional<Journal> ReadJournal(const std::string& nativePath);
bool WriteJournal(const std::string& nativePath, const Journal& journal);

}  // namespace corvanel
