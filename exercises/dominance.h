#pragma once

#include "driver/session.h"
#include "exercises/exercise.h"

namespace treviko {

// Menu 1: which nodes a random node dominates, then which dominate it.
ExerciseEnd run_dominance_exercise(Session& session);
inline constexpr MenuRow DOMINANCE_ROW{1, run_dominance_exercise};

}  // namespace treviko
