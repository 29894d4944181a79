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

constexpr MenuNote MENU_NOTE = make_menu_note(MENU_ROWS);
static_assert(MENU_NOTE.size != 0, "the menu lists its entries in order, one a line");

}  // namespace

constinit const DispatchTable DISPATCH_TABLE{MENU_ROWS, MENU_NOTE.view()};

}  // namespace treviko
