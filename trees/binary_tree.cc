#include "trees/binary_tree.h"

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

}  // namespace

void print_binary_tree(Console& console, const NodeLabels& labels, DrawingForm form) {
  write_text(console, drawing_lead(form));
  write_drawing(console, BINARY_TREE, labels);
}

}  // namespace treviko
