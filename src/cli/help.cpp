/*
 * Builds everything the information commands print: the usage text, help for each command, the
 * version text, the list of pages and the listing of one page's controls, plus error texts that
 * suggest close alternatives. RunInfoCommand looks at the first argument and either answers or
 * returns nullopt so the caller treats the arguments as another command. The command texts come
 * from kCommands, while the page lists and option texts come from PanelTable(), so a page added to
 * the registry shows up here by itself. Control listings build a fresh settings object per page
 * and read names, kinds and defaults from it. Widths for padding and wrapping are counted in
 * terminal columns, with wide characters taking two.
 */
#include "cli/help.h"

#include "cli/cli.h"
#include "cli/json.h"
#include "platform/library_versions.h"
#include "platform/text_codec.h"
#include "run/panel_registry.h"
#include "run/version.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace corvanel::cli {

// Printed by usageError after every usage error message, so each error ends with the same pointer
// to the help text.
const char* const kUsageHint = "用法见 corvanel-cli --help\n";

namespace {

// One row per command: `name` is what `help COMMAND` matches, and `synopsis` and `summary` form
// the two lines each command gets in the usage text.
struct CommandHelp {
  const char* name;
  const char* synopsis;  // after "corvanel-cli "
  const char* summary;   // one line
  const char* details;   // lines, each ending with "\n"
};

// The order of this table is the order of commands in the usage text and in the list of known
// commands that an unknown `help COMMAND` prints.
const CommandHelp kCommands[] = {
    {"list", "list    [选项] PATH...", "载入 PATH，打印列表的九列",
     "PATH 为目录时如同在目录树中选中它读取，为文件时如同拖入它；全部 PATH 进入同一个列表，\n"
     "之后每行都被勾选。接受 --set 过滤页的控件、--preset 和 --json。\n"},
    {"preview", "preview [选项] PATH...", "以 --panel 页的设置预览新名称，不改动文件",
     "每个处理的文件打印一行 \"旧名 >>> 新名\"，最后打印状态栏的总结。必须给出 --panel。\n"},
    {"rename", "rename  [选项] PATH...", "以 --panel 页的设置更名，并保存撤销记录",
     "与 preview 相同，但真正更改文件，并把撤销记录写入 --journal 给出的文件。\n"},
    {"undo", "undo    [--journal FILE] [--set NAME=VALUE] [--json]", "撤销上一次 rename",
     "按撤销记录把上一次 rename 改动的文件恢复原样，并在记录中逐条记下已撤销或失败的原因；\n"
     "已撤销的不再重做，失败的下次重试。--set 只接受媒体页的\n"
     "单选框标签版本1 / 单选框标签版本2，它们决定写回哪个版本的标签。\n"},
    {"tags", "tags    [--json] FILE...", "打印 MP3 文件的 ID3v1 与 ID3v2 标签", ""},
    {"panels", "panels  [--json] [--names] [PAGE]", "列出各页；给出 PAGE 时列出该页 --set 接受的控件",
     "每个控件给出名称、类型、窗口中的标题、默认值和可取的值。过滤页的控件\n"
     "(corvanel-cli panels 过滤) 在每一页都可以设置。--names 只打印名称，每行一个。\n"},
    {"help", "help    [COMMAND]", "打印用法，或 COMMAND 的用法 (也可写 --help 或 -h)", ""},
    {"--version", "--version", "打印版本及所用库的版本", ""},
};

// The options after --panel, whose lines name the pages of the registry (optionsText).
const char* const kOptionsAfterPanel =
    "  --set NAME=VALUE     设置 P 页或过滤页的一个控件，可重复 (控件见 corvanel-cli panels P)\n"
    "                       选择框、单选框: 1 或 0；组合框: 项号 (从 0 数起) 或项名；\n"
    "                       日期框: YYYY-MM-DD 或 YYYY-MM-DDTHH:MM:SS；编辑框: 文本；\n"
    "                       列表框: NAME=1,3 勾选第 1、3 项；NAME[k]=VALUE 给可写列表第 k 项取值\n"
    "  --preset FILE        UTF-8 的 INI 文件，每页一段 [页标题]，每行 NAME=VALUE；先于 --set\n"
    "  --sort C[:desc]      载入后按一列排序，如同在窗口中点击列标题: C 为列标题 (修改日期\n"
    "                       也可写修改时间) 或列号 0 到 8；加 :desc 为降序\n"
    "  --journal FILE       rename 写入、undo 读取的撤销记录 (默认在用户状态目录中)\n"
    "  --json               打印一个 JSON 对象，而不是文本\n"
    "  --                   其后的参数都是 PATH\n";

// The numbers here are the values of ExitStatus in cli.h, so a change to either must be made in
// both.
const char* const kExitStatuses =
    "退出状态: 0 完成；1 被拒绝 (页的设置、空列表、无可撤销)；2 用法错误；3 完成但有操作失败\n";

// Declared ahead because usageText and commandHelp, defined above it, both append the options.
std::string optionsText();

// Each command takes two lines, the full synopsis and then its summary indented by six spaces,
// followed by the options, the exit statuses and a hint for getting started.
std::string usageText() {
  std::ostringstream o;
  o << "用法:\n";
  for (const auto& c : kCommands) {
    std::string line = std::string("  corvanel-cli ") + c.synopsis;
    o << line << '\n' << "      " << c.summary << '\n';
  }
  o << '\n' << optionsText() << '\n' << kExitStatuses;
  o << "\n入门: corvanel-cli panels 列出各页，corvanel-cli panels 常用 列出常用页的控件。\n";
  return o.str();
}

std::string commandHelp(const CommandHelp& c) {
  std::ostringstream o;
  o << "用法: corvanel-cli " << c.synopsis << '\n' << c.summary << "。\n" << c.details;
  const std::string name = c.name;
  // Only these three commands take --panel and the options that follow it, so only their help
  // appends the options text.
  if (name == "list" || name == "preview" || name == "rename") o << '\n' << optionsText();
  return o.str();
}

// Each library line appears only when the platform reports a non-empty version, so the output may
// be just the program title.
std::string versionText() {
  std::string text = std::string(kProgramTitle) + "\n";
  // A build that does without a library (the Windows build links neither) names none.
  if (const std::string icu = platform::IcuVersion(); !icu.empty()) text += "ICU " + icu + "\n";
  if (const std::string qt = platform::QtCoreVersion(); !qt.empty()) text += "Qt Core " + qt + "\n";
  return text;
}

// Code points of UTF-8 text.
std::vector<char32_t> codePoints(const std::string& s) {
  // The lead byte sets the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
  // otherwise four. Each continuation byte adds its low six bits. For example, E7 94 A8 gives 7,
  // then 0x1D4, then 0x7528. A sequence cut off by the end of the string stops there, and `i` may
  // step past `size()`, which ends the loop.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Columns a terminal gives the text: two for East Asian wide characters.
int displayWidth(const std::string& s) {
  int w = 0;
  // Every code point from 0x1100 up counts as two columns, so two CJK characters measure 4, the
  // same as four ASCII letters.
  for (char32_t c : codePoints(s)) w += c >= 0x1100 ? 2 : 1;
  return w;
}

std::string padded(const std::string& s, int width) {
  // Text that is already `width` columns or wider gets no spaces, because of the max with 0. A
  // three-character CJK title (6 columns) padded to 8 gets two spaces.
  return s + std::string(static_cast<std::size_t>(std::max(0, width - displayWidth(s))), ' ');
}

// "选项:" and every option; --panel names the registry's pages by title, wrapped at 85
// terminal columns under the option texts.
std::string optionsText() {
  // Twenty-three spaces line wrapped page titles up under the column where the option texts start.
  const std::string indent(23, ' ');
  std::string text = "选项:\n";
  std::string line = "  --panel P            页: 标题 (";
  bool first = true;
  for (const auto& def : PanelTable()) {
    // Titles are separated by one space; the first gets none, and it is never wrapped, so the
    // first line always holds at least one title.
    const std::string word = (first ? "" : " ") + def.title;
    // Wraps as soon as adding the next title would make the line wider than 85 columns. The full
    // line is flushed, and the new line starts with the indent followed by the title alone.
    if (!first && displayWidth(line + word) > 85) {
      text += line + '\n';
      line = indent + def.title;
    } else {
      line += word;
    }
    first = false;
  }
  // The page-number range ends at the table size minus one.
  text += line + ") 或页号 0 到 " + std::to_string(PanelTable().size() - 1) + '\n';
  return text + kOptionsAfterPanel;
}

// Text for the terminal: control characters of a default as escapes.
std::string escaped(const std::string& utf8) {
  // Quotes and backslashes are escaped as well as CR, LF and tab, because pageText prints edit-box
  // defaults inside double quotes.
  std::string out;
  for (char c : utf8) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Uses the long date form that --set accepts for date boxes, so a printed default can be passed
// back as it stands.
std::string dateText(const platform::FileTimeValue& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// Item numbers start at 1 to match `NAME=1,3` in --set. For example, {false, true, true} gives
// "2,3", and nothing checked gives an empty string.
std::string checkedItems(const std::vector<bool>& checks) {
  std::string out;
  for (std::size_t i = 0; i < checks.size(); ++i)
    if (checks[i]) out += (out.empty() ? "" : ",") + std::to_string(i + 1);
  return out;
}

// The "kind" key in the JSON output. The empty string is returned only for a value outside the
// listed enumerators.
const char* kindKey(ControlKind kind) {
  switch (kind) {
    case ControlKind::CheckBox: return "check";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::ComboBox: return "combo";
    case ControlKind::DateBox: return "date";
    case ControlKind::EditBox: return "edit";
    case ControlKind::CheckList: return "check-list";
    case ControlKind::WriteList: return "write-list";
  }
  return "";
}

// The default of a control in the form --set takes (for a write list: its checks).
std::string defaultText(const PanelSettings& settings, const ControlInfo& c) {
  // Returns the first stored value of the control that has a printable type, or an empty string if
  // it has none. For a write list, values other than its check vector are skipped, so the default
  // shown is its checks and not its item texts.
  for (const ControlValue& v : settings.GetAll(c.name)) {
    if (c.kind == ControlKind::WriteList && !std::holds_alternative<std::vector<bool>>(v)) continue;
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? "1" : "0";
    if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
    // Stored text is GBK and is converted to UTF-8 for output; characters that cannot be converted
    // are lost.
    if (std::holds_alternative<std::string>(v)) return platform::GbkToUtf8Lossy(std::get<std::string>(v));
    if (std::holds_alternative<platform::FileTimeValue>(v)) return dateText(std::get<platform::FileTimeValue>(v));
    if (std::holds_alternative<std::vector<bool>>(v)) return checkedItems(std::get<std::vector<bool>>(v));
  }
  return {};
}

// The names of all radio buttons in `group`, in control order, including the one being listed.
std::vector<std::string> radioGroup(const PanelSettings& settings, const std::string& group) {
  std::vector<std::string> names;
  for (const auto& c : settings.Controls())
    if (c.kind == ControlKind::RadioButton && c.group == group) names.push_back(c.name);
  return names;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

// Each page gets its number right-aligned in four columns and its title padded to 8 columns. Pages
// without a start routine are marked as not being rename panels.
std::string pagesText() {
  std::ostringstream o;
  o << "页号 标题     用途\n";
  for (const auto& def : PanelTable()) {
    char number[8];
    std::snprintf(number, sizeof number, "%4d", def.page);
    o << number << ' ' << padded(def.title, 8) << ' ' << def.summary << (def.start ? "" : " (不是更名板块)")
      << '\n';
  }
  o << "\ncorvanel-cli panels PAGE 列出该页 --set 接受的控件；过滤页的控件每页都接受。\n";
  return o.str();
}

// Written by hand, with text fields passed through JsonString. "rule" is true exactly when the
// page has a start routine.
std::string pagesJson() {
  std::ostringstream o;
  o << "{\"pages\": [";
  bool first = true;
  for (const auto& def : PanelTable()) {
    o << (first ? "\n  " : ",\n  ") << "{\"number\": " << def.page << ", \"title\": " << JsonString(def.title)
      << ", \"summary\": " << JsonString(def.summary) << ", \"rule\": " << (def.start ? "true" : "false") << '}';
    first = false;
  }
  o << "]}\n";
  return o.str();
}

// The heading depends on the page: one with no controls, the filter page (whose controls every
// page accepts), or any other page.
std::string pageText(const PanelDef& def) {
  const auto settings = def.makeSettings();
  std::ostringstream o;
  o << def.page << ' ' << def.title << ": " << def.summary << '\n';
  if (settings->Controls().empty())
    o << "本页没有控件；--set 只接受过滤页的控件 (corvanel-cli panels 过滤)。\n";
  else if (def.page == kPageFilter)
    o << "--set 在每一页都接受下列控件:\n";
  else
    o << "--set 接受下列控件 (另有过滤页的控件，见 corvanel-cli panels 过滤):\n";
  for (const auto& c : settings->Controls()) {
    o << '\n' << c.name << '\n';
    o << "  类型: " << ControlKindWord(c.kind);
    if (c.kind == ControlKind::RadioButton)
      o << "，组 " << c.group << " (" << joined(radioGroup(*settings, c.group), ", ") << ")";
    o << '\n';
    o << "  标题: " << (c.caption.empty() ? "(隐藏)" : c.caption) << '\n';
    const std::string def0 = defaultText(*settings, c);
    switch (c.kind) {
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        o << "  默认: " << def0 << '\n' << "  取值: 1 或 0 (真 或 假)\n";
        break;
      case ControlKind::ComboBox: {
        // A combo box default is an item index. The item's name is added when the index is within
        // `items`. Combo items are numbered from 0 here, unlike list items below, matching the
        // forms --set takes.
        const int index = std::stoi(def0);
        o << "  默认: " << def0;
        if (index >= 0 && index < static_cast<int>(c.items.size()))
          o << " (" << c.items[static_cast<std::size_t>(index)] << ")";
        o << '\n' << "  取值: 项号或项名:";
        for (std::size_t i = 0; i < c.items.size(); ++i) o << ' ' << i << '=' << c.items[i];
        o << '\n';
        break;
      }
      case ControlKind::DateBox:
        o << "  默认: " << def0 << '\n' << "  取值: YYYY-MM-DD 或 YYYY-MM-DDTHH:MM:SS\n";
        break;
      case ControlKind::EditBox:
        // Quoted and escaped so that an empty or whitespace-only default stays visible.
        o << "  默认: \"" << escaped(def0) << "\"\n";
        // An edit box with a `number` range accepts integers in that range or empty text; any
        // other edit box takes free text.
        if (c.number)
          o << "  取值: " << c.number->minimum << " 到 " << c.number->maximum << " 的整数，或留空\n";
        else
          o << "  取值: 文本\n";
        break;
      case ControlKind::CheckList:
      case ControlKind::WriteList: {
        // An empty default here means no item is checked.
        o << "  默认: " << (def0.empty() ? "不勾选" : "勾选 " + def0) << '\n';
        o << "  取值: " << c.name << "=1,3 勾选第 1、3 项，其余不勾选";
        if (c.kind == ControlKind::WriteList) o << "；" << c.name << "[k]=文本 给第 k 项取值";
        o << '\n' << "  项:";
        for (std::size_t i = 0; i < c.items.size(); ++i) o << ' ' << (i + 1) << '=' << c.items[i];
        o << '\n';
        break;
      }
    }
  }
  return o.str();
}

// Carries the same data as pageText. "group" and "groupMembers" appear only for radio buttons,
// "items" only when there are items, and "minimum"/"maximum" only for numeric edit boxes.
std::string pageJson(const PanelDef& def) {
  const auto settings = def.makeSettings();
  std::ostringstream o;
  o << "{\"number\": " << def.page << ", \"title\": " << JsonString(def.title)
    << ", \"summary\": " << JsonString(def.summary) << ", \"controls\": [";
  bool first = true;
  for (const auto& c : settings->Controls()) {
    o << (first ? "\n  " : ",\n  ") << "{\"name\": " << JsonString(c.name) << ", \"kind\": " << JsonString(kindKey(c.kind));
    first = false;
    if (c.kind == ControlKind::RadioButton) {
      o << ", \"group\": " << JsonString(c.group) << ", \"groupMembers\": [";
      const auto members = radioGroup(*settings, c.group);
      for (std::size_t i = 0; i < members.size(); ++i) o << (i ? ", " : "") << JsonString(members[i]);
      o << ']';
    }
    o << ", \"caption\": " << JsonString(c.caption) << ", \"default\": " << JsonString(defaultText(*settings, c));
    if (!c.items.empty()) {
      o << ", \"items\": [";
      for (std::size_t i = 0; i < c.items.size(); ++i) o << (i ? ", " : "") << JsonString(c.items[i]);
      o << ']';
    }
    if (c.number) o << ", \"minimum\": " << c.number->minimum << ", \"maximum\": " << c.number->maximum;
    o << '}';
  }
  o << "]}\n";
  return o.str();
}

// Prefixes the message with the program name, ends it with kUsageHint, and returns kExitUsage so
// callers can return the result directly.
int usageError(std::ostream& err, const std::string& message) {
  err << "corvanel-cli: " << message << '\n' << kUsageHint;
  return kExitUsage;
}

int runPanels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool json = false, names = false;
  std::vector<std::string> pages;
  // Starts at 1 because `args[0]` is "panels". Options and the page may come in any order. A lone
  // "-" counts as a page, not as an option.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") json = true;
    else if (args[i] == "--names") names = true;
    else if (args[i].size() > 1 && args[i][0] == '-') return usageError(err, "未知选项: " + args[i]);
    else pages.push_back(args[i]);
  }
  if (pages.size() > 1) return usageError(err, "panels 只接受一个 PAGE");
  if (pages.empty()) {
    // Without a page, --names takes precedence over --json.
    if (names)
      for (const auto& def : PanelTable()) out << def.title << '\n';
    else
      out << (json ? pagesJson() : pagesText());
    return kExitOk;
  }
  const PanelDef* def = FindPanel(pages[0]);
  if (!def) return usageError(err, UnknownPageMessage(pages[0]));
  // With a page, --names prints only the control names and ignores --json.
  if (names) {
    for (const auto& c : def->makeSettings()->Controls()) out << c.name << '\n';
    return kExitOk;
  }
  out << (json ? pageJson(*def) : pageText(*def));
  return kExitOk;
}

}  // namespace

int EditDistance(const std::string& a, const std::string& b) {
  const auto x = codePoints(a);
  const auto y = codePoints(b);
  // A single row of the Levenshtein table: before pass `i`, `row[j]` is the distance between the
  // first i−1 code points of `a` and the first j of `b`. `diagonal` keeps the previous row's
  // `row[j-1]` before it is overwritten. For "kitten" and "sitting" the result is 3. Two CJK names
  // that differ in one character are 1 apart, not 3, because code points are compared rather than
  // bytes.
  std::vector<int> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= x.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

std::string UnknownControlMessage(const std::string& name, const std::vector<const PanelSettings*>& targets,
                                  const std::string& pageTitle) {
  struct Candidate {
    int distance;
    std::size_t order;
    std::string name;
  };
  // Every control of every non-null target becomes a candidate.
  std::vector<Candidate> candidates;
  for (const PanelSettings* settings : targets) {
    if (!settings) continue;
    for (const auto& c : settings->Controls()) candidates.push_back({EditDistance(name, c.name), candidates.size(), c.name});
  }
  // The sort is stable, so candidates at equal distance keep the order of targets and then of
  // controls. At most the first three are suggested.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& l, const Candidate& r) { return l.distance < r.distance; });
  std::vector<std::string> closest;
  for (std::size_t i = 0; i < candidates.size() && i < 3; ++i) closest.push_back(candidates[i].name);
  std::string message = "未知控件: " + name;
  // The line of closest names is left out when the targets have no controls at all.
  if (!closest.empty()) message += "\n最接近的控件: " + joined(closest, ", ");
  message += "\n全部控件: corvanel-cli panels " + pageTitle;
  return message;
}

std::string UnknownPageMessage(const std::string& page) {
  std::vector<std::string> pages;
  // Each page is shown as "number title", in registry order.
  for (const auto& def : PanelTable()) pages.push_back(std::to_string(def.page) + " " + def.title);
  return "未知页: " + page + "\n可用的页: " + joined(pages, ", ");
}

std::optional<int> RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  // --help and -h take no further argument, and "help" alone behaves the same. `help X` looks X up
  // among the command names, which include "--version", so `help --version` works but `help -h` is
  // reported as an unknown command.
  if (first == "--help" || first == "-h" || first == "help") {
    if (args.size() == 1 || first != "help") {
      if (args.size() > 1) return usageError(err, "多余的参数: " + args[1]);
      out << usageText();
      return kExitOk;
    }
    if (args.size() > 2) return usageError(err, "多余的参数: " + args[2]);
    for (const auto& c : kCommands)
      if (args[1] == c.name) {
        out << commandHelp(c);
        return kExitOk;
      }
    std::vector<std::string> names;
    for (const auto& c : kCommands) names.push_back(c.name);
    return usageError(err, "未知命令: " + args[1] + "\n可用的命令: " + joined(names, ", "));
  }
  if (first == "--version") {
    if (args.size() > 1) return usageError(err, "多余的参数: " + args[1]);
    out << versionText();
    return kExitOk;
  }
  // Parsing and errors for panels are handled entirely by runPanels.
  if (first == "panels") return runPanels(args, out, err);
  // Any other first argument is left for the caller to run.
  return std::nullopt;
}

}  // namespace corvanel::cli
