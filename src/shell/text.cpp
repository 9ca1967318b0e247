/*
 * Wraps the platform codec's GBK conversions for the widgets. Decoding falls back to the lossy
 * form, so it always returns text. Encoding stays strict, and GbkOf turns a failed encoding into
 * an empty string.
 */
#include "shell/text.h"

#include "platform/text_codec.h"

namespace corvanel::shell {

QString FromGbk(std::string_view gbk) {
  if (auto utf8 = platform::GbkToUtf8(gbk)) return QString::fromStdString(*utf8);
  return QString::fromStdString(platform::GbkToUtf8Lossy(gbk));
}

std::optional<std::string> ToGbk(const QString& text) {
  return platform::Utf8ToGbk(text.toStdString());
}

// Text that cannot be held as GBK gives an empty string, the same result as empty input.
std::string GbkOf(const QString& text) { return ToGbk(text).value_or(std::string()); }

}  // namespace corvanel::shell
