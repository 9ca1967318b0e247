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
    case Reason::Other: break;
  }
  return "other";
}

}  // namespace corvanel::platform
