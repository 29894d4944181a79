#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "io/console.h"
#include "trees/labels.h"
#include "trees/relation_tables.h"
#include "trees/tree_notes.h"

namespace treviko {

// A tree is drawn first when an exercise starts, and again, set off by two
// more blank lines, before a second question about it.
enum class DrawingForm { First, Repeat };

inline std::string_view drawing_lead(DrawingForm form) { return form == DrawingForm::First ? "\n" : "\n\n\n"; }

// A drawing whose %c marks were found at compile time: the text keeps one
// byte where each mark was, so drawing it is one copy and a store per
// label. Every exercise draws its tree twice, so this is worth having
// beside fill.
template <std::size_t Size, std::size_t Labels>
struct Drawing {
  std::array<char, Size> text{};
  std::array<std::uint16_t, Labels> label_at{};
  bool exact = false;  // the marks were exactly Labels
};

// Takes the string literal itself, so that its length sizes the drawing.
template <std::size_t Labels, std::size_t Length>
// NOLINTNEXTLINE(modernize-avoid-c-arrays): std::array cannot bind a string literal.
consteval Drawing<Length - 1 - Labels, Labels> compile_drawing(const char (&marked)[Length]) {
  Drawing<Length - 1 - Labels, Labels> drawing;
  std::size_t size = 0;
  std::size_t marks = 0;
  for (std::size_t i = 0; i + 1 < Length; ++i) {
    const bool is_mark = marked[i] == '%' && marked[i + 1] == 'c';
    if (is_mark && marks == Labels) return drawing;
    if (is_mark) drawing.label_at[marks++] = static_cast<std::uint16_t>(size);
    drawing.text[size++] = marked[i];
    if (is_mark) ++i;
  }
  drawing.exact = marks == Labels;
  return drawing;
}

// The drawing's text with labels[i] at its i-th mark.
template <std::size_t Size, std::size_t Labels>
std::array<char, Size> fill_drawing(const Drawing<Size, Labels>& drawing, const std::array<char, Labels>& labels) {
  std::array<char, Size> filled = drawing.text;
  for (std::size_t i = 0; i < Labels; ++i) filled[drawing.label_at[i]] = labels[i];
  return filled;
}

template <std::size_t Size, std::size_t Labels>
void write_drawing(Console& console, const Drawing<Size, Labels>& drawing, const std::array<char, Labels>& labels) {
  const std::array<char, Size> filled = fill_drawing(drawing, labels);
  write_text(console, {filled.data(), filled.size()});
}

// The place of each node of listed, in that order, in a drawing whose i-th
// mark is node drawn[i].
template <std::size_t Size, std::size_t Labels>
consteval std::array<NodePlace, Labels> places_of(const Drawing<Size, Labels>& drawing,
                                                  const std::array<NodeIndex, Labels>& drawn,
                                                  const std::array<NodeIndex, Labels>& listed,
                                                  bool (*named_as_phrase)(NodeIndex)) {
  std::array<NodePlace, Labels> places{};
  for (std::size_t i = 0; i < Labels; ++i) {
    std::size_t mark = 0;
    while (drawn[mark] != listed[i]) ++mark;
    const std::size_t at = drawing.label_at[mark];
    std::size_t line = 0;
    std::size_t line_start = 0;
    for (std::size_t j = 0; j < at; ++j) {
      if (drawing.text[j] != '\n') continue;
      ++line;
      line_start = j + 1;
    }
    places[i] = {listed[i], static_cast<std::uint8_t>(line), static_cast<std::uint8_t>(at - line_start),
                 named_as_phrase(listed[i])};
  }
  return places;
}

// Tells the console's host, if it listens, of a drawing of drawing_size
// bytes about to be written, with the tree in labelled bracket notation (its
// marks filled with the labels of the nodes in the order of places) and
// where each node stands in the drawing. The notation is the linguist's
// linear form of a tree: a node with daughters is "[", its name, then a
// space and each daughter in turn, left to right, then "]"; a leaf is its
// name alone. Nothing is filled for a console whose host does not listen.
template <std::size_t Size, std::size_t Labels>
void note_drawing(Console& console, const Drawing<Size, Labels>& notation, const NodeLabels& labels,
                  const std::array<NodePlace, Labels>& places, std::size_t drawing_size) {
  if (!listens(console)) return;
  std::array<NodeIndex, Labels> order{};
  for (std::size_t i = 0; i < Labels; ++i) order[i] = places[i].node;
  const std::array<char, Size> filled = fill_drawing(notation, labels_in(labels, order));
  note_drawing(console, {filled.data(), filled.size()}, places, labels, drawing_size);
}

}  // namespace treviko
