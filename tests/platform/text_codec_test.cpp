#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace corvanel::platform;

TEST(TextCodec, RoundTripsGbkAndNamesOutsideGbk) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"abc.txt", "abc.txt"},
      {"中国", "\xD6\xD0\xB9\xFA"},
      {"ＡＢ", "\xA3\xC1\xA3\xC2"},
      // U+20000 is outside GBK: a GB18030 four-byte sequence.
      {"\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(TextCodec, RefusesWhatDoesNotConvertBothWaysExactly) {
  EXPECT_FALSE(Utf8ToGbk("bad\xFFname"));       // not UTF-8
  EXPECT_FALSE(Utf8ToGbk("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(GbkToUtf8("\x81"));              // lone lead byte
  EXPECT_FALSE(GbkToUtf8("\xFF\xFF"));          // no such character
  EXPECT_EQ(GbkToUtf8Lossy("a\xFF" "b"), "a\\xFFb");
  // The appending forms add to what is there, and the strict one leaves it as it was when
  // the text does not convert, even after a part that did.
  std::string out = "x/";
  EXPECT_TRUE(AppendGbkAsUtf8("a\xD6\xD0" "b", out));
  EXPECT_EQ(out, "x/a中b");
  EXPECT_FALSE(AppendGbkAsUtf8("ok\xD6\xD0\x81", out));
  EXPECT_EQ(out, "x/a中b");
  AppendGbkAsUtf8Lossy("\xD6\xD0\x81", out);
  EXPECT_EQ(out, "x/a中b中\\x81");
}

TEST(TextCodec, EveryTwoByteCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const auto utf8 = GbkToUtf8(pair);
      if (!utf8) continue;
      ++characters;
      ASSERT_EQ(Utf8ToGbk(*utf8), pair) << lead << " " << trail;
      // Inside a longer text the same holds.
      ASSERT_EQ(GbkToUtf8("a" + pair + "b"), "a" + *utf8 + "b");
    }
  }
  EXPECT_GT(characters, 21000);  // GBK holds 21886 characters
}
