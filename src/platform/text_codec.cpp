#include "platform/text_codec.h"

#include <unicode/ucnv.h>

#include <memory>

namespace corvanel::platform {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters carry state and are not shareable.
UConverter* gb18030() {
  thread_local ConverterPtr converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("GB18030", &status));
    if (U_FAILURE(status)) return ConverterPtr{};
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return c;
  }();
  return converter.get();
}

UConverter* utf8() {
  thread_local ConverterPtr converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status)) return ConverterPtr{};
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return c;
  }();
  return converter.get();
}

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::optional<std::string> convert(UConverter* to, UConverter* from, std::string_view in) {
  if (!to || !from) return std::nullopt;
  ucnv_reset(to);
  ucnv_reset(from);
  std::string out;
  out.resize(in.size() * 2 + 16);
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    char* target = out.data();
    const char* source = in.data();
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, in.data() + in.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      ucnv_reset(to);
      ucnv_reset(from);
      continue;
    }
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
  }
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  auto gbk = convert(gb18030(), utf8(), text);
  if (!gbk) return std::nullopt;
  auto back = convert(utf8(), gb18030(), *gbk);
  if (!back || *back != text) return std::nullopt;
  return gbk;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  if (isAscii(gbk)) return std::string(gbk);
  auto text = convert(utf8(), gb18030(), gbk);
  if (!text) return std::nullopt;
  auto back = convert(gb18030(), utf8(), *text);
  if (!back || *back != gbk) return std::nullopt;
  return text;
}

std::string Gbk(std::string_view utf8Literal) {
  auto gbk = Utf8ToGbk(utf8Literal);
  return gbk ? *gbk : std::string(utf8Literal);
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  if (auto text = GbkToUtf8(gbk)) return *text;
  // Convert character by character so that only the bad bytes are escaped.
  std::string out;
  std::size_t i = 0;
  static const char* hex = "0123456789ABCDEF";
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  while (i < gbk.size()) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t len = 2;
    if (i + 3 < gbk.size() && gbk[i + 1] >= '0' && gbk[i + 1] <= '9') len = 4;
    if (i + len > gbk.size()) len = gbk.size() - i;
    if (auto piece = GbkToUtf8(gbk.substr(i, len)); piece && len > 1) {
      out += *piece;
      i += len;
    } else {
      escape(c);  // the bad byte only; what follows may still be readable
      ++i;
    }
  }
  return out;
}

}  // namespace corvanel::platform
