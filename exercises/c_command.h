#pragma once

#include "driver/session.h"
#include "exercises/exercise.h"

namespace treviko {

// Menu 4: which nodes a random node c-commands, then which c-command it.
ExerciseEnd run_c_command_exercise(Session& session);
inline constexpr MenuRow C_COMMAND_ROW{4, run_c_command_exercise};

}  // namespace treviko
