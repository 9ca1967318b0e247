/*
 * Parses the command line and runs one of the list, preview, rename, undo or tags commands over a
 * workspace of loaded files. Run first offers the arguments to RunInfoCommand, then parseOptions
 * fills Options, and the command is dispatched to runListOrRun, runUndo or runTags. Panel settings
 * are built from a preset file, then from --set assignments, and then checked so that no radio
 * group is left empty. Rename writes a journal that is started before ExecuteRun and finished
 * after it, and undo replays that journal. Output gathers refusals, journal errors and
 * unconvertible names, then prints plain lines or one JSON object at the end; any UsageError
 * thrown on the way ends in Run with kExitUsage.
 */
#include "cli/cli.h"

#include "run/journal.h"
#include "cli/help.h"
#include "cli/json.h"
#include "engine/names.h"
#include "engine/panel.h"
#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "run/workspace.h"
#include "filelist/input_filter.h"
#include "filelist/row_order.h"
#include "run/loader.h"
#include "run/undo.h"
#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/file_system.h"
#include "platform/native_file.h"
#include "platform/text_codec.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace corvanel::cli {
namespace {

using platform::GbkToUtf8Lossy;

// Thrown by any helper below Run and caught only there, which prints the message after
// "corvanel-cli: " followed by the usage hint.
struct UsageError {
  std::string message;
};

// Filled by parseOptions; Run then overwrites ticks with the tick source it was given.
struct Options {
  std::string command;
  platform::TickSource ticks = platform::TickCount;
  std::string panel;
  std::vector<std::string> sets;
  std::string preset;
  std::string journal;
  std::string sort;  // --sort COLUMN[:desc]
  bool json = false;
  std::vector<std::string> paths;
};

// The first argument must be one of five commands. The message also names panels and help, which
// this function rejects itself; Run offers the arguments to RunInfoCommand before it gets here.
Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  if (args.empty()) throw UsageError{"缺少命令"};
  o.command = args[0];
  if (o.command != "list" && o.command != "preview" && o.command != "rename" && o.command != "undo" &&
      o.command != "tags")
    throw UsageError{"未知命令: " + o.command + "\n可用的命令: list, preview, rename, undo, tags, panels, help"};
  // After "--" every argument is a path, even one that starts with '-'.
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the option's value by advancing i, so the value is never read again as a path or an
    // option; an option given as the last argument throws.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= args.size()) throw UsageError{std::string("选项 ") + name + " 缺少参数"};
      return args[++i];
    };
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a == "--json") {
      o.json = true;
    } else if (!optionsEnded && a == "--panel" && o.command != "undo" && o.command != "tags") {
      o.panel = value("--panel");
    } else if (!optionsEnded && a == "--set" && o.command != "tags") {
      o.sets.push_back(value("--set"));
    } else if (!optionsEnded && a == "--preset" && o.command != "undo" && o.command != "tags") {
      o.preset = value("--preset");
    } else if (!optionsEnded && a == "--journal" && o.command != "tags") {
      o.journal = value("--journal");
    } else if (!optionsEnded && a == "--sort" && o.command != "undo" && o.command != "tags") {
      o.sort = value("--sort");
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      throw UsageError{"未知选项: " + a};
    } else {
      o.paths.push_back(a);
    }
  }
  // undo reads only the journal, and every other command needs at least one path.
  if (o.command == "undo" && !o.paths.empty()) throw UsageError{"undo 不接受路径"};
  if (o.command != "undo" && o.paths.empty()) throw UsageError{"缺少路径"};
  // This is also what lets runListOrRun dereference page for preview and rename.
  if ((o.command == "preview" || o.command == "rename") && o.panel.empty())
    throw UsageError{"preview 和 rename 需要 --panel"};
  return o;
}

