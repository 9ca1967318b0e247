#include "cli/cli.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
  // Lines are written one per processed entry; the C streams are not used alongside.
  std::ios::sync_with_stdio(false);
  // A closed output pipe shows as a failed write, which stops a run, not as a signal that
  // would end the process between a change and its journal's completion.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  return corvanel::cli::Run(args, std::cout, std::cerr);
}
