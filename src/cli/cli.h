// corvanel-cli: the engine without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvanel::cli {

enum ExitStatus : int { kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitFailures = 3 };

// Runs one command; arguments without the program name, in the system's encoding.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvanel::cli
