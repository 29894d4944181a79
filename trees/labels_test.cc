/*
 * Checks the label draw over many seeds, against one pinned sequence and for a partial fill. Each
 * test seeds its own RandomState, so none depends on another's draws.
 */
#include "trees/labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace treviko {
namespace {

TEST(LabelsTest, FifteenDistinctLowerCaseLettersForEverySeed) {
  for (std::uint32_t seed = 0; seed < 5000; ++seed) {
    RandomState random;
    seed_random(random, seed);
    NodeLabels labels{};
    draw_distinct_labels(random, labels, BINARY_NODE_COUNT);
    std::string letters(labels.begin(), labels.end());
    ASSERT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << "seed " << seed << ": " << letters;
    // Sorting puts equal letters side by side, so adjacent_find reaches the end only when all
    // fifteen differ.
    std::sort(letters.begin(), letters.end());
    ASSERT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end()) << "seed " << seed << ": " << letters;
  }
}

TEST(LabelsTest, RedrawsUseUpGeneratorValues) {
  // Seed 1 repeats letters early; the labels and the pick after them show
  // that every rejected draw was still taken from the generator.
  RandomState random;
  seed_random(random, 1);
  NodeLabels labels{};
  draw_distinct_labels(random, labels, BINARY_NODE_COUNT);
  // Seed 1 first yields 16838, 5758 and 10113, which modulo 26 are 16, 12 and 25: q, m, z.
  EXPECT_EQ(std::string(labels.begin(), labels.end()), "qmzrhlajoetbkwv");
  EXPECT_EQ(pick_node(random, 15), 6);
}

TEST(LabelsTest, ShortDrawLeavesTheRestAlone) {
  RandomState random;
  seed_random(random, 7);
  NodeLabels labels{};
  labels.fill('#');
  draw_distinct_labels(random, labels, 7);
  // The array holds 15 labels, so 8 fillers remain after 7 letters.
  EXPECT_EQ(std::string(labels.begin() + 7, labels.end()), "########");
  EXPECT_EQ(std::count(labels.begin(), labels.begin() + 7, '#'), 0);
}

}  // namespace
}  // namespace treviko
