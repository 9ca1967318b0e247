#include "engine/names.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanel {
namespace {

TEST(UnsafeName, RefusesNamesThatLeaveTheFolderOrShowNothing) {
  const std::string unsafe[] = {"", ".", "..", "a/b", "/", std::string("a\0b", 3), " ", "   ", "\t",
                                " \t ", "\xA1\xA1", " \xA1\xA1 "};
  for (const std::string& name : unsafe) EXPECT_TRUE(IsUnsafeName(name)) << '"' << name << '"';
}

TEST(UnsafeName, AcceptsOrdinaryNamesWithBlanksInside) {
  // "\xA1" alone is the first byte of a GBK character, not a blank.
  const std::string safe[] = {"a", " a", "a ", "...", ".a", "报告 1.txt", "\xA1\xA2", " \xA1", "a\xA1\xA1"};
  for (const std::string& name : safe) EXPECT_FALSE(IsUnsafeName(name)) << '"' << name << '"';
}

}  // namespace
}  // namespace corvanel
