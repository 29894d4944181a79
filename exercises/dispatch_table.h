#pragma once

#include "driver/menu.h"

namespace treviko {

// The menu's dispatch table, each exercise's row in it, for run_tutor.
extern const DispatchTable DISPATCH_TABLE;

}  // namespace treviko
