#pragma once

#include <span>

#include "driver/menu.h"
#include "io/console.h"

namespace treviko_notes {

// Tells a listening host that the menu waits: its prompt, and its entries
// with what each runs (an exercise of rows, nothing, or the end).
void note_menu(treviko::Console& console, std::span<const treviko::MenuRow> rows);

}  // namespace treviko_notes
