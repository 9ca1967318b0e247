/*
 * Converts Reasons to the command-line words and back. Seven reasons have words of their own and
 * every other reason gives "other". The reverse lookup tries only those seven, so "other" or an
 * unknown word gives Other.
 */
#include "platform/result.h"

namespace corvanel::platform {

std::string_view ReasonWord(Reason reason) {
  switch (reason) {
    case Reason::Exists: return "exists";
    case Reason::Permission: return "permission";
    case Reason::Missing: return "missing";
    case Reason::UnsafeName: return "unsafe-name";
    case Reason::TooLong: return "too-long";
    case Reason::Unconvertible: return "unconvertible";
    case Reason::ChangedLater: return "changed-later";
    case Reason::HardLinked:
    case Reason::NotRegular:
    case Reason::TooLarge:
    case Reason::NoSpace:
    case Reason::Unsupported:
    case Reason::Malformed:
    // Every reason is named here instead of a default case.
    case Reason::Other: break;
  }
  return "other";
}

Reason ReasonFromWord(std::string_view word) {
  // This list must match the reasons with their own words in ReasonWord, or a word could not be
  // read back.
  for (Reason r : {Reason::Exists, Reason::Permission, Reason::Missing, Reason::UnsafeName, Reason::TooLong,
                   Reason::Unconvertible, Reason::ChangedLater})
    if (ReasonWord(r) == word) return r;
  return Reason::Other;
}

}  // namespace corvanel::platform
