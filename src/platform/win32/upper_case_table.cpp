#include "platform/name_order.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace corvanel::platform {

// The system's invariant mapping, asked for all units in one call (surrogate halves stand
// in as "a"); when that call fails, every unit maps to itself.
void FillUpperCaseTable(UpperCaseTable& table) {
  std::vector<wchar_t> units(0x10000);
  for (std::uint32_t u = 0; u < 0x10000; ++u)
    units[u] = (u >= 0xD800 && u <= 0xDFFF) ? L'a' : static_cast<wchar_t>(u);
  std::vector<wchar_t> upper(0x10000);
  const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, units.data(), 0x10000, upper.data(), 0x10000,
                                nullptr, nullptr, 0);
  for (std::uint32_t u = 0; u < 0x10000; ++u) {
    const bool mapped = n == 0x10000 && !(u >= 0xD800 && u <= 0xDFFF);
    table[u] = mapped ? static_cast<char16_t>(upper[u]) : static_cast<char16_t>(u);
  }
}

}  // namespace corvanel::platform
