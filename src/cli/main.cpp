#include "cli/cli.h"

#include <iostream>

int main(int argc, char** argv) {
  // Lines are written one per processed entry; the C streams are not used alongside.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return corvanel::cli::Run(args, std::cout, std::cerr);
}
