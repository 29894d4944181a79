#pragma once

#include <cstdint>
#include <streambuf>

#include "driver/menu.h"
#include "io/console.h"
#include "io/input_buffer.h"

namespace treviko {

void print_menu(Console& console);

// The whole dialogue, from the banner to 7 or the end of input, with the
// generator seeded from the clock; the menu runs the exercises of table.
// Returns the process exit status: 0, or 1 when the output could not be
// written.
int run_tutor(const DispatchTable& table, InputBuffer& in, std::streambuf& out);

// The same dialogue from a given seed, so that a run can be replayed; a
// host that wants to hear the notes beside the output passes note.
int run_tutor(const DispatchTable& table, InputBuffer& in, std::streambuf& out, std::uint32_t seed,
              NoteHook note = nullptr);

// The seed of a run: the clock's time in whole seconds.
std::uint32_t clock_seed();

}  // namespace treviko
