/*
 * Checks filling, leftover marks and labels, and the cut at capacity.
 */
#include "io/console.h"

#include <gtest/gtest.h>

#include <string>

namespace treviko {
namespace {

TEST(FillTest, FillsEachMarkWithTheNextLabel) {
  FilledText filled;
  fill(filled, "[%c] %cp %c.", "xyz");
  fill(filled, " by:  %c\n", "");
  fill(filled, "no marks", "x");
  EXPECT_EQ(filled.view(), "[x] yp z. by:  \nno marks");
  // The 24 bytes held leave room for 232 of the 300 signs.
  fill(filled, std::string(300, '%'), "");
  EXPECT_EQ(filled.view(), "[x] yp z. by:  \nno marks" + std::string(256 - 24, '%'));
}

}  // namespace
}  // namespace treviko
