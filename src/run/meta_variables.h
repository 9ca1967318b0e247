// The meta-variables of the 元变量 page: the built-in definitions text and its records.
// Records are separated by "\r\n:", fields by ",,": name, default parameter, description.
// Texts are GBK.
#pragma once

#include <string>
#include <vector>

namespace corvanel {

struct MetaVariable {
  std::string name;
  std::string parameter;
  std::string description;
};

// The built-in definitions text (fifty-three records).
const std::string& MetaVariableDefinitions();

// The records of a definitions text in order; missing fields are empty, fields after the
// third are ignored.
std::vector<MetaVariable> ParseMetaVariables(const std::string& definitions);

}  // namespace corvanel
