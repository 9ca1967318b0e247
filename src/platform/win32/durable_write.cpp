/*
 * Performs one durable step on a Windows handle: it appends all the data or flushes the file to
 * disk. An optional watch then accepts or refuses the finished step.
 */
#include "platform/durable_write.h"

#include "platform/win32/error_reason.h"

#include <windows.h>

#include <algorithm>

namespace corvanel::platform {
namespace {

Failure systemFailure(DWORD error) { return {win32::ReasonFromError(error), "系统错误 " + std::to_string(error)}; }

}  // namespace

Status DurableWrite(SystemHandle file, DurableStep step, std::string_view data, const std::string& nativePath,
                    DurableWatch* watch) {
  if (step == DurableStep::Append) {
    for (std::size_t done = 0; done < data.size();) {
      // WriteFile takes a DWORD count, so at most 1 GiB goes per call. A partial write continues
      // from where it stopped.
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
      DWORD n = 0;
      if (!::WriteFile(file, data.data() + done, chunk, &n, nullptr) || n == 0) {
        const DWORD error = ::GetLastError();
        // A write of zero bytes with no error code is taken as a full disk.
        return systemFailure(error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
      }
      done += n;
    }
  } else if (!::FlushFileBuffers(file)) {
    return systemFailure(::GetLastError());
  }
  // A watch that refuses turns the step into a write-fault failure, even though the data is
  // already written or flushed.
  if (watch && !watch->Done(step, nativePath)) return systemFailure(ERROR_WRITE_FAULT);
  return {};
}

}  // namespace corvanel::platform