// NAME=VALUE or NAME[k]=VALUE.
void splitAssignment(const std::string& text, std::string& name, int& item, std::string& value) {
  // An empty name (text starting with '=') is refused, but an empty value is accepted. Example:
  // "a[2]=x" gives eq 4, name "a[2]" and value "x"; the index branch then makes the name "a" and
  // the item 2. Item 0 means no index was given.
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) throw UsageError{"--set 需要 NAME=VALUE: " + text};
  name = text.substr(0, eq);
  value = text.substr(eq + 1);
  item = 0;
  if (name.back() == ']') {
    const auto open = name.find('[');
    // Catches a name such as "]" or "[3]", which has no name before its bracket.
    if (open == std::string::npos || open == 0) throw UsageError{"无效的控件名: " + name};
    // Takes the text between '[' and the final ']': in "a[2]", open is 1, so substr(2, 4 - 1 - 2)
    // is "2".
    const std::string index = name.substr(open + 1, name.size() - open - 2);
    try {
      std::size_t used = 0;
      // std::stoi throws invalid_argument for "" or "x" and out_of_range for huge numbers, and
      // both derive from logic_error. "2x" parses with used 1 of 2 and is refused here; "0" is
      // refused because items count from 1.
      item = std::stoi(index, &used);
      if (used != index.size() || item < 1) throw UsageError{"无效的列表项: " + name};
    } catch (const std::logic_error&) {
      throw UsageError{"无效的列表项: " + name};
    }
    name = name.substr(0, open);
  }
}

// Applies one assignment to the first of `targets` that has the control; an unknown name
// is reported with the closest names of the targets and the listing of page `pageTitle`.
void assign(const std::vector<PanelSettings*>& targets, const std::string& text, const std::string& pageTitle) {
  // A null target (no page settings) is skipped. The order of targets sets priority: the first one
  // that has a control of that name takes the value, so a page control hides a filter control with
  // the same name.
  std::string name, value;
  int item = 0;
  splitAssignment(text, name, item, value);
  for (PanelSettings* settings : targets) {
    if (!settings) continue;
    const ControlInfo* control = settings->Find(name);
    if (!control) continue;
    ControlValue parsed;
    std::string error;
    // ParseControlValue checks the text against the control's kind and item, and its error text
    // becomes the usage message.
    if (!ParseControlValue(*settings, *control, value, item, parsed, error)) throw UsageError{error};
    if (!settings->Set(name, parsed)) throw UsageError{"控件 " + name + " 无法取值: " + value};
    return;
  }
  throw UsageError{UnknownControlMessage(name, {targets.begin(), targets.end()}, pageTitle)};
}

// The assignments are set as they are, but a radio group still holds one selected button:
// a group that had one before (`before`, the settings as the form starts) and has none
// after them (a selected radio set to 0) is a usage error.
bool anySelected(const PanelSettings& settings, const std::string& group) {
  // A control whose value cannot be read counts as not selected.
  for (const auto& c : settings.Controls()) {
    ControlValue v;
    if (c.kind == ControlKind::RadioButton && c.group == group && settings.Get(c.name, v) && std::get<bool>(v))
      return true;
  }
  return false;
}

// Either side null means there is no such page to check. Each radio control of a group triggers
// the test, and the first failing group throws. A group with no selection in the starting settings
// is never an error.
void checkRadioGroups(const PanelSettings* before, const PanelSettings* after) {
  if (!before || !after) return;
  for (const auto& c : after->Controls()) {
    if (c.kind != ControlKind::RadioButton || anySelected(*after, c.group) || !anySelected(*before, c.group))
      continue;
    std::string names;
    for (const auto& other : after->Controls())
      if (other.kind == ControlKind::RadioButton && other.group == c.group)
        names += (names.empty() ? "" : ", ") + other.name;
    throw UsageError{"单选框组中必须选中一个: " + names};
  }
}

void applyPreset(const std::string& file, const PanelDef& page, PanelSettings& pageSettings,
                 PanelSettings& filterSettings) {
  constexpr std::size_t kMaxPresetBytes = 1024 * 1024;
  // Reads at most 1 MiB; the reason of a failed read picks one of the three messages below.
  const auto content = platform::ReadNativeFile(file, kMaxPresetBytes);
  if (!content && content.reason() == platform::Reason::NotRegular)
    throw UsageError{"预设文件不是普通文件: " + file};
  if (!content && content.reason() == platform::Reason::TooLarge) throw UsageError{"预设文件超过 1 MiB: " + file};
  if (!content) throw UsageError{"无法读取预设文件: " + file};
  std::istringstream in(*content);
  std::string line, section;
  // The format is INI-like. CR of CRLF endings is dropped, a UTF-8 byte-order mark is removed from
  // the start of any line, and lines that are blank or start with ';' or '#' (after spaces or
  // tabs) are skipped.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF &&
        static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
      line.erase(0, 3);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
    if (line[first] == '[') {
      const auto close = line.find(']', first);
      if (close == std::string::npos) throw UsageError{"预设文件中无效的段: " + line};
      // The section is the text between '[' and the first ']' after it; anything after the ']' is
      // ignored.
      section = line.substr(first + 1, close - first - 1);
      continue;
    }
    // The chosen page's section goes to the page settings and 过滤 goes to the filter settings.
    // Sections of other known pages are skipped, and an unknown page name stops the command.
    PanelSettings* target = nullptr;
    if (section == page.title) target = &pageSettings;
    else if (section == "过滤") target = &filterSettings;
    else if (!FindPanel(section)) throw UsageError{"预设文件中" + UnknownPageMessage(section)};
    if (!target) continue;  // a section of another page: not used by this command
    // The assignment starts at its first non-blank character; trailing spaces stay part of the
    // value.
    assign({target}, line.substr(first), section);
  }
}

