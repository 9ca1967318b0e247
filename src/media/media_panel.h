// The 媒体 page: new file names composed from MP3 tag fields, or new values written into
// chosen tag fields (ID3v1 or ID3v2).
#pragma once

#include "engine/panel.h"
#include "engine/tag_fields.h"

#include <optional>
#include <string>
#include <vector>

namespace corvanel {

inline constexpr int kId3v1ItemCount = 7;
inline constexpr int kId3v2ItemCount = 13;

struct MediaSettings {
  bool version1 = false;  // 单选框标签版本1
  bool version2 = true;   // 单选框标签版本2
  bool tagToName = true;  // 单选框标签到文件名
  bool tagToTag = false;  // 单选框标签到标签
  // Name lists: which fields make up the new name.
  std::vector<bool> nameItemsV1 = std::vector<bool>(kId3v1ItemCount);  // 列表框标签到文件名_版本1
  std::vector<bool> nameItemsV2 = std::vector<bool>(kId3v2ItemCount);  // 列表框标签到文件名_版本2
  // Write lists (列表框标签到标签_版本1/_版本2): which fields are written, and the value of
  // each item (GBK, the part of the item text after "：").
  std::vector<bool> writeChecksV1 = std::vector<bool>(kId3v1ItemCount);
  std::vector<bool> writeChecksV2 = std::vector<bool>(kId3v2ItemCount);
  std::vector<std::string> writeValuesV1 = std::vector<std::string>(kId3v1ItemCount);
  std::vector<std::string> writeValuesV2 = std::vector<std::string>(kId3v2ItemCount);
  std::string separator;     // 编辑框标签到文件名_间隔符 (GBK)
  std::string currentValue;  // 编辑框标签到标签_当前信息 (GBK)
};

// Item captions (UTF-8) of the ID3v1 and ID3v2 lists, in list order.
const std::vector<std::string>& Id3v1ItemCaptions();
const std::vector<std::string>& Id3v2ItemCaptions();
// The field of a TagFields half that list item `item` (0-based) stands for.
std::string& Id3v1ItemField(Id3v1Fields& fields, int item);
const std::string& Id3v1ItemField(const Id3v1Fields& fields, int item);

// The checked fields of the chosen name list, joined by the separator; empty fields are
// left out without a separator.
std::string ComposeName(const MediaSettings& s, const TagFields& tags, bool useV1);
// Reads the chosen version's tag of the file (GBK path) and composes the name from it.
std::string ComposeNameFromTags(const MediaSettings& s, const std::string& path, bool useV1);
// `old` with every checked item of the chosen write list set to its value.
TagFields BuildNewTagFields(const MediaSettings& s, const TagFields& old, bool useV1);

// One row of a run: Stop for a row that is no MP3 file or whose composed name is empty,
// else Apply with a rename or a tag write prepared.
Step ProcessMediaRow(const MediaSettings& s, Entry& entry, Action& action);

PanelDef MediaPanelDef();

// Write-list item texts: the caption alone, or caption + "：" + value (GBK).
std::string WriteItemText(const std::string& caption, const std::string& value);
std::string WriteItemCaption(const std::string& itemText);
std::string WriteItemValue(const std::string& itemText);
// The item text after the value edit box loses the focus with `content`: unchanged when
// the content is empty.
std::string WriteItemAfterEdit(const std::string& itemText, const std::string& content);

// The lists' context menu: 1 check every item, 2 uncheck every item, 3 invert.
void ApplyListMenu(std::vector<bool>& checks, int entry);

// Help popups of the links 如何操作 and 何谓ID3v1和ID3v2 (GBK).
Refusal MediaHowToHelp();
Refusal MediaId3Help();

}  // namespace corvanel
