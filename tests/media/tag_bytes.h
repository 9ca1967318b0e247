// Helpers that spell tag fixtures out field by field.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace corvanel::test {

inline std::string Bytes(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out += p;
  return out;
}

inline std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

// `text` followed by zero bytes up to `width`.
inline std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, '\0');
  return out;
}

// Stand-in audio: bytes that hold no tag marker.
inline std::string Audio(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(0x80 + (i * 7) % 61);
  return out;
}

}  // namespace corvanel::test
