#include "platform/text_codec.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

// The two-byte characters in both directions, built once from the converter itself, so
// that the common case (ASCII and two-byte characters) needs no converter call. Anything
// else (four-byte sequences, bad bytes) goes through the converter.
struct Tables {
  static constexpr int kTrails = 0xFF - 0x40;  // trail bytes 0x40..0xFE
  // UTF-8 of lead/trail pair (lead 0x81..0xFE); length 0 when the pair is no character.
  std::array<std::array<char, 3>, 126 * kTrails> utf8{};
  std::array<std::uint8_t, 126 * kTrails> length{};
  // Two-byte GBK code (lead << 8 | trail) of each BMP code point; 0 when none.
  std::vector<std::uint16_t> fromUnicode = std::vector<std::uint16_t>(0x10000, 0);

  Tables() {
    UConverter* conv = gb18030();
    if (!conv) return;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int32_t n = ucnv_toUChars(conv, out, 4, pair, 2, &status);
        if (U_FAILURE(status) || n != 1 || U16_IS_SURROGATE(out[0]) || out[0] < 0x80) continue;
        const UChar c = out[0];
        // The character must convert back to the same pair.
        char back[8];
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int32_t m = ucnv_fromUChars(conv, back, sizeof back, out, 1, &status);
        if (U_FAILURE(status) || m != 2 || back[0] != pair[0] || back[1] != pair[1]) continue;
        const std::size_t index = static_cast<std::size_t>((lead - 0x81) * kTrails + (trail - 0x40));
        auto& u = utf8[index];
        if (c < 0x800) {
          u[0] = static_cast<char>(0xC0 | (c >> 6));
          u[1] = static_cast<char>(0x80 | (c & 0x3F));
          length[index] = 2;
        } else {
          u[0] = static_cast<char>(0xE0 | (c >> 12));
          u[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          u[2] = static_cast<char>(0x80 | (c & 0x3F));
          length[index] = 3;
        }
        fromUnicode[c] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
    }
    ucnv_reset(conv);
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// GBK -> UTF-8 through the table; false when the text needs the converter.
bool tableGbkToUtf8(std::string_view in, std::string& out) {
  const Tables& t = tables();
  out.clear();
  out.reserve(in.size() + in.size() / 2);
  for (std::size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      std::size_t end = i + 1;
      while (end < in.size() && static_cast<unsigned char>(in[end]) < 0x80) ++end;
      out.append(in.data() + i, end - i);
      i = end;
      continue;
    }
    if (b == 0x80 || b == 0xFF || i + 1 >= in.size()) return false;
    const auto trail = static_cast<unsigned char>(in[i + 1]);
    if (trail < 0x40 || trail > 0xFE) return false;
    const std::size_t index = static_cast<std::size_t>((b - 0x81) * Tables::kTrails + (trail - 0x40));
    const int len = t.length[index];
    if (len == 0) return false;
    out.append(t.utf8[index].data(), static_cast<std::size_t>(len));
    i += 2;
  }
  return true;
}

// UTF-8 -> GBK through the table; false when the text needs the converter.
bool tableUtf8ToGbk(std::string_view in, std::string& out) {
  const Tables& t = tables();
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::uint32_t c;
    if ((b & 0xE0) == 0xC0 && i + 1 < in.size()) {
      const auto b1 = static_cast<unsigned char>(in[i + 1]);
      if ((b1 & 0xC0) != 0x80) return false;
      c = (b & 0x1Fu) << 6 | (b1 & 0x3Fu);
      if (c < 0x80) return false;
      i += 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < in.size()) {
      const auto b1 = static_cast<unsigned char>(in[i + 1]);
      const auto b2 = static_cast<unsigned char>(in[i + 2]);
      if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
      c = (b & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu);
      if (c < 0x800) return false;
      i += 3;
    } else {
      return false;
    }
    const std::uint16_t code = t.fromUnicode[c];
    if (code == 0) return false;
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return true;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  if (std::string out; tableUtf8ToGbk(text, out)) return out;
  auto gbk = convert(gb18030(), utf8(), text);
  if (!gbk) return std::nullopt;
  auto back = convert(utf8(), gb18030(), *gbk);
  if (!back || *back != text) return std::nullopt;
  return gbk;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  if (isAscii(gbk)) return std::string(gbk);
  if (std::string out; tableGbkToUtf8(gbk, out)) return out;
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
