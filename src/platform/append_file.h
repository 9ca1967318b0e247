// A file that is written once from the start and then only appended to, for the program's
// own logs whose every record must reach the disk before what it describes happens.
#pragma once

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
  // at `nativePath` is removed as well, so it never outlives a failed start; `error` says why.
  static std::unique_ptr<AppendFile> Create(const std::string& nativePath, std::string_view head,
                                            std::string& error);
  // Opens an existing regular file for appending (never through a symbolic link).
  static std::unique_ptr<AppendFile> OpenExisting(const std::string& nativePath, std::string& error);

  // Hands the bytes to the kernel (all of them, or false with `error` set).
  bool Append(std::string_view data, std::string& error);
  // Makes what was appended durable.
  bool Sync(std::string& error);

 private:
  explicit AppendFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Removes a file; true when it is gone (or was never there).
bool RemoveNativeFile(const std::string& nativePath);

}  // namespace corvanel::platform
