#pragma once

#include <gtest/gtest.h>

#include <string>

namespace treviko::transcripts {

// Names each row of a parameterised test after its name field, so a failure
// says which row it was.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

}  // namespace treviko::transcripts
