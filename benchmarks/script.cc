#include "benchmarks/script.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

#include "trees/labels.h"
#include "trees/phrase_tree.h"
#include "trees/random.h"
#include "trees/relation_tables.h"

namespace treviko::benchmarks {

namespace {

enum class Kind { Right, Wrong, Malformed };

struct Writer {
  std::string script;
  std::mt19937 choices{20261220};
  RandomState tutor{};
  NodeLabels labels{};

  unsigned percent() { return static_cast<unsigned>(choices() % 100); }

  Kind answer_kind() {
    const unsigned p = percent();
    return p < 60 ? Kind::Right : p < 90 ? Kind::Wrong : Kind::Malformed;
  }

  char label(NodeIndex node) const { return label_of(labels, node); }

  // The labels of nodes in a shuffled order, as students type them.
  void list_answer(NodeList nodes) {
    std::vector<NodeIndex> order(nodes.begin(), nodes.end());
    std::shuffle(order.begin(), order.end(), choices);
    const Kind kind = answer_kind();
    if (kind == Kind::Wrong && !order.empty() && percent() < 50) order.pop_back();
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0) script += ' ';
      script += label(order[i]);
    }
    if (kind == Kind::Wrong) script += order.empty() ? "q" : " z";
    if (kind == Kind::Malformed) script += "\tX,";
    script += '\n';
  }

  NodeIndex open_binary_exercise() {
    draw_distinct_labels(tutor, labels, BINARY_NODE_COUNT);
    return pick_node(tutor, static_cast<std::int32_t>(BINARY_NODE_COUNT));
  }

  void list_exercise(const char* choice, RowLookup first, RowLookup second) {
    script += choice;
    const NodeIndex node = open_binary_exercise();
    list_answer(first(node));
    list_answer(second(node));
  }

  // A node named as an answer names it: a phrase of the phrase tree with
  // its "p" when phrases are named so.
  void name(NodeIndex node, bool phrases) {
    script += label(node);
    if (phrases && phrase_suffix(node)) script += 'p';
  }

  // An answer that names nodes: the right ones, the question's own node
  // (wrong), or a malformed text.
  void named_answer(NodeList right, NodeIndex node, bool phrases, std::string_view malformed) {
    switch (answer_kind()) {
      case Kind::Right:
        for (std::size_t i = 0; i < right.size(); ++i) {
          if (i > 0) script += ' ';
          name(right[i], phrases);
        }
        break;
      case Kind::Wrong:
        name(node, phrases);
        break;
      case Kind::Malformed:
        script += malformed;
        break;
    }
    script += '\n';
  }

  void sister_exercise() {
    script += "3\n";
    const NodeIndex node = open_binary_exercise();
    named_answer(row_of<SISTER_OF>(node), node, false, "X.");
  }

  void government_exercise() {
    script += "6\n";
    draw_phrase_labels(tutor, labels);
    const NodeIndex node = pick_node(tutor, static_cast<std::int32_t>(PHRASE_NODE_COUNT));
    named_answer(row_of<GOVERNS>(node), node, true, "abc");
    // A governor is a head, named by its letter alone; so is the node, as
    // a wrong answer here.
    named_answer(row_of<GOVERNED_BY>(node), node, false, "xp");
  }

  void entry() {
    const unsigned p = percent();
    if (p < 30) {
      list_exercise("1\n", row_of<DOMINATES>, row_of<DOMINATED_BY>);
    } else if (p < 50) {
      sister_exercise();
    } else if (p < 80) {
      list_exercise("4\n", row_of<C_COMMANDS>, row_of<C_COMMANDED_BY>);
    } else if (p < 95) {
      government_exercise();
    } else {
      // Entries that bring the menu back without an exercise.
      const char* idle[] = {"2\n", "5\n", "9\n", "x\n", "\n0\n"};
      script += idle[p % 5];
    }
  }
};

}  // namespace

std::string make_script(std::size_t entries, std::uint32_t seed) {
  Writer writer;
  seed_random(writer.tutor, seed);
  for (std::size_t i = 0; i < entries; ++i) writer.entry();
  writer.script += "7\n";
  return writer.script;
}

}  // namespace treviko::benchmarks
