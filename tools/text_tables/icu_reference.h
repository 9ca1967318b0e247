// The text services computed directly with ICU: what the generated tables must hold. Used by
// the generator that writes them and by the test that compares them with the ICU at hand.
#pragma once

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <memory>
#include <optional>
#include <string>

namespace corvanel::icu_reference {

class Gb18030 {
 public:
  Gb18030() {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open("GB18030", &status);
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  ~Gb18030() { ucnv_close(converter_); }
  Gb18030(const Gb18030&) = delete;
  Gb18030& operator=(const Gb18030&) = delete;

  // The code point of one whole GB18030 byte sequence, when it converts to exactly one code
  // point and that code point converts back to the same bytes.
  std::optional<UChar32> Decode(const std::string& bytes) {
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_);
    const int32_t n = ucnv_toUChars(converter_, out, 8, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) || n < 1) return std::nullopt;
    UChar32 c;
    int32_t i = 0;
    U16_NEXT(out, i, n, c);
    if (i != n || U_IS_SURROGATE(c)) return std::nullopt;
    auto back = Encode(c);
    if (!back || *back != bytes) return std::nullopt;
    return c;
  }

  // The bytes of one code point, when they convert back to the same code point.
  std::optional<std::string> Encode(UChar32 c) {
    UChar in[2];
    int32_t length = 0;
    UBool error = false;
    U16_APPEND(in, length, 2, c, error);
    if (error) return std::nullopt;
    char out[16];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_);
    const int32_t n = ucnv_fromUChars(converter_, out, sizeof out, in, length, &status);
    if (U_FAILURE(status) || n < 1) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(n));
  }

 private:
  UConverter* converter_ = nullptr;
};

inline std::unique_ptr<icu::Transliterator> MakeTransliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(
      icu::Transliterator::createInstance(icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) t.reset();
  return t;
}

// The counterpart of one character under "Hans-Hant" or "Hant-Hans": set only when the
// result is exactly one code point.
inline std::optional<UChar32> Counterpart(icu::Transliterator& transform, UChar32 c) {
  icu::UnicodeString text(c);
  transform.transliterate(text);
  if (text.countChar32() != 1) return std::nullopt;
  return text.char32At(0);
}

// The reading of one Han character as lower-case ASCII letters: "Han-Latin", ü written as
// v (so that nü and nu stay apart), then "Latin-ASCII" to drop the tone marks. Empty for a
// character that is not Han or has no reading.
inline std::string Reading(icu::Transliterator& hanLatin, icu::Transliterator& latinAscii, UChar32 c) {
  UErrorCode scriptStatus = U_ZERO_ERROR;
  if (uscript_getScript(c, &scriptStatus) != USCRIPT_HAN || U_FAILURE(scriptStatus)) return {};
  icu::UnicodeString latin(c);
  hanLatin.transliterate(latin);
  icu::UnicodeString text;
  for (int32_t i = 0; i < latin.length();) {
    const UChar32 l = latin.char32At(i);
    i += U16_LENGTH(l);
    switch (l) {
      case u'ü': case u'ǖ': case u'ǘ': case u'ǚ': case u'ǜ':
      case u'Ü': case u'Ǖ': case u'Ǘ': case u'Ǚ': case u'Ǜ':
        text.append(static_cast<UChar32>(u'v'));
        break;
      case 0x0308:  // a combining diaeresis after u
        if (text.length() > 0 && (text.charAt(text.length() - 1) == u'u' ||
                                  text.charAt(text.length() - 1) == u'U'))
          text.setCharAt(text.length() - 1, u'v');
        break;
      default:
        text.append(l);
    }
  }
  latinAscii.transliterate(text);
  std::string out;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t l = text.charAt(i);
    if (l >= u'a' && l <= u'z') out += static_cast<char>(l);
    else if (l >= u'A' && l <= u'Z') out += static_cast<char>(l - u'A' + u'a');
  }
  return out;
}

}  // namespace corvanel::icu_reference
