/*
 * Describes the dominance exercise as two constant list questions, one reading the table downwards
 * and one upwards, and runs them through run_exercise on the binary tree. Labels and node are
 * drawn once, so the second question asks about the first one's node under the same letters.
 */
#include "exercises/dominance.h"

#include "exercises/list_question.h"

namespace treviko {

namespace {

constexpr std::string_view DEFINITION =
    "\n\n\n\tRemember: A node X dominates a node Y if X is a phrasal node, \n"
    "\tand Y is a node within the phrasal node X, or if Y occurs within \n"
    "\ta phrasal node that occurs within X.\n";

// The whole definition serves as the reminder, so it keeps its three leading newlines after a
// wrong answer.
constexpr ListQuestion DOMINATES_QUESTION{
    .topic = treviko_walk::Topic::Dominance,
    .number = 1,
    .table = row_of<DOMINATES>,
    .prompt = "\n1. Node %c dominates which node(s)?\n",
    .congratulation = CONGRATULATION,
    .stray_heading = "\nSorry, the node %c dominates:\n",
    .missing_heading = "\nSorry, the node %c dominatess:\n",
    .reminder = DEFINITION,
};

// Any number other than the first question's selects this one.
constexpr ListQuestion DOMINATED_BY_QUESTION{
    .topic = treviko_walk::Topic::Dominance,
    .number = 2,
    .table = row_of<DOMINATED_BY>,
    .prompt = "\n2. Node %c is dominated by which node(s)?\n",
    .congratulation = INDENTED_CONGRATULATION,
    .stray_heading = "\nSorry, the node %c is dominated by:\n",
    .missing_heading = "\nSorry, the node %c is dominated by:\n",
    .reminder = DEFINITION,
};

}  // namespace

ExerciseEnd run_dominance_exercise(Session& session) {
  // The question count must match the two questions given to ask_list_questions.
  return run_exercise(session, DEFINITION, BINARY_PRACTICE_TREE, 2,
                      ask_list_questions<DOMINATES_QUESTION, DOMINATED_BY_QUESTION>);
}

}  // namespace treviko
