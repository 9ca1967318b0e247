// The one door through which the program writes what must be on disk before it acts: the
// journal's records, appended and synced before the changes they describe, and the new
// copy of a rewritten file, flushed before it takes the file's place.
//
// Whoever opens such a file may give a watch. It is told of each step once the system has
// done it and may fail the step, as a failed system call would. The shipped program gives
// none; tests give one to see that every change comes after the durable record of it, or
// to make a write fail.
#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>

namespace corvanel::platform {

#ifdef _WIN32
using SystemHandle = void*;  // HANDLE
#else
using SystemHandle = int;  // file descriptor
#endif

enum class DurableStep {
  Append,  // bytes handed to the system at the end of the file
  Sync,    // everything written so far made durable
};

class DurableWatch {
 public:
  virtual ~DurableWatch() = default;
  // After `step` on the file at `nativePath`; false fails the step.
  virtual bool Done(DurableStep step, const std::string& nativePath) = 0;
};

// Appends all of `data` at the file's current position (Append; `data` is ignored for
// Sync), or makes what was written durable (Sync), then tells `watch` (may be null). A
// failure's message is the system's description of the error.
Status DurableWrite(SystemHandle file, DurableStep step, std::string_view data, const std::string& nativePath,
                    DurableWatch* watch);

}  // namespace corvanel::platform
