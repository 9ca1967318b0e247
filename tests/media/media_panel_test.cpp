/*
 * Unit tests for the media panel's functions: composing a file name from tag fields, building the
 * tag fields to write, the text of write-list items, the list context menu, and how command-line
 * values bind to the panel settings. SongTags gives ID3v1 and ID3v2 different values, so each
 * result shows which version a function read. The last test goes through the panel registry and
 * the generic control parser, the same path the command line uses to fill MediaSettings.
 */
#include "media/media_panel.h"

#include "run/panel_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;

// ID3v1 and ID3v2 hold different values ("T1" against "T"), so each result shows which version a
// function read.
TagFields SongTags() {
  TagFields t;
  t.id3v1.title = "T1";
  t.id3v1.artist = "A1";
  t.id3v1.track = "3";
  t.id3v1.genre = "17";
  t.id3v2.title = "T";
  t.id3v2.artist = "A";
  t.id3v2.album = "Al";
  t.id3v2.encodedBy = "E";
  return t;
}

TEST(ComposeName, FieldsInListOrderJoinedBySeparator) {
  struct Case {
    const char* name;
    bool useV1;
    std::vector<int> checked;  // 1-based items
    std::string separator;
    std::string expected;
  };
  // Item 1 is the title, 2 the artist and 13 encodedBy; in ID3v1, items 6 and 7 are track and
  // genre, so the last row joins T1, 3 and 17 with '.'.
  const Case cases[] = {
      {"title before artist whatever the order of checking", false, {2, 1}, " - ", "T - A"},
      {"empty field leaves no double separator", false, {1, 3, 2}, "_", "T_A"},
      {"last item", false, {13}, "", "E"},
      {"nothing checked", false, {}, "-", ""},
      {"only empty fields", false, {3, 4}, "-", ""},
      {"ID3v1 track and genre", true, {1, 6, 7}, ".", "T1.3.17"},
  };
  for (const auto& c : cases) {
    MediaSettings s;
    s.separator = c.separator;
    // Turns each 1-based item into its index in the name list of the version the case uses.
    for (int k : c.checked) (c.useV1 ? s.nameItemsV1 : s.nameItemsV2)[static_cast<std::size_t>(k - 1)] = true;
    EXPECT_EQ(ComposeName(s, SongTags(), c.useV1), c.expected) << c.name;
  }
}

TEST(ComposeName, EmptyTitleGivesTheArtistAlone) {
  MediaSettings s;
  s.separator = " - ";
  s.nameItemsV2[0] = s.nameItemsV2[1] = true;
  TagFields t = SongTags();
  t.id3v2.title.clear();
  EXPECT_EQ(ComposeName(s, t, false), "A");
}

TEST(BuildNewTagFields, CheckedItemsTakeTheirValuesOthersKeepTheOld) {
  MediaSettings s;
  s.writeChecksV2[0] = true;  // 歌曲名
  s.writeValuesV2[0] = "X";
  s.writeChecksV2[12] = true;  // 编码格式, checked without a value: emptied
  s.writeValuesV2[4] = "ignored, not checked";
  const TagFields old = SongTags();
  // false selects ID3v2; the result must equal the old fields with exactly two changes, so ID3v1
  // and every unchecked ID3v2 field are kept.
  const TagFields built = BuildNewTagFields(s, old, false);
  TagFields expected = old;
  expected.id3v2.title = "X";
  expected.id3v2.encodedBy.clear();
  EXPECT_EQ(built, expected);
}

TEST(BuildNewTagFields, Id3v1GenreOnly) {
  MediaSettings s;
  s.writeChecksV1[6] = true;  // 流派
  s.writeValuesV1[6] = "17";
  TagFields old = SongTags();
  old.id3v1.genre.clear();
  // Only the genre takes the value, though the old genre was empty; the track stays 3 and ID3v2 is
  // copied whole.
  const TagFields built = BuildNewTagFields(s, old, true);
  EXPECT_EQ(built.id3v1.genre, "17");
  EXPECT_EQ(built.id3v1.track, "3");
  EXPECT_EQ(built.id3v2, old.id3v2);
}

TEST(WriteListItems, CaptionValueAndEditing) {
  const std::string caption = G("歌曲名");
  // An empty value leaves the bare caption with no colon; a value is joined after a full-width
  // colon.
  EXPECT_EQ(WriteItemText(caption, ""), caption);
  const std::string withValue = WriteItemText(caption, "ABC");
  EXPECT_EQ(withValue, G("歌曲名：ABC"));
  EXPECT_EQ(WriteItemValue(withValue), "ABC");
  EXPECT_EQ(WriteItemValue(caption), "");
  EXPECT_EQ(WriteItemCaption(withValue), caption);
  EXPECT_EQ(WriteItemAfterEdit(withValue, "DEF"), G("歌曲名：DEF"));
  // Editing to an empty value keeps the old item instead of clearing it.
  EXPECT_EQ(WriteItemAfterEdit(withValue, ""), withValue);
  // Only the first full-width colon separates.
  EXPECT_EQ(WriteItemValue(G("注释信息：a：b")), G("a：b"));
}

TEST(WriteListItems, ContextMenu) {
  std::vector<bool> checks = {true, false, true};
  // Traced here: command 3 inverts each check, 1 checks all, 2 clears all.
  ApplyListMenu(checks, 3);
  EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
  ApplyListMenu(checks, 1);
  EXPECT_EQ(checks, (std::vector<bool>{true, true, true}));
  ApplyListMenu(checks, 2);
  EXPECT_EQ(checks, (std::vector<bool>{false, false, false}));
}

TEST(MediaSettingsBinding, WriteListTakesChecksAndValuesUnderOneName) {
  const PanelDef* def = FindPanel("媒体");
  ASSERT_NE(def, nullptr);
  auto settings = def->makeSettings();
  const ControlInfo* list = settings->Find("列表框标签到标签_版本2");
  ASSERT_NE(list, nullptr);
  ControlValue value;
  std::string error;
  // Index 0 carries the checks as 1-based items "1,3"; a positive index addresses one item's
  // value, so index 2 fills writeValuesV2[1].
  ASSERT_TRUE(ParseControlValue(*settings, *list, "1,3", 0, value, error)) << error;
  ASSERT_TRUE(settings->Set(list->name, value));
  ASSERT_TRUE(ParseControlValue(*settings, *list, "X", 2, value, error)) << error;
  ASSERT_TRUE(settings->Set(list->name, value));
  const MediaSettings* s = settings->As<MediaSettings>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->writeChecksV2[0]);
  EXPECT_FALSE(s->writeChecksV2[1]);
  EXPECT_TRUE(s->writeChecksV2[2]);
  EXPECT_EQ(s->writeValuesV2[1], "X");
  int named = 0;
  // Checks and values share one control name, which must appear exactly once among the controls.
  for (const auto& c : settings->Controls()) named += c.name == list->name;
  EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace corvanel
