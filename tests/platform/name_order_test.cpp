// The order in which folders list their entries: the NTFS listing order, applied on every
// file system.
#include "platform/file_system.h"
#include "platform/name_order.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvanel::platform;
using corvanel::test::G;
using corvanel::test::TempDir;
using corvanel::test::U;

TEST(NameOrder, FolderEntriesComeInUpperCasedUtf16Order) {
  TempDir dir;
  // Created out of order; the file system's own order is whatever it is.
  // Windows names ignore letter case: there "a.txt" and "α" would be "A.txt" and "Α" again.
#ifdef _WIN32
  const bool caseTwins = false;
#else
  const bool caseTwins = true;
#endif
  for (const char* name : {"旅行-011.jpg", "~.txt", "b.txt", "ｚ", "a.txt", "9", "_x.txt", "α", "Z.txt",
                           "旅行-010.jpg", "A.txt", "Α", "10"})
    if (caseTwins || (std::string(name) != "a.txt" && std::string(name) != "α")) dir.write(name);
  dir.mkdir("sub");
  std::vector<std::string> names;
  EXPECT_TRUE(EnumerateFolder(dir.gbkFolder(), [&](const FolderEntry& e) {
    names.push_back(U(e.name));
    return true;
  }));
  // Letters compare upper-cased, so "_" and "~" follow them; equal keys go by raw bytes
  // ("A" before "a", Greek capital before small); full-width letters come last.
  std::vector<std::string> expected = {"10", "9", "A.txt", "a.txt", "b.txt", "sub", "Z.txt", "_x.txt",
                                       "~.txt", "Α", "α", "旅行-010.jpg", "旅行-011.jpg", "ｚ"};
  if (!caseTwins) std::erase_if(expected, [](const std::string& n) { return n == "a.txt" || n == "α"; });
  EXPECT_EQ(names, expected);
}

TEST(NameOrder, ComparesSixteenBitUnitsNotCodePoints) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"abc", "ABD", -1},
      {"ABC", "abc", -1},       // equal keys: raw bytes
      {"abc", "abc", 0},
      {"😀", "ｚ", -1},          // surrogate D83D before FF3A, though U+1F600 > U+FF5A
      {"é", "Éa", -1},          // é upper-cases to É
      {"a\xFF", "a\xFE", 1},    // bytes that are not UTF-8 key as U+FFFD, then raw bytes
  };
  for (const Case& c : cases) {
    const int result = CompareNameOrder(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

