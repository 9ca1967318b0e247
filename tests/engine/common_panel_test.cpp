/*
 * Checks the common numbering page, from its pure functions up to full runs. ToLetterSequence,
 * FormatCounter, ReadStartAndStep, ComputeCommon and UpdateNumberExample are tested directly. The
 * routine from CommonPanelDef is then driven entry by entry to show that its counter starts once
 * and advances on each Compute. ExecuteRun on a Workspace and the CLI runs show that unticked rows
 * do not take a counter value, while entries skipped as unchanged do. Refusals, focus targets and
 * help titles are compared as texts.
 */
#include "engine/common_panel.h"

#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;
using test::U;

TEST(LetterSequence, BijectiveBase26) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {-1, ""}, {0, ""}, {1, "a"}, {26, "z"}, {27, "aa"}, {52, "az"},
      {53, "ba"}, {702, "zz"}, {703, "aaa"}, {18278, "zzz"}, {18279, "aaaa"},
  };
  // The sequence has no zero digit: 26 is z, 27 is aa (1×26+1), 702 is zz (26×26+26) and 703 is
  // aaa, while 0 and negatives give an empty string. A second argument of false gives capitals.
  for (const auto& [n, text] : cases) EXPECT_EQ(ToLetterSequence(n, true), text) << n;
  EXPECT_EQ(ToLetterSequence(27, false), "AA");
  EXPECT_EQ(ToLetterSequence(703, false), "AAA");
}

// n is the counter value and digits the padding width as passed. The four flags follow
// FormatCounter's argument order: capitals, amount, simplified, equal width.
struct CounterCase {
  const char* name;
  std::int64_t n;
  std::int32_t digits;
  bool capitals, amount, simplified, equalWidth;
  const char* expected;  // UTF-8
};

class Counter : public ::testing::TestWithParam<CounterCase> {};

// Plain formatting puts `digits` zeros before the number whatever its length, so 10 with 2 gives
// 0010. Equal width instead pads or cuts to digits+1 characters, keeping the rightmost: 5 gives
// 005, 1234 gives 234, and 12 with 0 gives 2. For -5 with 1, the zero goes before the sign.
TEST_P(Counter, Formats) {
  const auto& c = GetParam();
  EXPECT_EQ(U(FormatCounter(c.n, c.digits, c.capitals, c.amount, c.simplified, c.equalWidth)),
            c.expected);
}

