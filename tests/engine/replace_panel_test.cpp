/*
 * Checks ComputeReplace against a table of names, replacing in the whole name, the main name or
 * the extension. It also checks the settings binding that maps control names onto ReplaceSettings
 * fields. Before each call, the name is split at its last dot into newMain and newExt. A
 * whole-name result lands entirely in newMain and leaves newExt empty.
 */
#include "engine/replace_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace corvanel;

TEST(ReplacePanel, ComputesFromWholeNameMainNameOrExtension) {
  enum Target { Whole, Main, Ext };
  struct Case {
    const char* name;
    Target target;
    const char* from;
    const char* to;
    const char* limit;
    bool caseSensitive;
    const char* main;
    const char* ext;
  };
  // The limit is text. "1" stops after the first match, so "aXbXc.txt" becomes "a-bXc.txt". Limits
  // "0" and "abc" still replace the extension. With case ignored, "abc" also removes "ABC".
  const Case cases[] = {
      {"a.b.txt", Whole, ".", "_", "", false, "a_b_txt", ""},
      {"banana.txt", Main, "a", "aa", "", false, "baanaanaa", "txt"},
      {"aXbXc.txt", Whole, "X", "-", "1", false, "a-bXc.txt", ""},
      {"ABCabc.txt", Whole, "abc", "", "", false, ".txt", ""},
      {"ABCabc.txt", Main, "abc", "", "", false, "", "txt"},
      {"ABCabc.txt", Main, "abc", "", "", true, "ABC", "txt"},
      {"x.txt", Ext, "txt", "", "0", false, "x", ""},
      {"x.TXT", Ext, "txt", "md", "abc", false, "x", "md"},
  };
  for (const auto& c : cases) {
    ReplaceSettings s;
    s.wholeName = c.target == Whole;
    s.mainOnly = c.target == Main;
    s.extOnly = c.target == Ext;
    s.source = c.from;
    s.target = c.to;
    s.limit = c.limit;
    s.caseSensitive = c.caseSensitive;
    Entry e;
    e.oldName = c.name;
    const std::string n = c.name;
    // Because rfind finds the last dot, "a.b.txt" splits into main "a.b" and extension "txt".
    const auto dot = n.rfind('.');
    e.newMain = n.substr(0, dot);
    e.newExt = n.substr(dot + 1);
    ComputeReplace(s, e);
    EXPECT_EQ(e.newMain, c.main) << c.name << " " << c.from;
    EXPECT_EQ(e.newExt, c.ext) << c.name << " " << c.from;
  }
}

TEST(ReplacePanel, SettingsBindingHoldsOneRadioPerGroup) {
  auto settings = ReplacePanelDef().makeSettings();
  // Setting the main-name radio clears the whole-name radio, so only one target of the group stays
  // set.
  ASSERT_TRUE(settings->Set("单选框替换主名", true));
  const auto* s = settings->As<ReplaceSettings>();
  EXPECT_FALSE(s->wholeName);
  EXPECT_TRUE(s->mainOnly);
  EXPECT_FALSE(settings->Set("编辑框替换源", true));  // wrong kind of value
  EXPECT_FALSE(settings->Set("不存在", true));
  // These settings still give ValidateReplace a result with a value.
  EXPECT_TRUE(ValidateReplace(*s).has_value());
}
