#include "trees/binary_tree.h"

#include <array>
#include <string_view>

namespace treviko {

namespace {

// The marks stand in level order, which is the order of the node indices.
constexpr auto BINARY_TREE = compile_drawing<BINARY_NODE_COUNT>(
    "                         %c\n"
    "                      /     \\  \n"
    "                    %c         %c\n"
    "                   / \\       / \\\n"
    "                 %c    %c    %c    %c\n"
    "                 /\\   /\\   /\\   /\\\n"
    "                %c %c  %c %c  %c %c  %c %c\n");
static_assert(BINARY_TREE.exact);

// The same tree in bracket notation, and the node behind each of its marks:
// each node, then its daughters 2n + 1 and 2n + 2 in turn.
constexpr auto BRACKETS =
    compile_drawing<BINARY_NODE_COUNT>("[%c [%c [%c %c %c] [%c %c %c]] [%c [%c %c %c] [%c %c %c]]]");
static_assert(BRACKETS.exact);
constexpr std::array<NodeIndex, BINARY_NODE_COUNT> BRACKETS_ORDER{0, 1, 3, 7, 8, 4, 9, 10, 2, 5, 11, 12, 6, 13, 14};
constexpr std::array<NodeIndex, BINARY_NODE_COUNT> LEVEL_ORDER{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Where each node stands in the drawing, in bracket order.
constexpr auto PLACES = places_of(BINARY_TREE, LEVEL_ORDER, BRACKETS_ORDER, [](NodeIndex) { return false; });

}  // namespace

void draw_binary_labels(RandomState& random, NodeLabels& labels) {
  draw_distinct_labels(random, labels, BINARY_NODE_COUNT);
}

void print_binary_tree(Console& console, const NodeLabels& labels, DrawingForm form) {
  write_text(console, drawing_lead(form));
  note_drawing(console, BRACKETS, labels, PLACES, BINARY_TREE.text.size());
  write_drawing(console, BINARY_TREE, labels);
}

}  // namespace treviko
