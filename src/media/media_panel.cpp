/*
 * Implements the media page on top of the ID3v1 and ID3v2 readers. ProcessMediaRow drives each
 * row: it picks the tag version from `version1`, then either composes a new main name from the
 * checked fields of one tag, or reads the old tag and prepares a write whose new fields come from
 * BuildNewTagFields. The settings come from the mediaBindings table through MakeSettings.
 * Write-list item texts hold caption and value in one GBK string, split at a full-width colon.
 */
#include "media/media_panel.h"

#include "engine/gbk_text.h"
#include "engine/names.h"
#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/text_codec.h"

#include <array>

namespace corvanel {

using platform::Gbk;

namespace {

// ID3v1 list items stand for these fields of Id3v1Fields (by index).
constexpr std::array<int, kId3v1ItemCount> kId3v1ItemFields = {1, 2, 3, 4, 5, 7, 8};

// Made once on first call and kept. Item texts are GBK, so the colon is converted to GBK to match
// the bytes GbkFind searches.
const std::string& fullWidthColon() {
  static const std::string colon = Gbk("：");
  return colon;
}

// Only the chosen version's half is filled. When the read fails, that half stays
// default-constructed, so a name composes to empty and a write starts from empty fields.
TagFields readTags(const std::string& path, bool useV1) {
  TagFields tags;
  if (useV1) {
    Id3v1Fields fields;
    if (ReadId3v1(path, fields)) tags.id3v1 = fields;
  } else {
    Id3v2Fields fields;
    if (ReadId3v2(path, fields)) tags.id3v2 = fields;
  }
  return tags;
}


}  // namespace

const std::vector<std::string>& Id3v1ItemCaptions() {
  static const std::vector<std::string> captions = {"歌曲名", "演唱者", "所属专辑", "出品年代",
                                                    "注释信息", "音轨", "流派"};
  return captions;
}

const std::vector<std::string>& Id3v2ItemCaptions() {
  static const std::vector<std::string> captions = {"歌曲名", "演唱者", "原创者", "作曲者", "所属专辑",
                                                    "出品年代", "注释信息", "歌词", "音轨", "流派",
                                                    "网址", "版权", "编码格式"};
  return captions;
}

// Maps a list item to an Id3v1Fields index through kId3v1ItemFields; for example item 5 (音轨) gives
// Field(7). `item` must lie in 0..kId3v1ItemCount-1.
std::string& Id3v1ItemField(Id3v1Fields& fields, int item) {
  return fields.Field(kId3v1ItemFields[static_cast<std::size_t>(item)]);
}
const std::string& Id3v1ItemField(const Id3v1Fields& fields, int item) {
  return fields.Field(kId3v1ItemFields[static_cast<std::size_t>(item)]);
}

// ID3v2 items map to Field(item + 1). Example: title "A" and artist "B" checked with separator "-"
// gives "A-B". With the artist empty it gives "A", with no trailing separator.
std::string ComposeName(const MediaSettings& s, const TagFields& tags, bool useV1) {
  const std::vector<bool>& checks = useV1 ? s.nameItemsV1 : s.nameItemsV2;
  std::string result;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (!checks[i]) continue;
    const int item = static_cast<int>(i);
    const std::string& text = useV1 ? Id3v1ItemField(tags.id3v1, item) : tags.id3v2.Field(item + 1);
    if (text.empty()) continue;
    if (!result.empty()) result += s.separator;
    result += text;
  }
  return result;
}

std::string ComposeNameFromTags(const MediaSettings& s, const std::string& path, bool useV1) {
  return ComposeName(s, readTags(path, useV1), useV1);
}

// The loop stops at the shorter of the two lists. Unchecked items keep their old value, and a
// checked item with an empty value clears its field.
TagFields BuildNewTagFields(const MediaSettings& s, const TagFields& old, bool useV1) {
  TagFields result = old;
  const std::vector<bool>& checks = useV1 ? s.writeChecksV1 : s.writeChecksV2;
  const std::vector<std::string>& values = useV1 ? s.writeValuesV1 : s.writeValuesV2;
  for (std::size_t i = 0; i < checks.size() && i < values.size(); ++i) {
    if (!checks[i]) continue;
    const int item = static_cast<int>(i);
    std::string& field = useV1 ? Id3v1ItemField(result.id3v1, item) : result.id3v2.Field(item + 1);
    field = values[i];
  }
  return result;
}

