/*
 * Sets up the c-command exercise as constant data: a definition text and two list questions whose
 * rows come from a pair of relation tables. The run function hands these to run_exercise, which
 * draws labels, picks one node and calls back once per question, so both questions concern the
 * same node.
 */
#include "exercises/c_command.h"

#include "exercises/list_question.h"

namespace treviko {

namespace {

// Must begin with a newline, because REMINDER drops the first character.
constexpr std::string_view DEFINITION =
    "\n\n\n\tRemember: X c-commands Y iff the node that \n"
    "\timmediatly dominates X also dominates Y, and \n"
    "\tneither X nor Y dominates the other.\n";
// After a wrong answer the definition comes one blank line closer.
constexpr std::string_view REMINDER = DEFINITION.substr(1);

// Both headings are the same text, so a stray label and a missing one read alike to the user.
constexpr ListQuestion C_COMMANDS_QUESTION{
    .topic = treviko_walk::Topic::CCommand,
    .number = 1,
    .table = row_of<C_COMMANDS>,
    .prompt = "\n1. Node %c c-commands which node(s)?\n",
    .congratulation = CONGRATULATION,
    .stray_heading = "\nSorry, the node %c C-commands:\n",
    .missing_heading = "\nSorry, the node %c C-commands:\n",
    .reminder = REMINDER,
};

constexpr ListQuestion C_COMMANDED_BY_QUESTION{
    .topic = treviko_walk::Topic::CCommand,
    .number = 2,
    .table = row_of<C_COMMANDED_BY>,
    .prompt = "\n2. Node %c is C-commanded by which node(s)?\n",
    .congratulation = INDENTED_CONGRATULATION,
    .stray_heading = "\nSorry, the node %c is C-commanded by:\n",
    .missing_heading = "\nSorry, the node %c is C-commanded by:\n",
    .reminder = REMINDER,
};

}  // namespace

// The 2 is the question count: number 1 matches the first template argument, and number 2 falls
// through to the second.
ExerciseEnd run_c_command_exercise(Session& session) {
  return run_exercise(session, DEFINITION, BINARY_PRACTICE_TREE, 2,
                      ask_list_questions<C_COMMANDS_QUESTION, C_COMMANDED_BY_QUESTION>);
}

}  // namespace treviko