// Names and texts are held in GBK; this turns them into UTF-8 for the terminal or JSON, replacing
// what cannot be converted.
std::string utf8(const std::string& gbk) { return GbkToUtf8Lossy(gbk); }



// Text for the terminal.
class Output {
 public:
  // In JSON mode nothing reaches standard output until Finish, while journal errors and
  // unconvertible names still go to standard error in both modes.
  Output(std::ostream& out, std::ostream& err, bool json) : out_(out), err_(err), json_(json) {}

  // The refusal is also kept, so Finish can place it in the JSON object.
  void Refusal(const corvanel::Refusal& r) {
    refusal_ = r;
    hasRefusal_ = true;
    if (!json_) err_ << utf8(r.title) << '\n' << utf8(r.text) << '\n';
  }
  // False when standard output can no longer be written (its reader has gone).
  bool Line(const std::string& oldName, const std::string& newName) {
    // In JSON mode no line is written, but the stream's state is still returned so a closed reader
    // can still stop the run.
    if (!json_) {
      line_.clear();
      platform::AppendGbkAsUtf8Lossy(oldName, line_);
      line_ += " >>> ";
      platform::AppendGbkAsUtf8Lossy(newName, line_);
      line_ += '\n';
      out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }
    return static_cast<bool>(out_);
  }
  // A journal that could not be written or read whole: told on standard error and, for
  // --json, in `journal_error`.
  void JournalError(const std::string& text) {
    journalError_ = text;
    err_ << text << '\n';
  }
  void Unconvertible(const std::vector<std::string>& names) {
    unconvertible_ = names;
    for (const auto& n : names)
      err_ << "文件名无法在 GBK 与系统编码之间无损转换，未载入: " << platform::EscapedNativeText(n) << '\n';
  }

