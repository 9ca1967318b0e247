/*
 * Builds the built-in meta-variable definitions text once, from ten records carrying a default
 * parameter and description plus name-only records, and splits a definitions text back into
 * records. The text is assembled in UTF-8 and converted to GBK at the end. Parsing splits on the
 * ASCII separator sequences only and leaves field contents as given.
 */
#include "run/meta_variables.h"

#include "platform/text_codec.h"

namespace corvanel {

namespace {

struct Record {
  const char* name;
  const char* parameter;
  const char* description;
};

// UTF-8; the definitions text is their GBK form.
const Record kRecords[] = {
    {"系统日期时间", "[年]年[月]月[日]日[时]时[分]分[秒]秒",
     "返回系统当前日期和时间。\r\n\r\n参数值：\r\n由子变量[年]、[月]、[日]、[时]、[分]、[秒]与任意连接文字组成，"
     "子变量的次序可以任意调整，例如“[年]-[月]-[日] [时].[分].[秒]”。"},
    {"系统日期", "[年]年[月]月[日]日",
     "返回系统当前日期。\r\n\r\n参数值：\r\n由子变量[年]、[月]、[日]与任意连接文字组成，"
     "子变量的次序可以任意调整，例如“[月]-[日]-[年]”。"},
    {"系统时间", "[时]时[分]分[秒]秒",
     "返回系统当前时间。\r\n\r\n参数值：\r\n由子变量[时]、[分]、[秒]与任意连接文字组成，"
     "子变量的次序可以任意调整，例如“[时].[分].[秒]”。"},
    {"系统星期", "0",
     "返回系统当前星期。\r\n\r\n参数值：\r\n为 1 则返回汉字星期，范围“星期一”到“星期日”\r\n为 2 "
     "则返回完整英文星期，范围“Sunday”到“Saturday”\r\n为 3 则返回缩写英文星期，范围“Sun”到“Sat”\r\n为 4 "
     "则返回纯数字，范围“1”到“7”。"},
    {"系统年", "2",
     "返回系统当前年份。\r\n\r\n参数值：\r\n为 2 则返回两位数字年份，例如“26”\r\n为 3 则返回三位数字年份，"
     "例如“026”\r\n为 4 则返回四位数字年份，例如“2026”\r\n超出范围则按默认值处理。"},
    {"系统月", "2",
     "返回系统当前月份。\r\n\r\n参数值：\r\n为 1 则返回数字月份，范围“1”到“12”\r\n为 2 "
     "则返回两位数字月份，范围“01”到“12”\r\n为 4 则返回完整英文月份，范围“January”到“December”\r\n为 5 "
     "则返回缩写英文月份，范围“Jan”到“Dec”。"},
    {"系统日", "2",
     "返回系统当前日。\r\n\r\n参数值：\r\n为 1 则返回数字日，范围“1”到“31”\r\n为 2 "
     "则返回两位数字日，范围“01”到“31”。"},
    {"系统时", "2",
     "返回系统当前小时。\r\n\r\n参数值：\r\n为 1 则返回数字小时，范围“0”到“23”\r\n为 2 "
     "则返回两位数字小时，范围“00”到“23”。"},
    {"系统分", "2",
     "返回系统当前分钟。\r\n\r\n参数值：\r\n为 1 则返回数字分钟，范围“0”到“59”\r\n为 2 "
     "则返回两位数字分钟，范围“00”到“59”。"},
    {"系统秒", "2",
     "返回系统当前秒。\r\n\r\n参数值：\r\n为 1 则返回数字秒，范围“0”到“59”\r\n为 2 "
     "则返回两位数字秒，范围“00”到“59”。"},
};

// Records 11 to 53 carry only their names.
const char* const kNamesOnly[] = {
    "文件创建日期时间", "文件创建日期", "文件创建时间", "文件创建星期", "文件创建年", "文件创建月",
    "文件创建日",       "文件创建时",   "文件创建分",   "文件创建秒",   "文件创建毫", "文件访问日期时间",
    "文件访问日期",     "文件访问时间", "文件访问星期", "文件访问年",   "文件访问月", "文件访问日",
    "文件访问时",       "文件访问分",   "文件访问秒",   "文件访问毫",   "文件修改日期时间", "文件修改日期",
    "文件修改时间",     "文件修改星期", "文件修改年",   "文件修改月",   "文件修改日", "文件修改时",
    "文件修改分",       "文件修改秒",   "文件修改毫",   "随机字符",     "随机大写字母", "随机小写字母",
    "随机金额",         "随机数字",     "随机汉字",     "完整文件名",   "上级目录",   "主名",
    "扩展名",
};

// Returns at least one part: an empty text gives one empty string, and a trailing separator gives
// a trailing empty part, e.g. splitting "a,,b,," on ",," gives "a", "b", "".
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

}  // namespace

const std::string& MetaVariableDefinitions() {
  // Initialized once, on the first call, and returned by reference for the rest of the program.
  static const std::string text = [] {
    std::string utf8;
    auto append = [&utf8](const std::string& record) {
      // The separator goes only between records, so the text neither starts nor ends with one.
      if (!utf8.empty()) utf8 += "\r\n:";
      utf8 += record;
    };
    for (const Record& r : kRecords) append(std::string(r.name) + ",," + r.parameter + ",," + r.description);
    // A name-only record such as "X,,,," parses back into name "X" with empty parameter and
    // description.
    for (const char* name : kNamesOnly) append(std::string(name) + ",,,,");
    return platform::Gbk(utf8);
  }();
  return text;
}

std::vector<MetaVariable> ParseMetaVariables(const std::string& definitions) {
  std::vector<MetaVariable> out;
  // split always yields at least one field, so fields[0] exists; an empty definitions text gives
  // one record with an empty name.
  for (const std::string& record : split(definitions, "\r\n:")) {
    const auto fields = split(record, ",,");
    MetaVariable v;
    v.name = fields[0];
    if (fields.size() > 1) v.parameter = fields[1];
    if (fields.size() > 2) v.description = fields[2];
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace corvanel
