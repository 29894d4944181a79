/*
 * Runs the whole dialogue: it seeds the generator, writes the banner and repeats menu passes until
 * one reports quitting or the end of input. A pass writes the menu, notifies the host, reads a
 * number and runs the exercise in its row, if there is one. One Session is shared by all passes.
 */
#include "driver/tutor.h"

#include <ctime>
#include <string_view>

#include "driver/console_reads.h"
#include "driver/menu_note.h"
#include "driver/session.h"

namespace treviko {

namespace {

constexpr std::string_view BANNER = "\tTreviko for basic Linguistics concepts\n";

enum class MenuPass { Again, Quit, InputEnded };

MenuPass run_menu_pass(const DispatchTable& table, Session& session) {
  print_menu(session.console);
  treviko_notes::note_menu(session.console, table.rows);
  switch (read_choice(session.console, session.choice)) {
    case ChoiceRead::InputEnded:
      return MenuPass::InputEnded;
    // choice still holds the number of an earlier pass here, so it must not be looked up: after 3
    // and then x, going on would run exercise 3 again.
    case ChoiceRead::NotANumber:
    case ChoiceRead::OutOfRange:
      return MenuPass::Again;
    case ChoiceRead::Number:
      break;
  }
  if (session.choice == QUIT) return MenuPass::Quit;
  const MenuRow* row = find_menu_row(table.rows, session.choice);
  if (row != nullptr && row->run(session) == ExerciseEnd::InputEnded) return MenuPass::InputEnded;
  return MenuPass::Again;
}

}  // namespace

void print_menu(Console& console) { write_text(console, MENU_TEXT); }

std::uint32_t clock_seed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

int run_tutor(const DispatchTable& table, InputBuffer& in, std::streambuf& out) {
  return run_tutor(table, in, out, clock_seed());
}

int run_tutor(const DispatchTable& table, InputBuffer& in, std::streambuf& out, std::uint32_t seed, NoteHook note) {
  Session session{.console = {.in = in, .out = out, .note = note}};
  seed_random(session.random, seed);
  write_text(session.console, BANNER);
  MenuPass pass = MenuPass::Again;
  while (pass == MenuPass::Again) pass = run_menu_pass(table, session);
  // Quitting writes nothing more; the end of input ends the last line so
  // that the shell's prompt starts on its own.
  if (pass == MenuPass::InputEnded) write_text(session.console, "\n");
  // Buffered text may meet its first failed write only in this flush, so it must come before the
  // status is worked out.
  if (out.pubsync() != 0) session.console.output_failed = true;
  return session.console.output_failed ? 1 : 0;
}

}  // namespace treviko
