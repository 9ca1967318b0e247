#include "engine/other_panel.h"

#include "engine/gbk_text.h"
#include "platform/file_system.h"

#include <optional>

namespace corvanel {

namespace {

struct Content {
  std::string bytes;
  bool complete = true;  // false when the file goes on beyond kContentReadLimit
};

std::optional<Content> readContent(std::string_view path) {
  auto data = platform::ReadWholeFile(path, kContentReadLimit + 1);
  if (!data) return std::nullopt;
  Content c;
  if (data->size() > kContentReadLimit) {
    data->resize(kContentReadLimit);
    c.complete = false;
  }
  c.bytes = std::move(*data);
  return c;
}

}  // namespace

std::string LineOfText(std::string_view text, std::int32_t n, bool skipEmpty, bool complete) {
  if (n < 1) return {};
  // One walk over the bytes: line k starts after the (k-1)-th CR LF pair. CR and LF never
  // occur inside a GBK or GB18030 character, and a file in another encoding (UTF-8) must
  // not lose a line end to a lead byte that pairs with it.
  std::int32_t line = 1;
  std::size_t i = 0;
  while (true) {
    const std::size_t start = i;
    std::size_t textEnd = std::string_view::npos;  // first CR or LF of the line
    bool ended = false;                            // a CR LF closes the line
    while (i < text.size()) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (textEnd == std::string_view::npos) textEnd = i;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
          i += 2;
          ended = true;
          break;
        }
      }
      ++i;
    }
    // The last line of a cut read may go on in the part not read.
    const bool known = ended || complete || textEnd != std::string_view::npos;
    if (line >= n) {
      if (!known) return {};
      const std::size_t end = textEnd == std::string_view::npos ? i : textEnd;
      if (end > start || !skipEmpty) return std::string(text.substr(start, end - start));
    }
    if (!ended) return {};  // no more lines
    ++line;
  }
}

namespace {

// The first byte position of the ASCII tag `tag` from `from` on, letters in any case. The
// page's bytes are searched as they are: a page need not be GBK, and a lead byte of another
// encoding must not hide the "<" that follows it.
std::size_t findTag(std::string_view text, std::string_view tag, std::size_t from) {
  for (std::size_t i = from; i + tag.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < tag.size() && AsciiLower(text[i + k]) == tag[k]) ++k;
    if (k == tag.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string TitleOfText(std::string_view text) {
  const std::size_t open = findTag(text, "<title>", 0);
  if (open == std::string_view::npos) return {};
  const std::size_t start = open + 7;
  const std::size_t close = findTag(text, "</title>", start);
  if (close == std::string_view::npos) return {};
  return std::string(text.substr(start, close - start));
}

std::string LineOfFile(std::string_view path, std::int32_t n, bool skipEmpty) {
  const auto content = readContent(path);
  if (!content) return {};
  return LineOfText(content->bytes, n, skipEmpty, content->complete);
}

std::string TitleOfPage(std::string_view path) {
  const auto content = readContent(path);
  if (!content) return {};
  return TitleOfText(content->bytes);
}

Step ComputeOther(const OtherSettings& s, Entry& entry) {
  if (entry.isFolder) return Step::Skip;
  const std::string ext = AsciiLowerText(entry.newExt);
  if (s.lineText) {
    if (ext != "txt") return Step::Skip;
    const std::int32_t n = s.lineNumber.empty() ? 1 : ReadNumber(s.lineNumber);
    entry.newMain = LineOfFile(entry.Path(), n, s.skipEmpty);
  } else {
    if (ext != "htm" && ext != "html") return Step::Skip;
    entry.newMain = TitleOfPage(entry.Path());
  }
  return Step::Apply;
}

static const std::vector<Binding<OtherSettings>>& otherBindings() {
  using S = OtherSettings;
  static const std::vector<Binding<S>> table = {
      {{"单选框其他行文本", ControlKind::RadioButton, "其他", {}, "以第N行文本更改文本文件名", {}}, &S::lineText},
      {{"单选框其他网页标题", ControlKind::RadioButton, "其他", {}, "以网页标题更改网页文件名", {}}, &S::pageTitle},
      {{"编辑框行数", ControlKind::EditBox, {}, {}, "行数(留空则首行)", {}}, &S::lineNumber},
      {{"选择框空则取下一行", ControlKind::CheckBox, {}, {}, "若指定行空则取下一行", {}}, &S::skipEmpty},
  };
  return table;
}

PanelDef OtherPanelDef() {
  PanelDef def;
  def.page = kPageOther;
  def.title = "其他";
  def.makeSettings = [] { return MakeSettings(otherBindings()); };
  def.start = SimpleRoutine<OtherSettings>(
      [](const OtherSettings&) -> std::optional<Refusal> { return std::nullopt; },
      [](const OtherSettings& s, Entry& entry, Action&) { return ComputeOther(s, entry); });
  return def;
}

}  // namespace corvanel
