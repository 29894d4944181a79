#pragma once

#include <cstddef>
#include <string_view>

#include "driver/menu.h"
#include "driver/session.h"
#include "io/console.h"
#include "trees/drawing.h"
#include "trees/labels.h"
#include "trees/random.h"
#include "trees/relation_tables.h"

namespace treviko {

// Written before every question.
inline constexpr std::string_view ANSWER_INSTRUCTIONS =
    "\n\tPlease answer the following question:\n"
    "\t(Enter lower case letter labels of nodes seperated \n"
    "\tby one space. If none, just press <Enter> or <Return>.)\n";

// Written when an exercise is over, before the menu comes back.
inline constexpr std::string_view EXERCISE_CLOSE = "\n\n\n";

inline constexpr std::string_view CONGRATULATION = "\nCongratulations! Your answer is correct.\n";
inline constexpr std::string_view INDENTED_CONGRATULATION = "\n\tCongratulations! Your answer is correct.\n";

// The tree an exercise asks about: how many nodes, how its labels are drawn
// and how it is drawn.
struct PracticeTree {
  std::size_t nodes;
  void (*draw_labels)(RandomState& random, NodeLabels& labels);
  void (*print)(Console& console, const NodeLabels& labels, DrawingForm form);
};

extern const PracticeTree BINARY_PRACTICE_TREE;
extern const PracticeTree PHRASE_PRACTICE_TREE;

// Asks an exercise's question of the given number (from 1, as the notes
// number it) about node.
using AskQuestion = ExerciseEnd (*)(Session& session, std::size_t number, NodeIndex node);

// An exercise: its definition, fresh labels and a random node; then for
// each of its questions about that node the tree (the first time in its
// first form, then in its repeat form), the instructions and the question;
// then the close.
ExerciseEnd run_exercise(Session& session, std::string_view definition, const PracticeTree& tree, std::size_t questions,
                         AskQuestion ask);

}  // namespace treviko
