// The 过滤 page: the input filter that decides which paths of a folder read become rows,
// and the 拖放控制 options that say how folders are walked.
#pragma once

#include "engine/names.h"
#include "engine/panel.h"
#include "platform/file_time.h"

#include <cstdint>
#include <string>

namespace corvanel {

struct FilterSettings {
  // 分组框输入过滤
  bool enabled = false;          // 选择框允许过滤
  bool byAttributes = false;     // 选择框按属性
  bool attrArchive = false;      // 选择框按属性存档
  bool attrDirectory = false;    // 选择框按属性目录
  bool attrSystem = false;       // 选择框按属性系统
  bool attrHidden = false;       // 选择框按属性隐藏
  bool attrReadOnly = false;     // 选择框按属性只读
  bool attributesContain = false;  // 选择框属性包含
  bool byDate = false;           // 选择框按日期
  int timeKind = 2;              // 组合框时间类型: 创建时间, 访问时间, 修改时间
  platform::FileTimeValue date;  // 日期框
  int dateDirection = 0;         // 组合框日期方向: 之前, 今天, 之后
  bool byType = false;           // 选择框按类型
  std::string extensions;        // 编辑框后缀 (GBK)
  std::string mainText;          // 编辑框前缀 (GBK)
  bool exactMatch = false;       // 选择框绝对匹配
  bool ignoreCase = true;        // 选择框忽略大小
  bool bySize = false;           // 选择框按大小
  int sizeDirection = 0;         // 组合框尺寸方向: 大于, 等于, 小于
  std::string size = "1";        // 编辑框尺寸
  bool unitB = false, unitKB = true, unitMB = false, unitGB = false, unitTB = false;

  // 分组框拖放控制
  bool ignoreTopFolder = false;  // 选择框忽略首层目录
  bool recurse = false;          // 选择框遍历子目录
  bool ignoreFolders = false;    // 选择框忽略目录
  bool ignoreFiles = false;      // 选择框忽略文件
  bool applyToTree = false;      // 选择框应用到目录树输入
};

// The facts of one path that the tests look at.
struct FilterFacts {
  std::uint32_t attributes = 0;
  std::int64_t size = 0;
  platform::FileTimes times{};
  std::string main;  // GBK, from SplitFileName
  std::string ext;
};

// True when every switched-on test accepts the path.
bool PassesInputFilter(const FilterSettings& s, const FilterFacts& facts);

// The page's definition (no routine: a run on this page is refused by the driver).
PanelDef FilterPanelDef();
// Settings with the form defaults; the date box holds the current local date and time.
FilterSettings DefaultFilterSettings();

}  // namespace corvanel
