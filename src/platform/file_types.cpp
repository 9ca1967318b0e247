/*
 * Keeps each answer of LookUpFileType in a process-wide map guarded by a mutex. A miss runs the
 * lookup outside the lock, so other threads are not held up meanwhile.
 */
#include "platform/file_types.h"

#include <mutex>
#include <unordered_map>

namespace corvanel::platform {

std::string FileTypeDescription(std::string_view extension) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  std::string key(extension);
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  std::string description = LookUpFileType(extension);
  std::lock_guard lock(mutex);
  // When two threads miss on the same extension, both look it up and emplace keeps the first
  // entry.
  cache.emplace(std::move(key), description);
  return description;
}

}  // namespace corvanel::platform
