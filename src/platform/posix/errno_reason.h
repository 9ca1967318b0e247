// Why a system call failed, from its errno, in the platform's reason codes.
#pragma once

#include "platform/result.h"

#include <cerrno>

namespace corvanel::platform {

inline Reason ReasonFromErrno(int error) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY: return Reason::Exists;
    case ENOENT: return Reason::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return Reason::Permission;
    case ENAMETOOLONG: return Reason::TooLong;
    case EILSEQ: return Reason::Unconvertible;
    case EINVAL: return Reason::UnsafeName;
    default: return Reason::Other;
  }
}

}  // namespace corvanel::platform
