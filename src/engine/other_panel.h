// The 其他 page: new main names taken from inside the files, a chosen line of a .txt file
// or the title of a .htm/.html page.
#pragma once

#include "engine/panel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvanel {

struct OtherSettings {
  bool lineText = true;    // 单选框其他行文本
  bool pageTitle = false;  // 单选框其他网页标题
  std::string lineNumber;  // 编辑框行数: empty means the first line
  bool skipEmpty = false;  // 选择框空则取下一行
};

// How much of a file the readers look at. A line or title that does not end within it
// gives an empty text.
inline constexpr std::size_t kContentReadLimit = 16u << 20;

// Line n (1-based) of text whose lines end with CR LF; a line's text stops at the first
// CR or LF it holds. With `skipEmpty`, an empty line gives the next non-empty one. Empty
// when n is out of range. `complete` is false when the text is only the start of the file:
// its last, cut line is then never taken.
std::string LineOfText(std::string_view text, std::int32_t n, bool skipEmpty, bool complete = true);
// The bytes between the first "<title>" and the "</title>" after it, tags in any case;
// empty when either is missing.
std::string TitleOfText(std::string_view text);

// The same on a file's contents; an unreadable file gives an empty text.
std::string LineOfFile(std::string_view path, std::int32_t n, bool skipEmpty);
std::string TitleOfPage(std::string_view path);

// Skip for entries of the wrong type; otherwise sets entry.newMain from the file.
Step ComputeOther(const OtherSettings& s, Entry& entry);

PanelDef OtherPanelDef();

}  // namespace corvanel
