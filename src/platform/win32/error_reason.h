// Why a system call failed, from its GetLastError code, in the platform's reason codes.
#pragma once

#include "platform/result.h"

#include <windows.h>

namespace corvanel::platform::win32 {

inline Reason ReasonFromError(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
    case ERROR_DIR_NOT_EMPTY: return Reason::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Reason::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return Reason::Permission;
    case ERROR_FILENAME_EXCED_RANGE: return Reason::TooLong;
    case ERROR_NO_UNICODE_TRANSLATION: return Reason::Unconvertible;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return Reason::UnsafeName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Reason::NoSpace;
    default: return Reason::Other;
  }
}

// The reason of the calling thread's last failed system call.
inline Reason LastErrorReason() { return ReasonFromError(::GetLastError()); }

}  // namespace corvanel::platform::win32
