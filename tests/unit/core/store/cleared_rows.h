// cleared_rows.h -- what clearscores leaves of the high-score table: the
// thirty values of ten empty rows, name by name.
#pragma once

#include <map>
#include <string>

namespace pebblon::test {

inline std::map<std::string, std::string> ClearedRows() {
  std::map<std::string, std::string> values;
  for (int row = 1; row <= 10; ++row) {
    values["Score" + std::to_string(row)] = "0";
    values["Round" + std::to_string(row)] = "0";
    values["Name" + std::to_string(row)] = "";
  }
  return values;
}

}  // namespace pebblon::test