Step ProcessMediaRow(const MediaSettings& s, Entry& entry, Action& action) {
  // The extension is compared in lower case, so "MP3" also qualifies. Folders are never processed.
  if (entry.isFolder || AsciiLowerText(entry.newExt) != "mp3") return Step::Stop;
  const bool useV1 = s.version1;
  // The version is recorded even on the rename path.
  action.tagVersion = useV1 ? 1 : 2;
  const std::string path = entry.Path();
  // Any state other than tagToName, including both radio flags false, falls through to a tag
  // write.
  if (s.tagToName) {
    std::string composed = ComposeNameFromTags(s, path, useV1);
    // An empty composed name stops the row rather than leaving the entry with an empty main name.
    if (composed.empty()) return Step::Stop;
    entry.newMain = std::move(composed);
    return Step::Apply;
  }
  // The old tags serve both as the base for the new fields and as the copy kept in the action,
  // marked by oldTagsGiven.
  const TagFields old = readTags(path, useV1);
  action.kind = ChangeKind::Tags;
  action.newTags = BuildNewTagFields(s, old, useV1);
  action.oldTags = old;
  action.oldTagsGiven = true;
  return Step::Apply;
}

// Each write list appears twice under one control name: once bound to its values and once to its
// checks, matching the NAME[k]=VALUE and NAME=1,3 forms.
static const std::vector<Binding<MediaSettings>>& mediaBindings() {
  using S = MediaSettings;
  static const std::vector<Binding<S>> table = {
      {{"单选框标签版本1", ControlKind::RadioButton, "标签版本", {}, "MP3_ID3v1", {}}, &S::version1},
      {{"单选框标签版本2", ControlKind::RadioButton, "标签版本", {}, "MP3_ID3v2", {}}, &S::version2},
      {{"单选框标签到文件名", ControlKind::RadioButton, "操作方向", {}, "读出原标签更改文件名", {}}, &S::tagToName},
      {{"单选框标签到标签", ControlKind::RadioButton, "操作方向", {}, "写入新标签更改标签信息", {}}, &S::tagToTag},
      {{"列表框标签到文件名_版本1", ControlKind::CheckList, {}, Id3v1ItemCaptions(), "读出原标签更改文件名", {}}, &S::nameItemsV1},
      {{"列表框标签到文件名_版本2", ControlKind::CheckList, {}, Id3v2ItemCaptions(), "读出原标签更改文件名", {}}, &S::nameItemsV2},
      // A write list has values (NAME[k]=VALUE) and checks (NAME=1,3) under one name.
      {{"列表框标签到标签_版本1", ControlKind::WriteList, {}, Id3v1ItemCaptions(), "写入新标签更改标签信息", {}}, &S::writeValuesV1},
      {{"列表框标签到标签_版本1", ControlKind::WriteList, {}, Id3v1ItemCaptions(), "写入新标签更改标签信息", {}}, &S::writeChecksV1},
      {{"列表框标签到标签_版本2", ControlKind::WriteList, {}, Id3v2ItemCaptions(), "写入新标签更改标签信息", {}}, &S::writeValuesV2},
      {{"列表框标签到标签_版本2", ControlKind::WriteList, {}, Id3v2ItemCaptions(), "写入新标签更改标签信息", {}}, &S::writeChecksV2},
      {{"编辑框标签到文件名_间隔符", ControlKind::EditBox, {}, {}, "间隔符", {}}, &S::separator},
      {{"编辑框标签到标签_当前信息", ControlKind::EditBox, {}, {}, "写入新标签更改标签信息", {}}, &S::currentValue},
  };
  return table;
}

