#include "driver/tutor.h"

#include <array>
#include <ctime>
#include <string_view>

#include "driver/session.h"
#include "exercises/c_command.h"
#include "exercises/dominance.h"
#include "exercises/government.h"
#include "exercises/sister.h"

namespace treviko {

namespace {

constexpr std::string_view BANNER = "\tTreviko for basic Linguistics concepts\n";

constexpr std::string_view MENU =
    "\n\tWhat do you want to practice?\n"
    "\t\t1. dominate\n"
    "\t\t2. immediately dominate\n"
    "\t\t3. sister\n"
    "\t\t4. C-command\n"
    "\t\t5. head-complement\n"
    "\t\t6. government\n"
    "\t\t7. quit\n"
    "\t\tPlease make your choice (1-7):  ";

constexpr std::int32_t QUIT = 7;

struct MenuRow {
  std::int32_t number;
  ExerciseRun run;
};

// Only the numbers with an exercise behind them; 2 and 5 are listed in the
// menu but have none.
constexpr std::array<MenuRow, 4> MENU_ROWS{{
    {1, run_dominance_exercise},
    {3, run_sister_exercise},
    {4, run_c_command_exercise},
    {6, run_government_exercise},
}};

const MenuRow* find_menu_row(std::int32_t number) {
  for (const MenuRow& row : MENU_ROWS) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

enum class MenuPass { Again, Quit, InputEnded };

MenuPass run_menu_pass(Session& session) {
  print_menu(session.console);
  switch (read_choice(session.console, session.choice)) {
    case ChoiceRead::InputEnded:
      return MenuPass::InputEnded;
    case ChoiceRead::NotANumber:
    case ChoiceRead::OutOfRange:
      return MenuPass::Again;
    case ChoiceRead::Number:
      break;
  }
  if (session.choice == QUIT) return MenuPass::Quit;
  const MenuRow* row = find_menu_row(session.choice);
  if (row != nullptr && row->run(session) == ExerciseEnd::InputEnded) return MenuPass::InputEnded;
  return MenuPass::Again;
}

}  // namespace

void print_menu(Console& console) { write_text(console, MENU); }

std::uint32_t clock_seed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

int run_tutor(InputBuffer& in, std::streambuf& out) { return run_tutor(in, out, clock_seed()); }

int run_tutor(InputBuffer& in, std::streambuf& out, std::uint32_t seed, DrawingNote note_drawing) {
  Session session{.console = {.in = in, .out = out, .note_drawing = note_drawing}};
  seed_random(session.random, seed);
  write_text(session.console, BANNER);
  MenuPass pass = MenuPass::Again;
  while (pass == MenuPass::Again) pass = run_menu_pass(session);
  // Quitting writes nothing more; the end of input ends the last line so
  // that the shell's prompt starts on its own.
  if (pass == MenuPass::InputEnded) write_text(session.console, "\n");
  if (out.pubsync() != 0) session.console.output_failed = true;
  return session.console.output_failed ? 1 : 0;
}

}  // namespace treviko
