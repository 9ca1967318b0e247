// The settings file: a profile (INI) file of named sections holding key=value lines, all
// GBK bytes. Every read opens the file anew and every write rewrites it at once, as the
// system's profile functions do, so no state is held between calls.
//
// Section and key names compare without regard to ASCII letter case; blanks around names
// and values are ignored; lines starting with ";" are comments. A missing file, section
// or key gives the caller's default.
#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>

namespace corvanel::platform {

class SettingsFile {
 public:
  // `nativePath`: the file in the system's path form. Its folder is created on first write.
  explicit SettingsFile(std::string nativePath);


  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Fails when the file could not be written; the file is then unchanged.
  Status WriteString(std::string_view section, std::string_view key, std::string_view value) const;

  // Switches are stored as the GBK texts "真" and "假".
  static const std::string& TrueText();
  static const std::string& FalseText();
  static const std::string& BoolText(bool value) { return value ? TrueText() : FalseText(); }

 private:
  std::string path_;
};

}  // namespace corvanel::platform
