// The meta-variables' definitions text and how records and fields are split.
#include "run/meta_variables.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::U;

// Parses the built-in definitions text and checks the record count and the exact order of the
// names.
TEST(MetaVariables, BuiltInTableHasFiftyThreeRecordsInOrder) {
  const auto vars = ParseMetaVariables(MetaVariableDefinitions());
  ASSERT_EQ(vars.size(), 53u);
  std::vector<std::string> names, parameters;
  for (const auto& v : vars) {
    names.push_back(U(v.name));
    parameters.push_back(U(v.parameter));
  }
  const std::vector<std::string> expectedNames = {
      "系统日期时间", "系统日期", "系统时间", "系统星期", "系统年", "系统月", "系统日", "系统时", "系统分", "系统秒",
      "文件创建日期时间", "文件创建日期", "文件创建时间", "文件创建星期", "文件创建年", "文件创建月", "文件创建日",
      "文件创建时", "文件创建分", "文件创建秒", "文件创建毫", "文件访问日期时间", "文件访问日期", "文件访问时间",
      "文件访问星期", "文件访问年", "文件访问月", "文件访问日", "文件访问时", "文件访问分", "文件访问秒", "文件访问毫",
      "文件修改日期时间", "文件修改日期", "文件修改时间", "文件修改星期", "文件修改年", "文件修改月", "文件修改日",
      "文件修改时", "文件修改分", "文件修改秒", "文件修改毫", "随机字符", "随机大写字母", "随机小写字母", "随机金额",
      "随机数字", "随机汉字", "完整文件名", "上级目录", "主名", "扩展名"};
  EXPECT_EQ(names, expectedNames);
  // Only the first ten parameters are listed; resize pads the other 43 with empty strings, so
  // those records must have no parameter.
  std::vector<std::string> expectedParameters = {"[年]年[月]月[日]日[时]时[分]分[秒]秒", "[年]年[月]月[日]日",
                                                 "[时]时[分]分[秒]秒", "0", "2", "2", "2", "2", "2", "2"};
  expectedParameters.resize(53);
  EXPECT_EQ(parameters, expectedParameters);
  EXPECT_EQ(U(vars[3].description),
            "返回系统当前星期。\r\n\r\n参数值：\r\n为 1 则返回汉字星期，范围“星期一”到“星期日”\r\n为 2 "
            "则返回完整英文星期，范围“Sunday”到“Saturday”\r\n为 3 则返回缩写英文星期，范围“Sun”到“Sat”\r\n为 4 "
            "则返回纯数字，范围“1”到“7”。");
  // A description is present exactly for the first ten records, indexes 0 to 9, and empty for the
  // rest.
  for (std::size_t i = 0; i < vars.size(); ++i) EXPECT_EQ(vars[i].description.empty(), i >= 10) << i;
}

// Records are split at "\r\n:" and fields at ",,", in the order name, parameter, description.
TEST(MetaVariables, RecordsAndFieldsSplit) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> records;  // name, parameter, description
  };
  // A "\r\n" not followed by ':' stays inside the field, and fields after the third are dropped.
  // An empty text, or an empty record, still yields one record of three empty fields.
  const std::vector<Case> cases = {
      {"a", {{"a", "", ""}}},
      {"a,,1", {{"a", "1", ""}}},
      {"a,,1,,line\r\nnext,,ignored\r\n:b", {{"a", "1", "line\r\nnext"}, {"b", "", ""}}},
      {"a\r\n:\r\n:c,,,,d", {{"a", "", ""}, {"", "", ""}, {"c", "", "d"}}},
      {"", {{"", "", ""}}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> got;
    // Flattens each parsed record into its three fields so that the whole result can be compared
    // in one step.
    for (const auto& v : ParseMetaVariables(c.text)) got.push_back({v.name, v.parameter, v.description});
    EXPECT_EQ(got, c.records) << c.text;
  }
}

}  // namespace
}  // namespace corvanel