// With capitals, padding zeros become 零 and equal width is ignored. The amount form follows the
// zero and the number each with 元整, so 2 with one digit gives 零元整贰元整.
INSTANTIATE_TEST_SUITE_P(
    Cases, Counter,
    ::testing::Values(
        CounterCase{"Plain", 7, 0, false, false, false, false, "7"},
        CounterCase{"NegativeDigitsPadNothing", 7, -3, false, false, false, false, "7"},
        CounterCase{"ZerosBefore", 10, 2, false, false, false, false, "0010"},
        CounterCase{"ZerosBeforeHundred", 100, 2, false, false, false, false, "00100"},
        CounterCase{"EqualWidthPads", 5, 2, false, false, false, true, "005"},
        CounterCase{"EqualWidthFits", 123, 2, false, false, false, true, "123"},
        CounterCase{"EqualWidthCuts", 1234, 2, false, false, false, true, "234"},
        CounterCase{"EqualWidthThousand", 1000, 2, false, false, false, true, "000"},
        CounterCase{"EqualWidthNoDigits", 12, 0, false, false, false, true, "2"},
        CounterCase{"Negative", -5, 1, false, false, false, false, "0-5"},
        CounterCase{"Capitals", 3, 2, true, false, true, false, "零零叁"},
        CounterCase{"CapitalsTraditional", 12, 0, true, false, false, false, "壹拾貳"},
        CounterCase{"CapitalsIgnoreEqualWidth", 1234, 0, true, false, true, true, "壹仟贰佰叁拾肆"},
        CounterCase{"CapitalsAmount", 2, 1, true, true, true, false, "零元整贰元整"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Counter, HugeDigitCountStaysBounded) {
  // A two-billion digit count must not build a string that long, so the result is bounded.
  // Capitals get a larger bound because each of their characters takes several bytes.
  EXPECT_LE(FormatCounter(1, 2000000000, false, false, false, false).size(), 2000u);
  EXPECT_LE(FormatCounter(1, 2000000000, true, false, true, false).size(), 4000u);
}

TEST(StartAndStepTest, LowerBounds) {
  struct Row {
    const char* start;
    const char* step;
    bool letters;
    std::int32_t wantStart, wantStep;
  };
  const Row rows[] = {
      {"1", "1", false, 1, 1},   {"0", "-3", true, 1, 1},  {"0", "0", false, 0, 1},
      {"-5", "2", false, -5, 2}, {"abc", "x", true, 1, 1}, {"3.9", "2.5", false, 3, 2},
      {"12abc", "7", false, 12, 7},
  };
  // Decimals are truncated and leading digits are read, so 3.9 gives 3 and 12abc gives 12. A step
  // below 1 becomes 1. With letters, a start below 1 becomes 1 because sequences begin at a, while
  // without letters a start of 0 or -5 stays as it is.
  for (const auto& r : rows) {
    CommonSettings s;
    s.start = r.start;
    s.step = r.step;
    s.letters = r.letters;
    const auto got = ReadStartAndStep(s);
    EXPECT_EQ(got.start, r.wantStart) << r.start << " " << r.step;
    EXPECT_EQ(got.step, r.wantStep) << r.start << " " << r.step;
  }
}

struct ComputeCase {
  const char* name;
  std::function<void(CommonSettings&)> set;
  const char* main;
  const char* ext;
  bool folder;
  std::int64_t counter;
  const char* wantMain;
  const char* wantExt;
};

class Compute : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(Compute, NewNameParts) {
  const auto& c = GetParam();
  CommonSettings s;
  c.set(s);
  Entry entry;
  // A folder, or a file without an extension, has oldName equal to main alone. So folder.v2 stays
  // one name and its ext is empty.
  entry.oldName = G(c.folder || std::string(c.ext).empty() ? c.main
                                                            : std::string(c.main) + "." + c.ext);
  entry.newMain = G(c.main);
  entry.newExt = G(c.ext);
  entry.isFolder = c.folder;
  ComputeCommon(s, c.counter, entry);
  EXPECT_EQ(U(entry.newMain), c.wantMain);
  EXPECT_EQ(U(entry.newExt), c.wantExt);
}

// Leaves keep-main for the new-main-plus-counter mode. With newMain empty, the main becomes the
// counter alone, as EmptyNewMain shows.
void newMainIncrement(CommonSettings& s) {
  s.keepMain = false;
  s.incrementNewMain = true;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Compute,
    ::testing::Values(
        ComputeCase{"EmptyNewMain", newMainIncrement, "a", "txt", false, 1, "1", "txt"},
        ComputeCase{"NewMainText",
                    [](CommonSettings& s) {
                      newMainIncrement(s);
                      // The new main, the counter and the attached symbol join as 第3集 for counter
                      // 3.
                      s.newMain = G("第");
                      s.symbol = G("集");
                      s.attachSymbol = true;
                    },
                    "a", "txt", false, 3, "第3集", "txt"},
        ComputeCase{"OldMainLeftWithSymbolAfter",
                    [](CommonSettings& s) {
                      s.keepMain = false;
                      s.incrementOldMain = true;
                      // counterLeft puts the counter before the old main, and the symbol follows
                      // it, giving 1-a.
                      s.counterLeft = true;
                      s.attachSymbol = true;
                      s.symbol = "-";
                    },
                    "a", "txt", false, 1, "1-a", "txt"},
        ComputeCase{"SymbolLeft",
                    [](CommonSettings& s) {
                      s.keepMain = false;
                      s.incrementOldMain = true;
                      s.attachSymbol = true;
                      // symbolLeft puts the symbol before the counter, giving a_2.
                      s.symbolLeft = true;
                      s.symbol = "_";
                    },
                    "a", "txt", false, 2, "a_2", "txt"},
        ComputeCase{"SymbolUncheckedIsNotAttached",
                    [](CommonSettings& s) {
                      newMainIncrement(s);
                      // Symbol text alone adds nothing while attachSymbol stays unchecked.
                      s.symbol = "-";
                    },
                    "a", "txt", false, 2, "2", "txt"},
        ComputeCase{"BothPartsShareTheCounterText",
                    [](CommonSettings& s) {
                      s.keepMain = false;
                      s.incrementOldMain = true;
                      // Both parts receive the same counter text, so a.txt with counter 1 becomes
                      // a1 and txt1.
                      s.keepExt = false;
                      s.incrementOldExt = true;
                    },
                    "a", "txt", false, 1, "a1", "txt1"},
        ComputeCase{"UniformEmptyExtensionRemovesIt",
                    [](CommonSettings& s) {
                      s.keepExt = false;
                      // Uniform naming with an empty newExt removes the extension.
                      s.uniformExt = true;
                    },
                    "x", "txt", false, 1, "x", ""},
        ComputeCase{"UniformExtensionOnFolderKeepsName",
                    [](CommonSettings& s) {
                      // A folder has no extension, so uniform naming leaves folder.v2 whole.
                      s.keepExt = false;
                      s.uniformExt = true;
                    },
                    "folder.v2", "", true, 1, "folder.v2", ""},
        ComputeCase{"NewExtensionOnFolder",
                    [](CommonSettings& s) {
                      s.keepExt = false;
                      s.incrementNewExt = true;
                      // A new extension with a counter is added to a folder as bak4.
                      s.newExt = "bak";
                    },
                    "folder", "", true, 4, "folder", "bak4"},
        ComputeCase{"LettersCapital",
                    [](CommonSettings& s) {
                      newMainIncrement(s);
                      s.letters = true;
                      // Letters with capitals turn 27 into AA.
                      s.capitals = true;
                    },
                    "a", "txt", false, 27, "AA", "txt"},
        ComputeCase{"LettersLower",
                    [](CommonSettings& s) {
                      newMainIncrement(s);
                      s.letters = true;
                    },
                    "a", "txt", false, 27, "aa", "txt"},
        ComputeCase{"ChineseCapitalsWithZeros",
                    [](CommonSettings& s) {
                      newMainIncrement(s);
                      s.capitals = true;
                      s.simplified = true;
                      // One padding digit with Chinese capitals turns 11 into 零壹拾壹.
                      s.digits = "1";
                    },
                    "a", "txt", false, 11, "零壹拾壹", "txt"}),
    [](const auto& row) { return std::string(row.param.name); });

// The routine from def.start keeps its counter across Compute calls. Start 5 and step -2, raised
// to 1, give 5, 6 and 7 for three entries, each replacing the main x.
TEST(CommonRoutineTest, CounterStartsOnceAndAdvancesPerComputedEntry) {
  const PanelDef def = CommonPanelDef();
  auto settings = def.makeSettings();
  ASSERT_TRUE(settings->Set("单选框新主名递增", true));
  ASSERT_TRUE(settings->Set("编辑框数字起始值", std::string("5")));
  ASSERT_TRUE(settings->Set("编辑框数字间隔值", std::string("-2")));  // raised to 1
  RecordingNotifier notifier;
  PanelContext context{notifier};
  PanelStart start = def.start(*settings, context);
  ASSERT_TRUE(start.routine);
  std::vector<std::string> mains;
  for (int i = 0; i < 3; ++i) {
    Entry entry;
    entry.newMain = "x";
    Action action;
    EXPECT_EQ(start.routine->Compute(entry, action), Step::Apply);
    mains.push_back(entry.newMain);
  }
  EXPECT_EQ(mains, (std::vector<std::string>{"5", "6", "7"}));
}

// Default settings keep both main and extension and are refused. Changing only the extension to
// uniform naming is accepted.
TEST(CommonRefusals, Texts) {
  const auto refusal = ValidateCommon(CommonSettings{});
  ASSERT_TRUE(refusal);
  EXPECT_EQ(U(refusal->title), "参数设置不正确");
  EXPECT_EQ(U(refusal->text), "错误信息：不能同时保持主名和扩展名不变");
  EXPECT_EQ(refusal->icon, BalloonIcon::Warning);
  CommonSettings onlyExt;
  onlyExt.keepExt = false;
  onlyExt.uniformExt = true;
  EXPECT_FALSE(ValidateCommon(onlyExt));

  // The symbol warning appears only when attachSymbol is checked and the symbol text is empty. An
  // unchecked box or a non-empty symbol gives no balloon.
  CommonSettings symbol;
  EXPECT_FALSE(CheckSymbolOnFocusLoss(symbol));
  symbol.attachSymbol = true;
  const auto empty = CheckSymbolOnFocusLoss(symbol);
  ASSERT_TRUE(empty);
  EXPECT_EQ(U(empty->title), "操作错误");
  EXPECT_EQ(U(empty->text), "附加符号不能为空！");
  EXPECT_EQ(empty->icon, BalloonIcon::Warning);
  symbol.symbol = "-";
  EXPECT_FALSE(CheckSymbolOnFocusLoss(symbol));
}

// Each increment or symbol box maps to the edit field that focus moves to. Old-main increment has
// no field of its own and gives an empty name.
TEST(CommonHandlers, FocusTargetsAndHelpTitles) {
  EXPECT_EQ(CommonFocusTarget("单选框新主名递增"), "编辑框主名");
  EXPECT_EQ(CommonFocusTarget("单选框新扩展名递增"), "编辑框扩展名");
  EXPECT_EQ(CommonFocusTarget("单选框扩展名统一命名"), "编辑框扩展名");
  EXPECT_EQ(CommonFocusTarget("选择框附加符号"), "编辑框附加符号");
  EXPECT_EQ(CommonFocusTarget("单选框原主名递增"), "");
  EXPECT_EQ(U(CommonMainHelp().title), "关于主名和递增");
  EXPECT_EQ(U(CommonExtHelp().title), "关于扩展名和递增");
  EXPECT_EQ(CommonExtHelp().icon, BalloonIcon::Information);
}

TEST(NumberExample, ShowsTheSecondNumber) {
  struct Row {
    const char* start;
    const char* step;
    const char* digits;
    bool letters;
    const char* expected;
  };
  const Row rows[] = {
      {"1", "1", "0", false, "2"},       {"1", "1", "2", false, "002"},
      {"26", "1", "0", true, "AA"},      {"1.6", "1.6", "0", false, "3"},
      {"0", "0", "0", true, ""},         {"-5", "1", "0", false, "-4"},
      {"abc", "", "1", false, "00"},     {"1e300", "1", "0", false, "9000000000000000000"},
  };
  // The example shows the second counter value. Start 1 and step 1 give 2, padded to 002 with two
  // digits. Letters from 26 give AA, and 1.6 plus 1.6 gives 3. -5 plus 1 gives -4, and start 0
  // with step 0 under letters shows nothing.
  for (const auto& r : rows) {
    CommonSettings s;
    s.start = r.start;
    s.step = r.step;
    s.digits = r.digits;
    s.letters = r.letters;
    s.capitals = true;     // ignored by the example
    s.equalWidth = true;   // ignored by the example
    EXPECT_EQ(UpdateNumberExample(s), r.expected) << r.start << " " << r.step;
  }
}

// A workspace list with rows whose tick the test chooses; previews go to column 1.
TEST(CommonRun, UntickedRowsDoNotAdvanceTheCounter) {
  TempDir dir;
  RecordingNotifier notifier;
  Workspace ws(notifier);
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
    dir.write(name);
    FileListRow row;
    row.columns[kColName] = name;
    row.columns[kColFolder] = dir.gbkFolder();
    // b.txt is unticked, so its preview stays empty and it takes no counter value; a, c and d get
    // 1, 2 and 3.
    row.ticked = std::string(name) != "b.txt";
    ws.list.Append(row);
  }
  const PanelDef* def = FindPanel("常用");
  ASSERT_NE(def, nullptr);
  auto settings = def->makeSettings();
  settings->Set("单选框新主名递增", true);
  settings->Set("编辑框主名", G("第"));
  // Preview mode writes each computed name into the preview column and renames nothing.
  ExecuteRun(ws, RunMode::Preview, kPageCommon, settings.get());
  EXPECT_EQ(U(ws.list.Text(0, kColPreview)), "第1.txt");
  EXPECT_EQ(ws.list.Text(1, kColPreview), "");
  EXPECT_EQ(U(ws.list.Text(2, kColPreview)), "第2.txt");
  EXPECT_EQ(U(ws.list.Text(3, kColPreview)), "第3.txt");
}

// 1.txt keeps its name (skipped as unchanged) and still takes counter value 1.
TEST(CommonCli, SkippedEntryStillAdvancesTheCounter) {
  TempDir dir;
  const std::string one = dir.write("in/1.txt");
  const std::string c = dir.write("in/c.txt");
  const auto r = RunCli({"rename", "--journal", dir.path() + "/journal", "--panel", "常用", "--set",
                         "单选框新主名递增=1", one, c});
  EXPECT_EQ(r.status, 0) << r.err;
  // With counter 1, 1.txt would be renamed to itself, so it is skipped, yet it uses up 1 and c.txt
  // gets 2.
  EXPECT_EQ(dir.list("in"), (std::vector<std::string>{"1.txt", "2.txt"}));
}

TEST(CommonCli, ThreeFilesNumbered) {
  TempDir dir;
  const std::string a = dir.write("in/a.txt");
  const std::string b = dir.write("in/b.txt");
  const std::string c = dir.write("in/c.txt");
  // Setting 编辑框主名 to empty makes each new main the counter alone.
  const auto r = RunCli({"rename", "--journal", dir.path() + "/journal", "--panel", "常用", "--set",
                         "单选框新主名递增=1", "--set", "编辑框主名=", a, b, c});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("a.txt >>> 1.txt"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("c.txt >>> 3.txt"), std::string::npos) << r.out;
  EXPECT_EQ(dir.list("in"), (std::vector<std::string>{"1.txt", "2.txt", "3.txt"}));
}

TEST(CommonCli, PreviewsOfNumberingOptions) {
  struct Row {
    std::vector<std::string> sets;
    const char* expected;
  };
  const Row rows[] = {
      {{"编辑框数字起始值=5", "编辑框数字位数=2", "选择框数位相等=1"}, "x.txt >>> 005.txt"},
      {{"编辑框数字起始值=123", "编辑框数字位数=2", "选择框数位相等=1"}, "x.txt >>> 123.txt"},
      {{"编辑框数字起始值=1234", "编辑框数字位数=2", "选择框数位相等=1"}, "x.txt >>> 234.txt"},
      {{"编辑框数字起始值=27", "选择框递增字母=1"}, "x.txt >>> aa.txt"},
      {{"编辑框数字起始值=27", "选择框递增字母=1", "选择框递增大写=1"}, "x.txt >>> AA.txt"},
      {{"编辑框数字起始值=0", "选择框递增字母=1"}, "x.txt >>> a.txt"},
      {{"选择框递增大写=1", "选择框数字到简体=1", "编辑框数字起始值=12"}, "x.txt >>> 壹拾贰.txt"},
  };
  TempDir dir;
  const std::string x = dir.write("x.txt");
  // Each row adds its settings after new-main increment and previews the one file x.txt. In the
  // letters row with start 0, the start is raised to 1 and shows a.
  for (const auto& row : rows) {
    std::vector<std::string> args = {"preview", "--panel", "常用", "--set", "单选框新主名递增=1"};
    for (const auto& set : row.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    args.push_back(x);
    const auto r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(row.expected), std::string::npos) << row.expected << "\n" << r.out;
  }
}

TEST(CommonCli, DefaultsAreRefused) {
  TempDir dir;
  const std::string x = dir.write("x.txt");
  const auto r = RunCli({"preview", "--panel", "常用", x});
  // The refusal from ValidateCommon ends the command with status 1 before any preview line is
  // written.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "参数设置不正确\n错误信息：不能同时保持主名和扩展名不变\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace corvanel
