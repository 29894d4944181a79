#pragma once

#include <string_view>

#include "driver/session.h"
#include "exercises/exercise.h"

namespace treviko {

// Right when the line holds the sister's label and nothing else but spaces,
// or, for the root, which has no sister, nothing but spaces.
bool judge_sister_answer(std::string_view line, NodeIndex sister, const NodeLabels& labels);

// Menu 3: one question, the sister of a random node of a fresh binary tree.
ExerciseEnd run_sister_exercise(Session& session);
inline constexpr MenuRow SISTER_ROW{3, run_sister_exercise};

}  // namespace treviko
