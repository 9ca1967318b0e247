#include "platform/durable_write.h"

#include <unistd.h>

#include <cerrno>

namespace corvanel::platform {

bool DurableWrite(SystemHandle file, DurableStep step, std::string_view data, const std::string& nativePath,
                  DurableWatch* watch, unsigned long& systemError) {
  if (step == DurableStep::Append) {
    for (std::size_t done = 0; done < data.size();) {
      const ssize_t n = ::write(file, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        systemError = static_cast<unsigned long>(n < 0 ? errno : ENOSPC);
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
  } else if (::fsync(file) != 0) {
    systemError = static_cast<unsigned long>(errno);
    return false;
  }
  if (watch && !watch->Done(step, nativePath)) {
    systemError = EIO;
    return false;
  }
  return true;
}

}  // namespace corvanel::platform
