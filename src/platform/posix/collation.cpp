// The zh collation of ICU at secondary strength: letter case (a tertiary difference) is
// ignored, accents and Chinese characters are not.
#include "platform/collation.h"

#include "platform/text_codec.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace corvanel::platform {
namespace {

std::unique_ptr<icu::Collator> makePrototype() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("zh"), status));
  if (U_FAILURE(status) || !c) {
    status = U_ZERO_ERROR;
    c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (c) c->setStrength(icu::Collator::SECONDARY);
  return c;
}

// One collator per thread: sorting runs on workers as well as on the window thread.
icu::Collator* collator() {
  static const std::unique_ptr<icu::Collator> prototype = makePrototype();
  thread_local std::unique_ptr<icu::Collator> local(prototype ? prototype->clone() : nullptr);
  return local.get();
}

icu::UnicodeString unicodeOf(std::string_view gbk) {
  std::string utf8;
  if (auto converted = GbkToUtf8(gbk)) utf8 = std::move(*converted);
  else utf8 = GbkToUtf8Lossy(gbk);
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  icu::Collator* c = collator();
  if (!c) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = c->compare(unicodeOf(a), unicodeOf(b), status);
  if (U_FAILURE(status)) return a.compare(b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string CollationKey(std::string_view gbk) {
  icu::Collator* c = collator();
  if (!c) return std::string(gbk);
  const icu::UnicodeString text = unicodeOf(gbk);
  std::string key(64, '\0');
  int32_t length = c->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(length));
    length = c->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), length);
  }
  // The key ends with a zero byte, which adds nothing to the order.
  key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return key;
}

}  // namespace corvanel::platform