  // Without --json only the summary is printed, since the rows have already gone out line by line.
  // With --json one object is printed. failure_reasons is matched to failures by index, and a
  // failure with no reason gets "other". journal_error appears only for rename and undo.
  void Finish(const std::string& command, bool accepted, int processed,
              const std::vector<std::string>& failures, const std::vector<platform::Reason>& reasons,
              const std::string& summary, const FileList* list) {
    if (!json_) {
      if (!summary.empty()) out_ << utf8(summary) << '\n';
      return;
    }
    std::ostringstream o;
    o << "{\"command\": " << JsonString(command) << ", \"accepted\": " << (accepted ? "true" : "false")
      << ", \"refusal\": ";
    if (hasRefusal_)
      o << "{\"title\": " << JsonString(utf8(refusal_.title)) << ", \"text\": " << JsonString(utf8(refusal_.text))
        << "}";
    else
      o << "null";
    o << ", \"processed\": " << processed << ", \"failed\": " << failures.size() << ", \"failures\": [";
    for (std::size_t i = 0; i < failures.size(); ++i) o << (i ? ", " : "") << JsonString(utf8(failures[i]));
    o << "], \"failure_reasons\": [";
    for (std::size_t i = 0; i < failures.size(); ++i)
      o << (i ? ", " : "") << '"' << (i < reasons.size() ? platform::ReasonWord(reasons[i]) : "other") << '"';
    o << "], \"summary\": " << (summary.empty() ? "null" : JsonString(utf8(summary)));
    if (command == "rename" || command == "undo")
      o << ", \"journal_error\": " << (journalError_.empty() ? "null" : JsonString(journalError_));
    o << ", \"unconvertible\": [";
    for (std::size_t i = 0; i < unconvertible_.size(); ++i)
      o << (i ? ", " : "") << JsonString(platform::EscapedNativeText(unconvertible_[i]));
    o << "], \"rows\": [";
    // Each row becomes an object with one key per column plus "ticked". In the folder column
    // ShowSeparators is applied to the text before it is converted to UTF-8.
    if (list) {
      static const char* const kKeys[kColumnCount] = {"name",     "preview",  "size",
                                                      "type",     "attributes", "created",
                                                      "accessed", "modified", "folder"};
      list->ReadRows([&](const FileList::Rows& rows) {
        std::string text;
        for (std::size_t r = 0; r < rows.size(); ++r) {
          o << (r ? ",\n  " : "\n  ") << '{';
          for (int k = 0; k < kColumnCount; ++k) {
            text.clear();
            rows.AppendText(r, k, text);
            if (k == kColFolder) platform::ShowSeparators(text);
            o << JsonString(kKeys[k]) << ": " << JsonString(utf8(text)) << ", ";
          }
          o << "\"ticked\": " << (rows.Ticked(r) ? "true" : "false") << '}';
        }
        // The callback's return value is not used here.
        return 0;
      });
    }
    o << "]}\n";
    out_ << o.str();
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool json_;
  corvanel::Refusal refusal_;
  bool hasRefusal_ = false;
  std::vector<std::string> unconvertible_;
  std::string journalError_;
  std::string line_;  // one output line, kept from line to line
};

// gbk is the absolute path in GBK, as checkPaths makes it.
struct LoadedPath {
  std::string gbk;
  bool folder = false;
};

// Every path is converted and checked before anything is loaded, so one bad path stops the command
// before any file is read.
std::vector<LoadedPath> checkPaths(const std::vector<std::string>& paths) {
  std::vector<LoadedPath> out;
  for (const auto& p : paths) {
    auto gbk = platform::AbsolutePathFromNative(p);
    if (!gbk) throw UsageError{"路径无法转换为 GBK: " + p};
    if (!platform::PathExists(*gbk)) throw UsageError{"路径不存在: " + p};
    out.push_back({*gbk, platform::IsFolder(*gbk)});
  }
  return out;
}

// `readFacts` false when nothing will read the size, type, attribute and time columns.
void loadPaths(Workspace& ws, const std::vector<LoadedPath>& paths, const FilterSettings& filter, bool readFacts) {
  // Each PATH appends to the same list instead of replacing it.
  ws.clearBeforeRead = false;  // one list for all PATHs, starting empty
  for (const auto& p : paths) {
    if (p.folder) {
      ReadTreeFolder(ws, p.gbk, filter, readFacts);
    } else {
      PendingDrop drop;
      std::string folder, name;
      // The name is split after the last separator: "/a/b.mp3" gives folder "/a/" (separator kept)
      // and name "b.mp3", which are then loaded as one dropped file.
      const auto slash = FindLastSeparator(p.gbk);
      folder = p.gbk.substr(0, slash + 1);
      name = p.gbk.substr(slash + 1);
      AcceptDroppedPath(ws, drop, filter, folder, name, static_cast<int>(p.gbk.size()), 1, readFacts);
    }
  }
  // Every load ends by ticking every row of the list.
}

// --sort COLUMN[:desc]: the column by title or number, and the direction.
struct SortChoice {
  // column -1 means no sort was asked for.
  int column = -1;
  bool descending = false;
};
SortChoice parseSort(const std::string& text) {
  SortChoice choice;
  std::string name = text;
  // rfind splits at the last colon, so "修改时间:desc" gives the column "修改时间" in descending order.
  // Without a colon the order is ascending, and any suffix other than asc or desc is an error.
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    const std::string direction = text.substr(colon + 1);
    if (direction != "desc" && direction != "asc") throw UsageError{"--sort 的方向无效: " + text};
    choice.descending = direction == "desc";
    name = text.substr(0, colon);
  }
  // The column is looked up in GBK; a name that cannot be converted ends with the same
  // invalid-column error as an unknown one.
  const auto gbk = platform::Utf8ToGbk(name);
  choice.column = gbk ? SortColumnFromName(*gbk) : -1;
  if (choice.column < 0) throw UsageError{"--sort 的列无效: " + text};
  return choice;
}

