#include "exercises/dispatch_table.h"

#include <array>

#include "exercises/c_command.h"
#include "exercises/dominance.h"
#include "exercises/government.h"
#include "exercises/sister.h"

namespace treviko {

namespace {

// Only the numbers with an exercise behind them; 2 and 5 are listed in the
// menu but have none.
constexpr std::array<MenuRow, 4> MENU_ROWS{DOMINANCE_ROW, SISTER_ROW, C_COMMAND_ROW, GOVERNMENT_ROW};

}  // namespace

constinit const DispatchTable DISPATCH_TABLE{MENU_ROWS};

}  // namespace treviko
