#include "driver/tutor.h"

#include <array>
#include <ctime>
#include <string_view>

#include "driver/console_reads.h"
#include "driver/notes.h"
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

constexpr const MenuRow* find_menu_row(std::int32_t number) {
  for (const MenuRow& row : MENU_ROWS) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// What the note that the menu waits says: its prompt line without its tabs
// and spaces, and its entries as it lists them, with what each runs. Made
// from the menu when the program is compiled; empty if the menu does not
// list its entries in order.
struct MenuNote {
  std::array<char, 1024> text{};
  std::size_t size = 0;

  constexpr void put(std::string_view piece) {
    for (const char c : piece) text.at(size++) = c;
  }
};

consteval MenuNote make_menu_note(std::string_view menu) {
  MenuNote note;
  note.put(R"({"kind":"menu","prompt":")");
  const std::string_view prompt = menu.substr(menu.rfind('\t') + 1);
  note.put(prompt.substr(0, prompt.find_last_not_of(' ') + 1));
  note.put(R"(","entries":[)");
  menu.remove_prefix(menu.find("?\n") + 2);
  for (std::int32_t number = 1; number <= QUIT; ++number) {
    // Each entry's line is two tabs, its number, ". " and its name.
    const std::string_view line = menu.substr(0, menu.find('\n'));
    if (!line.starts_with("\t\t") || line.substr(2, 1)[0] != '0' + number || line.substr(3, 2) != ". ") return {};
    menu.remove_prefix(line.size() + 1);
    note.put(number == 1 ? R"({"number":)" : R"(,{"number":)");
    note.put(line.substr(2, 1));
    note.put(R"(,"name":")");
    note.put(line.substr(5));
    note.put(R"(","runs":")");
    note.put(number == QUIT ? "quit" : find_menu_row(number) != nullptr ? "exercise" : "nothing");
    note.put(R"("})");
  }
  note.put("]}");
  return note;
}

constexpr MenuNote MENU_NOTE = make_menu_note(MENU);
static_assert(MENU_NOTE.size != 0, "the menu lists its entries in order, one a line");

enum class MenuPass { Again, Quit, InputEnded };

MenuPass run_menu_pass(Session& session) {
  print_menu(session.console);
  note_text(session.console, {MENU_NOTE.text.data(), MENU_NOTE.size});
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

int run_tutor(InputBuffer& in, std::streambuf& out, std::uint32_t seed, NoteHook note) {
  Session session{.console = {.in = in, .out = out, .note = note}};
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
