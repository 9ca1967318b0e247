// MakePlan over a small folder: one planned change per ticked row, in list order, with the
// kind of change and its new name or values, before any file is touched.
#include "run/plan.h"

#include "engine/replace_panel.h"
#include "media/enhanced_panel.h"
#include "run/panel_registry.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace corvanel;
using corvanel::test::TempDir;

namespace {

// A planned change as one line: row, old name, kind, new name (or "=" when unchanged),
// new attributes.
std::string describe(const PlannedChange& c) {
  // The label is picked by the integer value of the kind, so the kinds must keep the order rename,
  // attributes, times, tags for each line to name the right kind.
  static constexpr const char* kKinds[] = {"rename", "attributes", "times", "tags"};
  std::string line = std::to_string(c.entry.row) + " " + c.entry.oldName + " " +
                     kKinds[static_cast<int>(c.action.kind)] + " " + (c.unchanged ? "=" : c.newName);
  // Only attribute changes add their new value, printed as a number: with readOnly alone set,
  // every expected line ends in 1.
  if (c.action.kind == ChangeKind::Attributes) line += " " + std::to_string(c.action.newAttributes);
  return line;
}

}  // namespace

TEST(MakePlan, OneChangePerTickedRowWithItsKindAndNewValues) {
  struct Case {
    const char* label;
    int page;
    std::function<void(PanelSettings&)> set;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"rename", kPageReplace,
       [](PanelSettings& s) {
         auto& r = *s.As<ReplaceSettings>();
         // c.log has no ".txt", yet it stays in the plan because it is ticked, marked "=" for an
         // unchanged name rather than left out.
         r.source = ".txt";
         r.target = ".dat";
       },
       {"0 a.txt rename a.dat", "1 b.txt rename b.dat", "2 c.log rename ="}},
      {"attributes", kPageEnhanced,
       [](PanelSettings& s) {
         auto& e = *s.As<EnhancedSettings>();
         e.changeAttributes = true;
         e.readOnly = true;
       },
       {"0 a.txt attributes a.txt 1", "1 b.txt attributes b.txt 1", "2 c.log attributes c.log 1"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // d.txt also matches ".txt", so leaving it out of the plan can only come from its unticked
    // row.
    for (const char* name : {"a.txt", "b.txt", "c.log", "d.txt"}) dir.write(name, "x");
    test::RunFixture f;
    f.load(dir);
    ASSERT_EQ(f.names(), (std::vector<std::string>{"a.txt", "b.txt", "c.log", "d.txt"}));
    // Row 3 is d.txt, as the assertion just above proves for this load order.
    f.ws.list.SetTicked(3, false);
    // Settings come fresh from the panel table for each case, so the edits of one case never reach
    // the next.
    auto settings = PanelTable()[static_cast<std::size_t>(c.page)].makeSettings();
    c.set(*settings);
    std::optional<Refusal> refusal;
    const Plan plan = MakePlan(f.ws, c.page, *settings, &refusal);
    EXPECT_FALSE(refusal) << c.label;
    std::vector<std::string> lines;
    for (const PlannedChange& change : plan) lines.push_back(describe(change));
    EXPECT_EQ(lines, c.expected) << c.label;
    // The folder is listed after planning: MakePlan must have renamed or changed nothing on disk.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.txt", "b.txt", "c.log", "d.txt"})) << c.label;
  }
}

TEST(MakePlan, ARefusedPageGivesNoPlan) {
  TempDir dir;
  dir.write("a.txt");
  test::RunFixture f;
  f.load(dir);
  auto settings = PanelTable()[kPageReplace].makeSettings();  // no text to replace
  std::optional<Refusal> refusal;
  // A refused page gives an empty plan and fills the out-parameter with the panel's title and
  // message.
  EXPECT_TRUE(MakePlan(f.ws, kPageReplace, *settings, &refusal).empty());
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->title, test::G("参数设置不正确"));
  EXPECT_EQ(refusal->text, test::G("错误信息：替换源不能为空"));
}
