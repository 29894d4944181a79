#pragma once

#include <cstddef>
#include <string_view>

#include "driver/menu.h"
#include "driver/session.h"
#include "exercises/exercise.h"
#include "exercises/vocabulary.h"
#include "trees/labels.h"
#include "trees/relation_tables.h"

namespace treviko {

// One question that asks for a set of nodes, with all its texts. Each
// %c is the question node's label.
struct ListQuestion {
  treviko_walk::Topic topic;
  std::size_t number;  // within its exercise: 1, or 2 for the second
  RowLookup table;     // the right answer for each node
  std::string_view prompt;
  std::string_view congratulation;
  std::string_view stray_heading;    // the answer holds a character it should not
  std::string_view missing_heading;  // the answer leaves out a related node
  std::string_view reminder;         // the definition, after the right answer
};

enum class ListVerdict { Correct, StrayLabel, MissingLabel };

// Right when every character is a space or the label of a node in row, and
// every node of row has its label somewhere in the line: any order, any
// spacing, repeats allowed. A stray character outweighs a missing label.
ListVerdict judge_list_answer(std::string_view line, NodeList row, const NodeLabels& labels);

// Asks question about node, reads the answer, judges it and writes the
// feedback.
ExerciseEnd ask_list_question(Session& session, const ListQuestion& question, NodeIndex node);

// Asks the one of an exercise's two list questions, First and Second, with
// the given number about node: what such an exercise hands run_exercise.
template <const ListQuestion& First, const ListQuestion& Second>
ExerciseEnd ask_list_questions(Session& session, std::size_t number, NodeIndex node) {
  return ask_list_question(session, number == First.number ? First : Second, node);
}

}  // namespace treviko