int tagVersionFrom(const std::vector<std::string>& sets) {
  // The 媒体 page's version radios choose what undo writes back; no other control counts.
  const PanelDef* media = FindPanel("媒体");
  // A fresh 媒体 settings object, with a clone of its starting state so checkRadioGroups can compare
  // against it.
  auto settings = media->makeSettings();
  const auto before = settings->Clone();
  for (const auto& text : sets) {
    std::string name, value;
    int item = 0;
    splitAssignment(text, name, item, value);
    if (name != "单选框标签版本1" && name != "单选框标签版本2")
      throw UsageError{"未知控件: " + name + "\nundo 只接受 单选框标签版本1, 单选框标签版本2"};
    assign({settings.get()}, text, "媒体");
  }
  checkRadioGroups(before.get(), settings.get());
  ControlValue version1;
  // Version 1 only when its radio is selected and readable; every other case gives 2.
  return settings->Get("单选框标签版本1", version1) && std::get<bool>(version1) ? 1 : 2;
}

// --journal, else the user's state folder; never a shared temporary folder.
std::string journalPathFor(const Options& o) {
  if (!o.journal.empty()) return o.journal;
  if (auto path = DefaultJournalPath()) return *path;
  throw UsageError{"未设置 HOME 或 XDG_STATE_HOME，无法确定撤销记录的位置；请用 --journal FILE 指定"};
}

// The tag version and journal path are settled first, so their usage errors come before the
// journal is touched.
int runUndo(const Options& o, std::ostream& out, std::ostream& err) {
  const int tagVersion = tagVersionFrom(o.sets);
  const std::string journalPath = journalPathFor(o);
  RecordingNotifier notifier;
  Workspace ws(notifier, o.ticks);
  Output output(out, err, o.json);
  auto journal = ReadJournal(journalPath);
  // A missing journal falls to the default case and leaves an empty undo, which is not an error;
  // the other reasons are reported and the undo goes on with nothing to replay.
  if (!journal) {
    switch (journal.reason()) {
      case platform::Reason::NotRegular: output.JournalError("撤销记录不是普通文件: " + journalPath); break;
      case platform::Reason::TooLarge: output.JournalError("撤销记录过大: " + journalPath); break;
      case platform::Reason::Malformed: output.JournalError("不是撤销记录: " + journalPath); break;
      default: break;  // none to read: nothing to undo
    }
  }
  // A truncated or unfinished journal is still undone as far as its complete records go, but the
  // problem is reported and the exit status becomes kExitFailures.
  std::string journalProblem;
  if (journal && journal->truncated)
    journalProblem = "撤销记录不完整：找到 " + std::to_string(journal->records.size()) +
                     " 条完整记录，其后的内容被截断或无法识别；上次更名没有完成";
  else if (journal && !journal->complete)
    journalProblem = "上次更名没有完成：撤销记录中有 " + std::to_string(journal->records.size()) +
                     " 条记录，没有完成标记";
  // The records to replay: a journal of format 3 keeps those already undone, marked.
  const bool format2 = journal && journal->format == 2;
  std::vector<std::uint32_t> indices;
  if (journal) {
    ws.run.processedCount = journal->processedCount;
    // Each record not already undone becomes a ticked row named as the file is named now: the new
    // name for a rename, otherwise the old one. r.row points at that row, and indices maps the row
    // to the record's place in the journal, which marks needs.
    for (std::size_t i = 0; i < journal->records.size(); ++i) {
      if (journal->states[i].undo == UndoMark::Undone) continue;
      UndoRecord& r = journal->records[i];
      FileListRow listRow;
      listRow.columns[kColFolder] = r.directory;
      listRow.columns[kColName] = r.kind == ChangeKind::Rename ? r.newName : r.oldName;
      listRow.ticked = true;
      ws.list.Append(std::move(listRow));
      r.row = static_cast<std::int32_t>(indices.size());
      indices.push_back(journal->states[i].index);
      ws.undoLog.push_back(std::move(r));
    }
  }
  // A resumed undo knows from its mark that files under their old names were put back.
  JournalWriter marksWriter;
  // Writes an undone mark for journal record indices[row] through marksWriter as each file is put
  // back.
  JournalUndoMarks marks(marksWriter, indices);
  platform::Status marksStarted;
  // Only a non-empty undo opens the journal for marks.
  if (!ws.undoLog.empty()) {
    // A journal of format 2 only notes that its undo began; a failure to note it changes nothing.
    const platform::Status undoStarted = marksWriter.StartUndo(journalPath);
    if (!format2) marksStarted = undoStarted;
  }
  // Names before the undo, compared afterwards to list only the rows that changed.
  std::vector<std::string> before;
  for (int i = 0; i < ws.list.RowCount(); ++i) before.push_back(ws.list.Text(i, kColName));
  // marks is passed only for format 3 when StartUndo succeeded; the third argument tells
  // UndoLastRun that an earlier undo of this journal had begun.
  const UndoResult result =
      UndoLastRun(ws, tagVersion, journal && journal->undoStarted, format2 || !marksStarted ? nullptr : &marks);
  if (!result.done) {
    const auto balloons = notifier.Balloons();
    // The refusal shown is the last balloon the notifier recorded.
    output.Refusal(corvanel::Refusal{balloons.back().title, balloons.back().text});
    output.Finish("undo", false, 0, {}, {}, {}, &ws.list);
    return kExitRefused;
  }
  std::vector<bool> notMade(before.size());
  // Rows in notMade may have a changed name in the list but were not put back on disk, so they are
  // not printed as done.
  for (int row : result.notMade) notMade[static_cast<std::size_t>(row)] = true;
  for (int i = 0; i < ws.list.RowCount(); ++i) {
    const std::string now = ws.list.Text(i, kColName);
    if (now != before[static_cast<std::size_t>(i)] && !notMade[static_cast<std::size_t>(i)])
      output.Line(before[static_cast<std::size_t>(i)], now);
  }
  bool failed = !result.failures.empty();
  if (!journalProblem.empty()) {
    output.JournalError(journalProblem);
    failed = true;
  }
  // A journal of format 2 goes once undone; one of format 3 keeps the marks of the undo.
  if (format2 && !ClearJournal(journalPath)) {
    output.JournalError("无法清空撤销记录: " + journalPath);
    failed = true;
  }
  // When marks were started, the result of writing them counts. Otherwise marksStarted itself is
  // tested, so a format 3 journal whose StartUndo failed is reported here.
  if (const platform::Status& written = marksStarted ? result.marked : marksStarted; !written) {
    output.JournalError("无法写入撤销记录: " + journalPath);
    failed = true;
  }
  output.Finish("undo", true, ws.run.processedCount, result.failures, result.failureReasons, result.summary,
                &ws.list);
  // The undo summary has no failure part of its own: the records not put back are listed.
  if (!o.json)
    for (const auto& name : result.failures) err << "未能撤销: " << utf8(name) << '\n';
  return failed ? kExitFailures : kExitOk;
}

