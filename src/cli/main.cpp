#include "cli/cli.h"

#include <csignal>
#include <iostream>

#ifdef _WIN32
#include "platform/win32/wide.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

// The arguments arrive as UTF-16 and are handed on as UTF-8, the command line's native
// form; the console shows the UTF-8 output as such.
int wmain(int argc, wchar_t** argv) {
  std::ios::sync_with_stdio(false);
  ::SetConsoleOutputCP(CP_UTF8);
  // The bytes go out as written: no "\n" to "\r\n" translation, same output as elsewhere.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    auto utf8 = corvanel::platform::win32::WideToUtf8(std::wstring_view(argv[i], std::wcslen(argv[i])));
    if (!utf8) {
      std::cerr << "argument " << i << " is not valid UTF-16\n";
      return 2;
    }
    args.push_back(std::move(*utf8));
  }
  return corvanel::cli::Run(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  // Lines are written one per processed entry; the C streams are not used alongside.
  std::ios::sync_with_stdio(false);
  // A closed output pipe shows as a failed write, which stops a run, not as a signal that
  // would end the process between a change and its journal's completion.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  return corvanel::cli::Run(args, std::cout, std::cerr);
}
#endif
