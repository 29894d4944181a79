#include "trees/phrase_tree.h"

#include <array>
#include <string_view>

namespace treviko {

namespace {

constexpr std::size_t DISTINCT_LETTERS = 7;

// A spine of phrases 9, 8, 7, each with its head on the left and a further
// phrase on the right.
constexpr std::string_view PHRASE_TREE =
    "                          %cp\n"
    "                       /  |  \\  \n"
    "                     %c    %cp   %cp\n"
    "                       /  |  \\\n"
    "                     %c    %cp   %cp\n"
    "                       /  |  \\\n"
    "                     %c    %c    %cp\n";

// The node behind each mark of the drawing, top line first.
constexpr std::array<NodeIndex, 10> DRAWING_ORDER{9, 2, 8, 6, 1, 7, 5, 0, 3, 4};

}  // namespace

void draw_phrase_labels(RandomState& random, NodeLabels& labels) {
  draw_distinct_labels(random, labels, DISTINCT_LETTERS);
  labels[7] = labels[0];
  labels[8] = labels[1];
  labels[9] = labels[2];
}

void print_phrase_tree(Console& console, const NodeLabels& labels, DrawingForm form) {
  std::array<char, DRAWING_ORDER.size()> marks{};
  for (std::size_t i = 0; i < DRAWING_ORDER.size(); ++i) marks[i] = label_of(labels, DRAWING_ORDER[i]);
  write_text(console, form == DrawingForm::First ? "\n" : "\n\n\n");
  write_filled(console, PHRASE_TREE, {marks.data(), marks.size()});
}

}  // namespace treviko