// One block per file, with a field name before each value and "-" when no tag of that version is
// read. The name arrays follow the order of Field(i).
std::string tagsText(const std::string& path) {
  std::ostringstream o;
  o << GbkToUtf8Lossy(path) << '\n';
  Id3v1Fields v1;
  static const char* const kV1[] = {"tagId", "title", "artist", "album", "year",
                                    "comment", "zeroByte", "track", "genre"};
  static const char* const kV2[] = {"tagId", "title", "artist", "originArtist", "composer",
                                    "album", "year", "comment", "lyrics", "track",
                                    "genre", "url", "rightsNotice", "encodedBy"};
  if (ReadId3v1(path, v1)) {
    o << "  ID3v1:\n";
    for (int i = 0; i < Id3v1Fields::kCount; ++i) o << "    " << kV1[i] << ": " << utf8(v1.Field(i)) << '\n';
  } else {
    o << "  ID3v1: -\n";
  }
  Id3v2Fields v2;
  if (ReadId3v2(path, v2)) {
    o << "  ID3v2:\n";
    for (int i = 0; i < Id3v2Fields::kCount; ++i) o << "    " << kV2[i] << ": " << utf8(v2.Field(i)) << '\n';
  } else {
    o << "  ID3v2: -\n";
  }
  return o.str();
}

