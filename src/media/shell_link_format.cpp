// The byte layout of a Shell Link (.lnk) file. Every field is little-endian.
#include "media/shell_link.h"

#include <array>
#include <cstdint>

namespace corvanel {
namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<unsigned char, 16> kLinkClsid{0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// The flags follow the 4-byte header size and the 16-byte identifier at offset 4, so they start at
// 4 + 16 = 20.
constexpr std::size_t kFlagsOffset = 20;

constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
// Takes precedence over kHasLinkInfo: when it is set, no LinkInfo is read.
constexpr std::uint32_t kForceNoLinkInfo = 0x100;

// LinkInfo fields, offsets from the start of the structure.
constexpr std::size_t kInfoHeaderSize = 4;
constexpr std::size_t kInfoFlags = 8;
constexpr std::size_t kLocalBasePathOffset = 16;
constexpr std::size_t kCommonPathSuffixOffset = 24;
constexpr std::size_t kLocalBasePathOffsetUnicode = 28;
constexpr std::size_t kCommonPathSuffixOffsetUnicode = 32;
// A LinkInfo header this short lacks the Unicode offset fields; a header of kUnicodeInfoHeader or
// longer has them at offsets 28 and 32.
constexpr std::uint32_t kMinInfoHeader = 0x1C;
constexpr std::uint32_t kUnicodeInfoHeader = 0x24;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;

std::optional<std::uint32_t> u32(std::string_view d, std::size_t at) {
  // Tests at > size before subtracting, so size - at cannot wrap for an offset past the end.
  if (at > d.size() || d.size() - at < 4) return std::nullopt;
  std::uint32_t v = 0;
  // Builds the little-endian value from the highest byte down, so bytes 4C 00 00 00 give 0x4C.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<std::uint16_t> u16(std::string_view d, std::size_t at) {
  if (at > d.size() || d.size() - at < 2) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8));
}

// A zero-terminated byte string starting at `at`; no value when it runs off the end.
std::optional<std::string> cString(std::string_view d, std::size_t at) {
  if (at >= d.size()) return std::nullopt;
  // The terminator must lie inside `d`, which the caller has narrowed to the LinkInfo, so a string
  // cannot run into the bytes after it.
  const std::size_t end = d.find('\0', at);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(d.substr(at, end - at));
}

std::optional<std::u16string> wString(std::string_view d, std::size_t at) {
  std::u16string out;
  // Reads two-byte units until a zero unit. A missing or half unit at the end gives no value.
  for (std::size_t i = at;; i += 2) {
    auto unit = u16(d, i);
    if (!unit) return std::nullopt;
    if (*unit == 0) return out;
    out.push_back(static_cast<char16_t>(*unit));
  }
}

}  // namespace

std::optional<ShellLinkTarget> ParseShellLink(std::string_view data) {
  // u32 runs first and checks its own bounds. The length check then makes the identifier bytes
  // 4–19 and the flags at 20 readable, so the flags dereference below cannot fail.
  if (u32(data, 0) != kHeaderSize || data.size() < kHeaderSize) return std::nullopt;
  for (std::size_t i = 0; i < kLinkClsid.size(); ++i)
    if (static_cast<unsigned char>(data[4 + i]) != kLinkClsid[i]) return std::nullopt;
  const std::uint32_t flags = *u32(data, kFlagsOffset);
  std::size_t at = kHeaderSize;
  if (flags & kHasLinkTargetIdList) {
    auto size = u16(data, at);
    // Here at is at most the size and u16 succeeded, so size - at - 2 does not wrap. The ID list
    // is skipped by its own size and never parsed.
    if (!size || data.size() - at - 2 < *size) return std::nullopt;
    at += 2 + *size;
  }
  if (!(flags & kHasLinkInfo) || (flags & kForceNoLinkInfo)) return std::nullopt;

  auto infoSize = u32(data, at);
  // Bounding the size by the bytes left keeps the info view inside `data`. Every LinkInfo offset
  // is then relative to the start of the info and checked against it.
  if (!infoSize || *infoSize > data.size() - at) return std::nullopt;
  const std::string_view info = data.substr(at, *infoSize);
  auto headerSize = u32(info, kInfoHeaderSize);
  auto infoFlags = u32(info, kInfoFlags);
  if (!headerSize || !infoFlags || *headerSize < kMinInfoHeader || *headerSize > info.size()) return std::nullopt;
  // Without the local base path flag there is no path to report.
  if (!(*infoFlags & kVolumeIdAndLocalBasePath)) return std::nullopt;

  ShellLinkTarget target;
  if (*headerSize >= kUnicodeInfoHeader) {
    auto baseAt = u32(info, kLocalBasePathOffsetUnicode);
    auto suffixAt = u32(info, kCommonPathSuffixOffsetUnicode);
    // A zero offset means there is no Unicode path. The base must parse, but the suffix is
    // optional.
    if (baseAt && *baseAt != 0) {
      auto base = wString(info, *baseAt);
      if (!base) return std::nullopt;
      std::u16string suffix;
      if (suffixAt && *suffixAt != 0) {
        auto s = wString(info, *suffixAt);
        if (!s) return std::nullopt;
        suffix = *s;
      }
      target.unicode = *base + suffix;
      target.hasUnicode = true;
    }
  }
  auto baseAt = u32(info, kLocalBasePathOffset);
  auto suffixAt = u32(info, kCommonPathSuffixOffset);
  // Both ANSI offsets must be readable, even when a Unicode path was found.
  if (!baseAt || !suffixAt) return std::nullopt;
  auto base = cString(info, *baseAt);
  // A bad ANSI path is fatal only when there is no Unicode path; otherwise the target is returned
  // with an empty ansi field.
  if (!base) return target.hasUnicode ? std::optional(target) : std::nullopt;
  // A zero suffix offset means no suffix, and the suffix is treated as empty.
  auto suffix = *suffixAt != 0 ? cString(info, *suffixAt) : std::optional<std::string>(std::string());
  if (!suffix) return target.hasUnicode ? std::optional(target) : std::nullopt;
  target.ansi = *base + *suffix;
  return target;
}

}  // namespace corvanel
