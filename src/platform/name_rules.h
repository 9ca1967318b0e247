// Which characters a file name may not hold on this system. The engine asks per character
// (after walking GBK text character by character), so a byte such as 0x5C or 0x7C inside a
// two-byte character (乗 81 5C) is never taken for one.
#pragma once

namespace corvanel::platform {

// True for an ASCII character that the system refuses in a file name (besides the zero
// byte): "/" here; \ / : * ? " < > | on Windows.
bool IsForbiddenInName(char c);

}  // namespace corvanel::platform