// The same fields as tagsText, with null for a version that has no tag.
std::string tagsJson(const std::string& path) {
  static const char* const kV1[] = {"tagId", "title", "artist", "album", "year",
                                    "comment", "zeroByte", "track", "genre"};
  static const char* const kV2[] = {"tagId", "title", "artist", "originArtist", "composer",
                                    "album", "year", "comment", "lyrics", "track",
                                    "genre", "url", "rightsNotice", "encodedBy"};
  std::ostringstream o;
  o << "{\"path\": " << JsonString(GbkToUtf8Lossy(path)) << ", \"id3v1\": ";
  Id3v1Fields v1;
  if (ReadId3v1(path, v1)) {
    o << '{';
    for (int i = 0; i < Id3v1Fields::kCount; ++i)
      o << (i ? ", " : "") << JsonString(kV1[i]) << ": " << JsonString(utf8(v1.Field(i)));
    o << '}';
  } else {
    o << "null";
  }
  o << ", \"id3v2\": ";
  Id3v2Fields v2;
  if (ReadId3v2(path, v2)) {
    o << '{';
    for (int i = 0; i < Id3v2Fields::kCount; ++i)
      o << (i ? ", " : "") << JsonString(kV2[i]) << ": " << JsonString(utf8(v2.Field(i)));
    o << '}';
  } else {
    o << "null";
  }
  o << '}';
  return o.str();
}

// All paths are checked before any output, so a usage error never leaves a half-written JSON
// array.
int runTags(const Options& o, std::ostream& out) {
  const auto paths = checkPaths(o.paths);
  if (o.json) out << "{\"files\": [";
  bool first = true;
  for (const auto& p : paths) {
    if (o.json) {
      out << (first ? "" : ", ") << tagsJson(p.gbk);
      first = false;
    } else {
      out << tagsText(p.gbk);
    }
  }
  if (o.json) out << "]}\n";
  return kExitOk;
}

