/*
 * Tells whether a byte may not appear in a file name: reserved punctuation and control bytes.
 */
#include "platform/name_rules.h"

namespace corvanel::platform {

bool IsForbiddenInName(char c) {
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return static_cast<unsigned char>(c) < 0x20;
  }
}

}  // namespace corvanel::platform
