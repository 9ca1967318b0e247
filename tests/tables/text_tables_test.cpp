// The compiled-in text tables against the ICU of this machine: a change of ICU shows up
// here. Regenerate with `cmake --build build --target text_tables` when it is meant.
#include "platform/text_codec.h"
#include "platform/text_services.h"

#include "icu_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvanel {
namespace {

namespace ref = icu_reference;

// Converts through ICU, so the expected UTF-8 does not depend on the codec under test.
std::string utf8Of(UChar32 c) {
  std::string out;
  icu::UnicodeString(c).toUTF8String(out);
  return out;
}

// ICU's decoding as UTF-8, directly comparable with platform::GbkToUtf8. It is nullopt whenever
// Decode finds no single code point that encodes back to the same bytes.
std::optional<std::string> icuGbkToUtf8(ref::Gb18030& codec, const std::string& bytes) {
  const auto c = codec.Decode(bytes);
  if (!c) return std::nullopt;
  return utf8Of(*c);
}

// Two uppercase hex digits per byte; for example, the bytes 0x81 0x40 give "8140".
std::string hexOf(const std::string& bytes) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

TEST(TextTables, DecodeEverySingleTwoAndFourByteCodeAsIcuDoes) {
  ref::Gb18030 codec;
  int mismatches = 0;
  const auto check = [&](const std::string& bytes) {
    const auto expected = icuGbkToUtf8(codec, bytes);
    const auto actual = platform::GbkToUtf8(bytes);
    // Every mismatch is counted, but only the first 10 are reported, so a broad divergence stays
    // readable and the final check still fails.
    if (actual != expected && ++mismatches <= 10)
      ADD_FAILURE() << hexOf(bytes) << ": tables " << (actual ? *actual : "(none)") << ", ICU "
                    << (expected ? *expected : "(none)");
  };
  // Invalid sequences are checked as well: when ICU gives nullopt, the tables must also give
  // nullopt.
  for (int b = 0x80; b <= 0xFF; ++b) check(std::string(1, static_cast<char>(b)));
  // Every lead from 0x81 to 0xFF with every possible trail, 32,512 pairs in all.
  for (int lead = 0x81; lead <= 0xFF; ++lead)
    for (int trail = 0x00; trail <= 0xFF; ++trail) check({static_cast<char>(lead), static_cast<char>(trail)});
  // The four-byte codes of the BMP (81 30 81 30 .. 84 39 FE 39) and the start of the planes.
  for (int b1 : {0x81, 0x82, 0x83, 0x84, 0x85, 0x8F, 0x90, 0xE3, 0xE4, 0xFE})
    for (int b2 = 0x30; b2 <= 0x39; ++b2)
      for (int b3 = 0x81; b3 <= 0xFE; ++b3)
        for (int b4 = 0x30; b4 <= 0x39; ++b4)
          check({static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3), static_cast<char>(b4)});
  EXPECT_EQ(mismatches, 0);
}

TEST(TextTables, EncodeEveryBmpCodePointAndSampledPlanesAsIcuDoes) {
  ref::Gb18030 codec;
  int mismatches = 0;
  const auto check = [&](UChar32 c) {
    const auto expected = codec.Encode(c);
    const auto actual = platform::Utf8ToGbk(utf8Of(c));
    if (actual != expected && ++mismatches <= 10)
      ADD_FAILURE() << "U+" << std::hex << c << ": tables " << (actual ? hexOf(*actual) : "(none)")
                    << ", ICU " << (expected ? hexOf(*expected) : "(none)");
  };
  // Surrogate code points are skipped, since a lone surrogate is not a character to encode. Every
  // other BMP code point is checked.
  for (UChar32 c = 0; c <= 0xFFFF; ++c)
    if (!U_IS_SURROGATE(c)) check(c);
  // A step of 97 samples about 10,800 supplementary code points starting at 0x10000. The step
  // passes over 0x10FFFF and 0x20000, so the next two lines add them.
  for (UChar32 c = 0x10000; c <= 0x10FFFF; c += 97) check(c);
  check(0x10FFFF);
  check(0x20000);
  EXPECT_EQ(mismatches, 0);
}

TEST(TextTables, SimplifiedTraditionalAndPinyinOfEveryGbkCharacterAsIcu) {
  ref::Gb18030 codec;
  const auto toSimplified = ref::MakeTransliterator("Hant-Hans");
  const auto toTraditional = ref::MakeTransliterator("Hans-Hant");
  const auto hanLatin = ref::MakeTransliterator("Han-Latin");
  const auto latinAscii = ref::MakeTransliterator("Latin-ASCII");
  ASSERT_TRUE(toSimplified && toTraditional && hanLatin && latinAscii);
  // The counterpart stays when it is not a two-byte GBK character.
  const auto counterpart = [&](icu::Transliterator& t, UChar32 c, const std::string& bytes) {
    const auto other = ref::Counterpart(t, c);
    if (!other) return bytes;
    const auto encoded = codec.Encode(*other);
    // A counterpart that ICU encodes in four bytes counts as none, so the original two bytes are
    // expected back.
    return encoded && encoded->size() == 2 ? *encoded : bytes;
  };
  int mismatches = 0, characters = 0, readings = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const auto c = codec.Decode(bytes);
      // Pairs ICU does not decode, and pairs it maps to ASCII, are skipped, so characters counts
      // only two-byte codes that carry a non-ASCII character.
      if (!c || *c < 0x80) continue;
      ++characters;
      const std::string reading = ref::Reading(*hanLatin, *latinAscii, *c);
      // An empty reading still has to match: PinyinOf must return empty for such a character.
      readings += !reading.empty();
      const std::string simplified = counterpart(*toSimplified, *c, bytes);
      const std::string traditional = counterpart(*toTraditional, *c, bytes);
      // All three services are compared for each code, and a code counts once however many of them
      // differ.
      if ((platform::ToSimplified(bytes) != simplified || platform::ToTraditional(bytes) != traditional ||
           platform::PinyinOf(bytes) != reading) &&
          ++mismatches <= 10)
        ADD_FAILURE() << hexOf(bytes) << ": simplified " << hexOf(platform::ToSimplified(bytes)) << "/"
                      << hexOf(simplified) << ", traditional " << hexOf(platform::ToTraditional(bytes))
                      << "/" << hexOf(traditional) << ", pinyin " << platform::PinyinOf(bytes) << "/"
                      << reading;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(characters, 21000);  // the comparison really ran over GBK
  // Most characters must have a reading, so that the pinyin comparison did not run mostly over
  // empty strings.
  EXPECT_GT(readings, 20000);
}

}  // namespace
}  // namespace corvanel
