#include "platform/durable_write.h"

#include <windows.h>

#include <algorithm>

namespace corvanel::platform {

bool DurableWrite(SystemHandle file, DurableStep step, std::string_view data, const std::string& nativePath,
                  DurableWatch* watch, unsigned long& systemError) {
  if (step == DurableStep::Append) {
    for (std::size_t done = 0; done < data.size();) {
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
      DWORD n = 0;
      if (!::WriteFile(file, data.data() + done, chunk, &n, nullptr) || n == 0) {
        systemError = ::GetLastError();
        if (systemError == ERROR_SUCCESS) systemError = ERROR_DISK_FULL;
        return false;
      }
      done += n;
    }
  } else if (!::FlushFileBuffers(file)) {
    systemError = ::GetLastError();
    return false;
  }
  if (watch && !watch->Done(step, nativePath)) {
    systemError = ERROR_WRITE_FAULT;
    return false;
  }
  return true;
}

}  // namespace corvanel::platform
