#include "platform/name_order.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace corvanel::platform {

// ICU's simple case mapping; an upper case outside the 16-bit range leaves the unit as it is.
void FillUpperCaseTable(UpperCaseTable& table) {
  for (std::uint32_t u = 0; u < 0x10000; ++u) {
    const UChar32 upper = (u >= 0xD800 && u <= 0xDFFF) ? static_cast<UChar32>(u) : u_toupper(static_cast<UChar32>(u));
    table[u] = upper <= 0xFFFF ? static_cast<char16_t>(upper) : static_cast<char16_t>(u);
  }
}

}  // namespace corvanel::platform
