// The parts of corvanel-cli that explain it: help, version, the pages and their controls
// (all read from the page registry), and the error texts that name the way out.
#pragma once

#include "engine/controls.h"
#include "engine/panel.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace corvanel::cli {

// Runs `help [COMMAND]`, `--help`, `-h`, `--version` and `panels [--json] [--names]
// [PAGE]`; nullopt when `args` is none of them.
std::optional<int> RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The last line of every usage error.
extern const char* const kUsageHint;

// A usage error's text for a control name that none of `targets` has: the closest names
// of those settings, and where to find all of them (`pageTitle`'s listing).
std::string UnknownControlMessage(const std::string& name, const std::vector<const PanelSettings*>& targets,
                                  const std::string& pageTitle);
// A usage error's text for an unknown page: the pages there are.
std::string UnknownPageMessage(const std::string& page);

// Levenshtein distance of two UTF-8 texts, counted in code points.
int EditDistance(const std::string& a, const std::string& b);

}  // namespace corvanel::cli
