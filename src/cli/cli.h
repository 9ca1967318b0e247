// corvanel-cli: the engine without a window.
#pragma once

#include "platform/clock.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace corvanel::cli {

enum ExitStatus : int { kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitFailures = 3 };

// Runs one command; arguments without the program name, in the system's encoding.
// Durations in summaries are measured with `ticks`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::TickSource ticks = platform::TickCount);

}  // namespace corvanel::cli