PanelDef MediaPanelDef() {
  PanelDef def;
  def.page = kPageMedia;
  def.title = "媒体";
  def.makeSettings = [] { return MakeSettings(mediaBindings()); };
  // The check step never refuses, so every row reaches ProcessMediaRow.
  def.start = SimpleRoutine<MediaSettings>(
      [](const MediaSettings&) { return std::optional<Refusal>(); },
      [](const MediaSettings& s, Entry& entry, Action& action) { return ProcessMediaRow(s, entry, action); });
  return def;
}

std::string WriteItemText(const std::string& caption, const std::string& value) {
  return value.empty() ? caption : caption + fullWidthColon() + value;
}

// Splits at the first full-width colon; "歌曲名：X" gives caption "歌曲名". A text with no colon is all
// caption.
std::string WriteItemCaption(const std::string& itemText) {
  const auto colon = GbkFind(itemText, fullWidthColon());
  return colon == std::string::npos ? itemText : itemText.substr(0, colon);
}

// For the same "歌曲名：X" this gives "X". A text with no colon gives an empty value.
std::string WriteItemValue(const std::string& itemText) {
  const auto colon = GbkFind(itemText, fullWidthColon());
  return colon == std::string::npos ? std::string() : itemText.substr(colon + fullWidthColon().size());
}

// An empty content keeps the old value. Otherwise the value is replaced, and a colon is added even
// when the item had none.
std::string WriteItemAfterEdit(const std::string& itemText, const std::string& content) {
  if (content.empty()) return itemText;
  return WriteItemCaption(itemText) + fullWidthColon() + content;
}

// Entries other than 1, 2 and 3 leave every check as it was.
void ApplyListMenu(std::vector<bool>& checks, int entry) {
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (entry == 1) checks[i] = true;
    else if (entry == 2) checks[i] = false;
    else if (entry == 3) checks[i] = !checks[i];
  }
}

Refusal MediaHowToHelp() {
  return {Gbk("如何操作MP3标签信息？"),
          Gbk("本功能板块提供了对MP3标签信息的双向操作。\r\n\r\n"
              "其一是以MP3音乐的内置曲目标签信息（ID3）按照一定格式来重命名文件名，即以标签信息更改文件名\r\n"
              "其二是以新的标签信息代替或修改原先的标签信息，即写入新的标签信息。\r\n\r\n"
              "操作提示：\r\n\r\n"
              "标签（ID3）存在多种版本，这里提供了最常用的v1和v2版本的更名操作。\r\n\r\n"
              "不管是以标签信息更改文件名，还是写入新的标签信息，都可以自由切换所要操作的标签版本（只要单击单选框“MP3_ID3v1”或“MP3_ID3v2”即可切换版本）。\r\n\r\n"
              "当您切换到合适的标签（ID3）操作版本时，即可进一步选择是以原标签信息更改文件名，还是写入新的标签信息\r\n\r\n"
              "对于列表框，若读取标签信息更改文件名，则对列表框中被勾选的标签信息项以指定分隔符进行组合，以此更改文件名，而写入新的标签信息，则仅写出被勾选的标签信息项，不勾选的保留原信息。"),
          BalloonIcon::None};
}

Refusal MediaId3Help() {
  return {Gbk("何谓ID3v1和ID3v2"),
          Gbk("ID3 是 MP3 文件里记录曲目信息的标签，包括歌曲名、演唱者、所属专辑、出品年代、注释、音轨和流派等。\r\n\r\n"
              "ID3v1 是文件末尾固定的 128 个字节，以“TAG”三个字母开头，每一项的长度都有限制（歌曲名、演唱者、所属专辑各 30 个字节）。\r\n\r\n"
              "ID3v2 通常位于文件开头，以“ID3”开头，由若干个帧组成，每一项的长度不受限制，还可以保存歌词、作曲者、版权、网址等更多信息。\r\n\r\n"
              "同一个 MP3 文件可以同时带有这两种标签，也可以只有其中一种或都没有。"),
          BalloonIcon::None};
}

}  // namespace corvanel