// The steps run in order: settings (preset, then --set, then the radio check), paths, sort,
// journal path, load, sort of the rows, then either the listing or the run.
int runListOrRun(const Options& o, std::ostream& out, std::ostream& err) {
  const PanelDef* page = nullptr;
  if (!o.panel.empty()) {
    page = FindPanel(o.panel);
    if (!page) throw UsageError{UnknownPageMessage(o.panel)};
  }
  const PanelDef* filterPage = FindPanel("过滤");
  auto filterSettings = filterPage->makeSettings();
  auto pageSettings = page ? page->makeSettings() : nullptr;
  // When --panel names the filter page itself, pageTarget is null, so both preset lines and --set
  // assignments land in filterSettings alone.
  PanelSettings* pageTarget = page && page->page != kPageFilter ? pageSettings.get() : nullptr;
  const auto pageBefore = pageTarget ? pageTarget->Clone() : nullptr;
  const auto filterBefore = filterSettings->Clone();
  // Without --panel the preset is read as for the filter page.
  if (!o.preset.empty()) applyPreset(o.preset, page ? *page : *filterPage, pageTarget ? *pageTarget : *filterSettings, *filterSettings);
  // The page is listed first, so its controls win over filter controls of the same name.
  for (const auto& s : o.sets) assign({pageTarget, filterSettings.get()}, s, page ? page->title : "过滤");
  checkRadioGroups(pageBefore.get(), pageTarget);
  checkRadioGroups(filterBefore.get(), filterSettings.get());
  const auto paths = checkPaths(o.paths);
  const SortChoice sort = o.sort.empty() ? SortChoice{} : parseSort(o.sort);
  // Only rename resolves a journal path, so list and preview still work when HOME and
  // XDG_STATE_HOME are unset.
  const std::string journalPath = o.command == "rename" ? journalPathFor(o) : std::string();

  RecordingNotifier notifier;
  Workspace ws(notifier, o.ticks);
  ws.identityFromLoad = true;  // the run follows the load at once
  ws.list.SetShownInColumns(false);
  Output output(out, err, o.json);
  const FilterSettings filter = *filterSettings->As<FilterSettings>();
  // The fact columns are read by the list output, the JSON rows, the input filter and a
  // sort; the panels read what they need from the files themselves.
  const bool readFacts = o.command == "list" || o.json || filter.enabled || sort.column >= 0;
  loadPaths(ws, paths, filter, readFacts);
  if (sort.column >= 0) SortRows(ws.list, sort.column, sort.descending);
  // Names that do not convert losslessly were not loaded; they are only reported.
  if (auto bad = notifier.UnconvertibleNames(); !bad.empty()) output.Unconvertible(bad);

  if (o.command == "list") {
    if (!o.json) {
      ws.list.ReadRows([&](const FileList::Rows& rows) {
        std::string text;
        for (std::size_t r = 0; r < rows.size(); ++r) {
          for (int k = 0; k < kColumnCount; ++k) {
            if (k) text += '\t';
            const std::size_t at = text.size();
            rows.AppendUtf8Text(r, k, text);
            if (k == kColFolder) platform::ShowSeparators(text, at);
          }
          text += '\n';
          // Output is written in pieces of a little over 64 KiB (1 << 16 bytes), so a large
          // listing never builds one huge string. Columns are tab-separated, and ShowSeparators is
          // given `at` so it touches only the folder text just appended.
          if (text.size() > (1u << 16)) {
            out << text;
            text.clear();
          }
        }
        out << text;
        return 0;
      });
    }
    // processed is the number of rows listed, and the summary is the notifier's status text.
    output.Finish("list", true, ws.list.RowCount(), {}, {}, notifier.StatusText(), &ws.list);
    return kExitOk;
  }

  const RunMode mode = o.command == "rename" ? RunMode::Rename : RunMode::Preview;
  std::vector<std::string> failures;
  // Called for each processed row; if standard output is closed, for example by a reader that
  // quits early, the run is stopped in the same way as by the 停止 button.
  ws.onProcessed = [&](const std::string& oldName, const std::string& newName, bool ok) {
    // A closed output stops the run as 停止 does.
    if (!output.Line(oldName, newName)) ws.control.SetState(RunState::Stopped);
    if (!ok) failures.push_back(oldName);
  };
  // A rename that gets past the empty list and the 过滤 page replaces the journal before
  // anything changes; one that cannot start its journal changes nothing.
  JournalWriter journal;
  // page is set here because preview and rename need --panel. An empty list or the filter page
  // gets no journal, so the previous journal is kept.
  const bool journaled = mode == RunMode::Rename && ws.list.RowCount() > 0 && page->page != kPageFilter;
  // The header records the command line and the page title in GBK. If the journal cannot start,
  // the run never happens and the command exits with kExitFailures.
  if (const platform::Status started = journaled ? journal.Start(journalPath, NewRunHeader(JournalFrontCommandLine(), platform::Gbk(page->title)))
                                                          : platform::Status(); !started) {
    output.JournalError("无法写入撤销记录: " + started.failure().message);
    output.Finish(o.command, false, 0, {}, {}, {}, &ws.list);
    return kExitFailures;
  }
  // pageSettings is passed rather than pageTarget, so the filter page still receives its own
  // settings object.
  const RunResult result = ExecuteRun(ws, mode, page->page, pageSettings.get(), journaled ? &journal : nullptr);
  bool journalFailed = false;
  // The journal is finished with the processed count even when the run was refused or stopped.
  if (const platform::Status finished = journaled ? journal.Finish(ws.run.processedCount) : platform::Status();
      !finished) {
    output.JournalError("无法写入撤销记录: " + finished.failure().message);
    journalFailed = true;
  }
  if (result.refusal) output.Refusal(*result.refusal);
  // A run that did not end as Done reports nothing as processed; its exit status is kExitRefused
  // unless the journal also failed.
  if (result.outcome != RunOutcome::Done) {
    output.Finish(o.command, false, 0, {}, {}, {}, &ws.list);
    return journalFailed ? kExitFailures : kExitRefused;
  }
  output.Finish(o.command, true, ws.run.processedCount, failures, ws.run.failureReasons,
                notifier.StatusText(), &ws.list);
  return failures.empty() && !journalFailed ? kExitOk : kExitFailures;
}

}  // namespace

// Commands that RunInfoCommand handles return its status without parsing options. Only UsageError
// is caught here; any other exception leaves Run.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::TickSource ticks) {
  if (const auto status = RunInfoCommand(args, out, err)) return *status;
  try {
    Options o = parseOptions(args);
    o.ticks = ticks;
    if (o.command == "undo") return runUndo(o, out, err);
    if (o.command == "tags") return runTags(o, out);
    return runListOrRun(o, out, err);
  } catch (const UsageError& e) {
    err << "corvanel-cli: " << e.message << '\n' << kUsageHint;
    return kExitUsage;
  }
}

}  // namespace corvanel::cli
