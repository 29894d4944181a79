#include "trees/phrase_tree.h"

#include <array>
#include <string_view>

namespace treviko {

namespace {

constexpr std::size_t DISTINCT_LETTERS = 7;

// A spine of phrases 9, 8, 7, each with its head on the left and a further
// phrase on the right.
constexpr auto PHRASE_TREE = compile_drawing<PHRASE_NODE_COUNT>(
    "                          %cp\n"
    "                       /  |  \\  \n"
    "                     %c    %cp   %cp\n"
    "                       /  |  \\\n"
    "                     %c    %cp   %cp\n"
    "                       /  |  \\\n"
    "                     %c    %c    %cp\n");
static_assert(PHRASE_TREE.exact);

// The node behind each mark of the drawing, top line first.
constexpr std::array<NodeIndex, PHRASE_NODE_COUNT> DRAWING_ORDER{9, 2, 8, 6, 1, 7, 5, 0, 3, 4};

// The same tree in bracket notation, and the node behind each of its marks:
// each phrase, then its head, its middle daughter and its right daughter.
constexpr auto BRACKETS = compile_drawing<PHRASE_NODE_COUNT>("[%cp %c [%cp %c [%cp %c %c %cp] %cp] %cp]");
static_assert(BRACKETS.exact);
constexpr std::array<NodeIndex, PHRASE_NODE_COUNT> BRACKETS_ORDER{9, 2, 8, 1, 7, 0, 3, 4, 5, 6};

// Where each node stands in the drawing, in bracket order.
constexpr auto PLACES = places_of(PHRASE_TREE, DRAWING_ORDER, BRACKETS_ORDER, phrase_suffix);

}  // namespace

void draw_phrase_labels(RandomState& random, NodeLabels& labels) {
  draw_distinct_labels(random, labels, DISTINCT_LETTERS);
  labels[7] = labels[0];
  labels[8] = labels[1];
  labels[9] = labels[2];
}

void print_phrase_tree(Console& console, const NodeLabels& labels, DrawingForm form) {
  write_text(console, drawing_lead(form));
  note_drawing(console, BRACKETS, labels, PLACES, PHRASE_TREE.text.size());
  write_drawing(console, PHRASE_TREE, labels_in(labels, DRAWING_ORDER));
}

}  // namespace treviko
