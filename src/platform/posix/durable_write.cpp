/*
 * Implements DurableWrite with POSIX calls: Append repeats write until every byte is taken, and
 * Sync is fsync. The watch hears of a step only after the system has done it.
 */
#include "platform/durable_write.h"

#include "platform/posix/errno_reason.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvanel::platform {
namespace {

Failure systemFailure(int error) { return {ReasonFromErrno(error), std::strerror(error)}; }

}  // namespace

Status DurableWrite(SystemHandle file, DurableStep step, std::string_view data, const std::string& nativePath,
                    DurableWatch* watch) {
  if (step == DurableStep::Append) {
    for (std::size_t done = 0; done < data.size();) {
      const ssize_t n = ::write(file, data.data() + done, data.size() - done);
      // A call interrupted by a signal is retried.
      if (n < 0 && errno == EINTR) continue;
      // A write that takes no bytes is reported as a full disk, so the loop cannot spin.
      if (n <= 0) return systemFailure(n < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(n);
    }
  } else if (::fsync(file) != 0) {
    return systemFailure(errno);
  }
  // A watch that refuses the step makes it fail as an I/O error.
  if (watch && !watch->Done(step, nativePath)) return systemFailure(EIO);
  return {};
}

}  // namespace corvanel::platform
