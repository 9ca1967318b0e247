/*
 * Tests for reading the target path out of Windows shortcut files. Header and LinkInfo build
 * shortcut bytes field by field, low byte first, so each fixture case can cut or corrupt one field
 * and check that ParseShellLink rejects it instead of reading past the data. ShortcutTarget is
 * then tried on real files: symbolic links named .lnk, built shortcut files, and files that are
 * not shortcuts.
 */
#include "media/shell_link.h"
#include "platform/text_codec.h"

#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace corvanel {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::Zeros;

// Low byte first: 0x4C gives the bytes 4C 00 00 00.
std::string U32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>(v >> 24)};
}
std::string U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// 76 bytes in all, matching the 0x4C header size: 4 + 16 + 4 + 4 + 24 + 12 + 12.
std::string Header(std::uint32_t flags) {
  return Bytes({
      U32(0x4C),                                                          // HeaderSize
      "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s,  // LinkCLSID
      U32(flags),                                                         // LinkFlags
      U32(0x20),                                                          // FileAttributes
      Zeros(24),                                                          // three FILETIMEs
      U32(0), U32(0), U32(1),                                             // size, icon, show
      Zeros(2 + 2 + 4 + 4),                                               // hot key, reserved
  });
}

// A LinkInfo with VolumeIDAndLocalBasePath; `unicode` adds the two Unicode offsets.
std::string LinkInfo(const std::string& base, const std::string& suffix, const std::u16string* unicodeBase = nullptr) {
  // 0x1C is the size field plus six offsets, 28 bytes; the Unicode form adds two more 4-byte
  // offsets, 36.
  const std::uint32_t header = unicodeBase ? 0x24 : 0x1C;
  const std::string volume = Bytes({U32(0x10), U32(3), U32(0), U32(0x10)});  // VolumeID, empty label
  const std::uint32_t volumeAt = header;
  const std::uint32_t baseAt = volumeAt + static_cast<std::uint32_t>(volume.size());
  // The base path starts after the 16-byte volume record and the suffix after the base and its
  // terminator: for "C:\\Windows" (10 bytes), volume at 28, base at 44, suffix at 55.
  const std::uint32_t suffixAt = baseAt + static_cast<std::uint32_t>(base.size() + 1);
  std::string tail = Bytes({volume, base, "\0"s, suffix, "\0"s});
  // The second field 1 flags the volume record and local base path; the zero between the base and
  // suffix offsets leaves no network part.
  std::string offsets = Bytes({U32(header), U32(1), U32(volumeAt), U32(baseAt), U32(0), U32(suffixAt)});
  if (unicodeBase) {
    // The Unicode base follows the ANSI strings as 16-bit units with a zero terminator; its suffix
    // offset is left 0.
    const std::uint32_t wideAt = header + static_cast<std::uint32_t>(tail.size());
    for (char16_t c : *unicodeBase) tail += U16(c);
    tail += U16(0);
    offsets += U32(wideAt) + U32(0);
  }
  // The leading size counts itself, so the whole LinkInfo is 4 bytes plus the offsets plus the
  // strings.
  return U32(static_cast<std::uint32_t>(4 + offsets.size() + tail.size())) + offsets + tail;
}

constexpr std::uint32_t kIdList = 0x1, kInfo = 0x2, kUnicode = 0x80;

