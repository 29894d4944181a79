#include "trees/binary_tree.h"

#include <string_view>

namespace treviko {

namespace {

// The marks stand in level order, which is the order of the node indices.
constexpr std::string_view BINARY_TREE =
    "                         %c\n"
    "                      /     \\  \n"
    "                    %c         %c\n"
    "                   / \\       / \\\n"
    "                 %c    %c    %c    %c\n"
    "                 /\\   /\\   /\\   /\\\n"
    "                %c %c  %c %c  %c %c  %c %c\n";

}  // namespace

void print_binary_tree(Console& console, const NodeLabels& labels, DrawingForm form) {
  write_text(console, form == DrawingForm::First ? "\n" : "\n\n\n");
  write_filled(console, BINARY_TREE, {labels.data(), BINARY_NODE_COUNT});
}

}  // namespace treviko
