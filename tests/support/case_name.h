#pragma once
// Names for the cases of parameterised tests, the same in every build.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine::test {

/// Names a case by its printed form (its PrintTo) and its place in the table, letters and digits
/// kept and every other run of characters one '_': "a_bomb_on_a_listed_layer_2".
struct PrintedName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    std::string name;
    for (char c : ::testing::PrintToString(info.param)) {
      if (std::isalnum(static_cast<unsigned char>(c)))
        name += c;
      else if (!name.empty() && name.back() != '_')
        name += '_';
    }
    if (!name.empty() && name.back() != '_') name += '_';
    return name + std::to_string(info.index);
  }
};

}  // namespace engine::test
