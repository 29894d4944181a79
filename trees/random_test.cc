/*
 * Pins the generator's first values, its replay from a seed and the range of its results.
 */
#include "trees/random.h"

#include <gtest/gtest.h>

namespace treviko {
namespace {

TEST(RandomTest, SeedOneGivesTheCStandardSequence) {
  RandomState random;
  seed_random(random, 1);
  // From state 1 the next state is 1103527590; shifted right by 16 bits it gives 16838.
  EXPECT_EQ(next_random(random), 16838);
  EXPECT_EQ(next_random(random), 5758);
  EXPECT_EQ(next_random(random), 10113);
}

TEST(RandomTest, ReseedingReplaysTheSequence) {
  RandomState first;
  RandomState second;
  seed_random(first, 1767225600);
  seed_random(second, 1767225600);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(next_random(first), next_random(second));
}

TEST(RandomTest, ValuesAndPicksStayInRange) {
  RandomState random;
  seed_random(random, 0xFFFFFFFFU);
  for (int i = 0; i < 100000; ++i) {
    const auto value = next_random(random);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
    // The pick advances the same state, so each pass uses two generator values.
    const auto node = pick_node(random, 10);
    ASSERT_GE(node, 0);
    ASSERT_LT(node, 10);
  }
}

}  // namespace
}  // namespace treviko
