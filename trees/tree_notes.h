#pragma once

// What the notes say of a tree: each node by the name prompts and answers
// give it, and the note of a drawing about to be written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "io/note_writer.h"
#include "trees/labels.h"
#include "trees/relation_tables.h"

namespace treviko_notes {

using treviko::NodeIndex;

// A node by its name in prompts and answers: its label, with a "p" after
// it for a phrase of the phrase tree.
struct NodeName {
  std::array<char, 2> text;
  std::size_t size;

  [[nodiscard]] std::string_view view() const { return {text.data(), size}; }
};

inline NodeName name_of(const treviko::NodeLabels& labels, NodeIndex node, bool phrase) {
  return {{treviko::label_of(labels, node), 'p'}, phrase ? 2U : 1U};
}

// Where a node's name stands in a drawing: the line of its seven, and the
// column where the name starts (one byte a column).
struct NodePlace {
  NodeIndex node = treviko::NO_NODE;
  std::uint8_t line = 0;
  std::uint8_t column = 0;
  bool phrase = false;  // named with a "p" after its label
};

// A drawing of drawing_size bytes about to be written: the tree in labelled
// bracket notation, and where each node's name stands in the drawing, in
// the order the notation names them.
void note_drawing(Console& console, std::string_view notation, std::span<const NodePlace> places,
                  const treviko::NodeLabels& labels, std::size_t drawing_size);

}  // namespace treviko_notes

namespace treviko {
using treviko_notes::listens;
using treviko_notes::NodePlace;
using treviko_notes::note_drawing;
}  // namespace treviko
