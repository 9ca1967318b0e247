/*
 * Cuts GBK text to a byte limit on a character boundary and turns CRLF breaks into plain newlines.
 */
#include "shell/notify/notify_text.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"

namespace corvanel::shell {

std::string CutGbk(std::string_view gbk, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < gbk.size()) {
    const std::size_t next = end + GbkCharLength(gbk, end);
    // A character that would cross the limit is dropped whole: two 2-byte characters with maxBytes
    // 3 keep only 2 bytes.
    if (next > maxBytes) break;
    end = next;
  }
  return std::string(gbk.substr(0, end));
}

QString DisplayLines(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

}  // namespace corvanel::shell
