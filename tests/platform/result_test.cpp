// The failure words that reports give: the platform's own reasons, which now reach a run's
// results, must not add words to the command line's set.
#include "platform/result.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace corvanel::platform;

TEST(ReasonWord, ReasonsWithoutAWordOfTheirOwnReadOther) {
  struct Case {
    Reason reason;
    std::string_view word;
  };
  const Case cases[] = {
      {Reason::HardLinked, "other"}, {Reason::NotRegular, "other"}, {Reason::TooLarge, "other"},
      {Reason::NoSpace, "other"},    {Reason::Unsupported, "other"}, {Reason::Malformed, "other"},
      {Reason::Other, "other"},      {Reason::ChangedLater, "changed-later"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReasonWord(c.reason), c.word) << static_cast<int>(c.reason);
}

// A failure keeps its message beside its reason, and a result gives its value only when
// it has one.
TEST(Result, CarriesEitherTheValueOrTheFailure) {
  const Result<int> failed = Failure{Reason::Permission, "read-only"};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.reason(), Reason::Permission);
  EXPECT_EQ(failed.failure().message, "read-only");
  EXPECT_EQ(failed.value_or(7), 7);
  EXPECT_FALSE(failed.status().ok());
  EXPECT_THROW((void)failed.value(), std::bad_variant_access);
  const Result<int> got = 3;
  EXPECT_EQ(got.value_or(7), 3);
  EXPECT_TRUE(got.status().ok());
  EXPECT_THROW((void)got.failure(), std::bad_variant_access);
  EXPECT_THROW((void)Status().reason(), std::bad_optional_access);
}
