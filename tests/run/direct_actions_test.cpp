// The 直接更名 links of the media and enhanced pages: one selected row, handled alone.
#include "media/enhanced_panel.h"
#include "media/id3v2.h"
#include "media/media_panel.h"
#include "platform/file_system.h"
#include "run/direct_actions.h"

#include "support/temp_dir.h"
#include "media/tag_bytes.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;

// Builds list rows by hand rather than loading a folder, so each test decides which rows exist;
// the row index passed to the direct calls is the order of the AddRow calls.
class DirectRename : public ::testing::Test {
 protected:
  test::TempDir dir;
  RecordingNotifier notifier;
  Workspace ws{notifier};

  // Row columns hold GBK text, so the folder is the GBK form of the temporary folder and the name
  // goes through G; nothing on disk is checked here.
  void AddRow(const std::string& name) {
    FileListRow row;
    row.columns[kColFolder] = dir.gbkFolder();
    row.columns[kColName] = G(name);
    ws.list.Append(row);
  }
};

TEST_F(DirectRename, MediaWithoutSelectionWarnsAndChangesNothing) {
  dir.write("a.mp3", "x");
  AddRow("a.mp3");
  // An index of -1 stands for no selected row: the file stays as it was, and the same balloon also
  // reaches the notifier.
  const DirectResult r = DirectRenameMedia(ws, MediaSettings{}, -1);
  EXPECT_EQ(r.balloon.title, G("尚未选择文件"));
  EXPECT_EQ(r.balloon.text, G("您尚未选择单个MP3音乐文件！"));
  EXPECT_EQ(r.balloon.icon, BalloonIcon::Warning);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(notifier.Balloons().back().title, G("尚未选择文件"));
}

TEST_F(DirectRename, MediaRenamesTheSelectedRow) {
  dir.write("a.mp3", test::Audio(100));
  dir.write("b.mp3", test::Audio(100));
  Id3v2Fields f;
  f.title = "Song";
  ASSERT_TRUE(WriteId3v2(dir.gbkFolder() + "b.mp3", f));
  AddRow("a.mp3");
  AddRow("b.mp3");
  MediaSettings s;
  s.nameItemsV2[0] = true;
  // Row 1 is b.mp3, the only file with a title tag, so its new name comes from that tag and the
  // balloon title is that name.
  DirectResult r = DirectRenameMedia(ws, s, 1);
  EXPECT_EQ(r.status, G("命名当前选择MP3文件成功"));
  EXPECT_EQ(r.balloon.title, "Song.mp3");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Song.mp3", "a.mp3"}));
  EXPECT_EQ(ws.control.State(), RunState::Stopped);
  // Row 0 names a.mp3, which carries no ID3v2 tag, so there is nothing to name it by and the
  // status reports failure.
  r = DirectRenameMedia(ws, s, 0);  // no tag: nothing to name it by
  EXPECT_EQ(r.status, G("命名当前选择MP3文件失败，请确保欲命名的MP3文件没有被占用！"));
}

TEST_F(DirectRename, EnhancedRefusalsAndApply) {
  dir.write("a.txt", "x");
  AddRow("a.txt");
  EnhancedSettings s;
  EXPECT_EQ(DirectApplyEnhanced(ws, s, -1).balloon.title, G("尚未选择文件"));
  const auto r = DirectApplyEnhanced(ws, s, 0);
  EXPECT_EQ(r.balloon.title, G("参数设置不正确"));
  EXPECT_EQ(r.balloon.text, G("修改属性和修改时间两者必居其一，您必须勾选其中的任一项才能更名。"));
  // Ticking attribute changes with archive meets the rule that one of the two must be chosen;
  // afterwards the file's attributes are exactly the archive bit.
  s.changeAttributes = s.archive = true;
  const auto done = DirectApplyEnhanced(ws, s, 0);
  EXPECT_EQ(done.status, G("命名当前选择文件成功"));
  EXPECT_EQ(done.balloon.title, "a.txt");
  EXPECT_EQ(platform::ReadAttributes(dir.gbkFolder() + "a.txt"), platform::kAttrArchive);
}

}  // namespace
}  // namespace corvanel
