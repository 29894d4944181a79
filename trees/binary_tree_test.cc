/*
 * Prints the binary tree into memory and compares every byte, trailing spaces included, with the
 * expected drawing for both forms.
 */
#include "trees/binary_tree.h"

#include <gtest/gtest.h>

#include <sstream>

namespace treviko {
namespace {

constexpr std::string_view DRAWING =
    "                         a\n"
    "                      /     \\  \n"
    "                    b         c\n"
    "                   / \\       / \\\n"
    "                 d    e    f    g\n"
    "                 /\\   /\\   /\\   /\\\n"
    "                h i  j k  l m  n o\n";

std::string drawn(DrawingForm form) {
  MemoryInput in("");
  std::stringbuf out;
  Console console{in, out};
  // Label i belongs to node i, whose daughters are 2i + 1 and 2i + 2: b is node 1, so d and e must
  // stand below it.
  NodeLabels labels{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'};
  print_binary_tree(console, labels, form);
  return out.str();
}

TEST(BinaryTreeTest, DrawsTheNodesInLevelOrder) {
  EXPECT_EQ(drawn(DrawingForm::First), "\n" + std::string(DRAWING));
  EXPECT_EQ(drawn(DrawingForm::Repeat), "\n\n\n" + std::string(DRAWING));
}

}  // namespace
}  // namespace treviko