TEST(ShellLinkParse, Fixtures) {
  const std::u16string wide = u"C:\\音乐\\歌.mp3";
  // ID list of size 6: one 4-byte item ("\x04\x00ab") then a 2-byte zero terminator.
  const std::string idList = U16(6) + "\x04\x00"s + "ab\x00\x00"s;
  const std::string good = Header(kIdList | kInfo) + idList + LinkInfo("C:\\Windows", "\\notepad.exe");
  // The ANSI base is "C:\\?"; the parse must keep it as ansi and report the wide path separately.
  const std::string unicode = Header(kInfo | kUnicode) + LinkInfo("C:\\?", "", &wide);
  const struct {
    const char* name;
    std::string data;
    std::optional<std::string> ansi;
    std::u16string unicode;
  } cases[] = {
      {"local path after an ID list", good, "C:\\Windows\\notepad.exe"s, {}},
      {"GBK local path", Header(kInfo) + LinkInfo("D:\\\xd2\xf4\xc0\xd6", ""), "D:\\\xd2\xf4\xc0\xd6"s, {}},
      {"Unicode path wins", unicode, "C:\\?"s, wide},
      {"no LinkInfo", Header(kIdList) + idList, std::nullopt, {}},
      {"not a link", "MZ" + good.substr(2), std::nullopt, {}},
      {"header cut", good.substr(0, 40), std::nullopt, {}},
      {"ID list past the end", Header(kIdList | kInfo) + U16(500) + "ab"s, std::nullopt, {}},
      {"LinkInfo cut", good.substr(0, good.size() - 5), std::nullopt, {}},
      {"LinkInfo size past the end", Header(kInfo) + U32(4000) + LinkInfo("C:\\x", "").substr(4), std::nullopt, {}},
      {"path offset past the LinkInfo",
       Header(kInfo) + Bytes({U32(0x1C), U32(0x1C), U32(1), U32(0x1C), U32(0x900), U32(0), U32(0x1B)}), std::nullopt,
       {}},
      {"unterminated path", Header(kInfo) + Bytes({U32(0x1E), U32(0x1C), U32(1), U32(0x1C), U32(0x1C), U32(0), U32(0x1C), "ab"}),
       std::nullopt, {}},
  };
  // Each case either parses with ansi set or is rejected: a header size spoiled in its first two
  // bytes, a 40-byte header, an ID list claiming 500 bytes, a LinkInfo 5 bytes short or claiming
  // 4000, a base offset of 0x900 in a 0x1C-byte LinkInfo, and a base "ab" at 0x1C of a 0x1E-byte
  // LinkInfo with no terminator inside it.
  for (const auto& c : cases) {
    const auto link = ParseShellLink(c.data);
    ASSERT_EQ(link.has_value(), c.ansi.has_value()) << c.name;
    if (!link) continue;
    EXPECT_EQ(link->ansi, *c.ansi) << c.name;
    EXPECT_EQ(link->hasUnicode, !c.unicode.empty()) << c.name;
    EXPECT_EQ(link->unicode, c.unicode) << c.name;
  }
}

TEST(ShortcutTarget, SymbolicLinksAndLinkFiles) {
  if (test::RunningUnderWine()) GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made by Wine";
  test::TempDir dir;
  const std::string folder = dir.gbkFolder();
  dir.write("target.txt", "x");
  std::filesystem::create_symlink(dir.path() + "/target.txt", dir.path() + "/快捷.lnk");
  std::filesystem::create_symlink("relative/gone", dir.path() + "/dangling.lnk");
  const std::u16string wide = u"C:\\音乐\\歌.mp3";
  dir.write("win.lnk", Header(kInfo | kUnicode) + LinkInfo("C:\\?", "", &wide));
  dir.write("ansi.lnk", Header(kInfo) + LinkInfo("C:\\Windows", "\\notepad.exe"));
  dir.write("plain.lnk", "not a link");

  EXPECT_EQ(ShortcutTarget(folder + platform::Gbk("快捷.lnk")), platform::Utf8ToGbk(dir.path() + "/target.txt"));
  EXPECT_EQ(ShortcutTarget("  " + folder + platform::Gbk("快捷") + " "), platform::Utf8ToGbk(dir.path() + "/target.txt"))
      << "trimmed and given the .lnk extension";
  // A dangling symbolic link still gives its stored target text, unresolved.
  EXPECT_EQ(ShortcutTarget(folder + "dangling.lnk"), "relative/gone");
  // The Unicode path wins over the "C:\\?" ANSI base and comes back as GBK.
  EXPECT_EQ(ShortcutTarget(folder + "win.lnk"), platform::Gbk("C:\\音乐\\歌.mp3"));
  EXPECT_EQ(ShortcutTarget(folder + "ansi.lnk"), "C:\\Windows\\notepad.exe");
  // A file that fails to parse, a missing file and a name without .lnk all give an empty string.
  EXPECT_EQ(ShortcutTarget(folder + "plain.lnk"), "");
  EXPECT_EQ(ShortcutTarget(folder + "missing.lnk"), "");
  EXPECT_EQ(ShortcutTarget(folder + "target.txt"), "");
}

}  // namespace
}  // namespace corvanel
