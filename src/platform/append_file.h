// A file that is written once from the start and then only appended to, for the program's
// own logs whose every record must reach the disk before what it describes happens.
#pragma once

#include "platform/durable_write.h"
#include "platform/result.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvanel::platform {

class AppendFile {
 public:
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Creates the file at `nativePath` anew with `head` as its content: under a fresh
  // temporary name in the same folder (created exclusively, never through a symbolic
  // link), made durable, then renamed over whatever held the name. On failure the old file
  // at `nativePath` is removed as well, so it never outlives a failed start. A failure's
  // message says what failed, for the user. Every write and sync of the file goes through
  // DurableWrite with `watch`.
  static Result<std::unique_ptr<AppendFile>> Create(const std::string& nativePath, std::string_view head,
                                                    DurableWatch* watch = nullptr);
  // Opens an existing regular file for appending (never through a symbolic link).
  static Result<std::unique_ptr<AppendFile>> OpenExisting(const std::string& nativePath,
                                                          DurableWatch* watch = nullptr);

  // Hands the bytes to the kernel (all of them, or a failure).
  Status Append(std::string_view data);
  // Makes what was appended durable.
  Status Sync();

 private:
  AppendFile(int fd, const std::string& nativePath, DurableWatch* watch)
      : fd_(fd), path_(nativePath), watch_(watch) {}
  int fd_ = -1;
  std::string path_;
  DurableWatch* watch_ = nullptr;
};

// Removes a file; succeeds when it is gone (or was never there).
Status RemoveNativeFile(const std::string& nativePath);

}  // namespace corvanel::platform
