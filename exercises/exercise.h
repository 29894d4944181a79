#pragma once

#include <cstddef>
#include <string_view>

#include "driver/menu.h"
#include "driver/session.h"
#include "exercises/question_notes.h"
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

// The opening shared by the exercises on the binary tree: the definition,
// fresh labels, the tree, the instructions. Returns the question node.
NodeIndex open_binary_tree_exercise(Session& session, std::string_view definition);

}  // namespace treviko
