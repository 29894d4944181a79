#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "driver/session.h"

namespace treviko {

// The menu as print_menu writes it.
inline constexpr std::string_view MENU_TEXT =
    "\n\tWhat do you want to practice?\n"
    "\t\t1. dominate\n"
    "\t\t2. immediately dominate\n"
    "\t\t3. sister\n"
    "\t\t4. C-command\n"
    "\t\t5. head-complement\n"
    "\t\t6. government\n"
    "\t\t7. quit\n"
    "\t\tPlease make your choice (1-7):  ";

inline constexpr std::int32_t QUIT = 7;

// How an exercise came back to the menu loop: done, or cut short because
// the input ended (or the output died) while it waited for an answer.
enum class ExerciseEnd { Finished, InputEnded };

// Every menu row runs one of these.
using ExerciseRun = ExerciseEnd (*)(Session&);

// A row of the dispatch table: a menu number and the exercise it runs.
// Each exercise supplies its own.
struct MenuRow {
  std::int32_t number;
  ExerciseRun run;
};

// The row of number, or none.
constexpr const MenuRow* find_menu_row(std::span<const MenuRow> rows, std::int32_t number) {
  for (const MenuRow& row : rows) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// What the note that the menu waits says: its prompt line without its tabs
// and spaces, and its entries as it lists them, with what each runs. Made
// from the menu and the rows when the program is compiled; empty if the
// menu does not list its entries in order.
struct MenuNote {
  std::array<char, 1024> text{};
  std::size_t size = 0;

  constexpr void put(std::string_view piece) {
    for (const char c : piece) text.at(size++) = c;
  }
  [[nodiscard]] constexpr std::string_view view() const { return {text.data(), size}; }
};

consteval MenuNote make_menu_note(std::span<const MenuRow> rows) {
  std::string_view menu = MENU_TEXT;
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
    note.put(number == QUIT ? "quit" : find_menu_row(rows, number) != nullptr ? "exercise" : "nothing");
    note.put(R"("})");
  }
  note.put("]}");
  return note;
}

// The menu's dispatch table, handed to the menu loop by whoever knows the
// exercises: only the numbers with an exercise behind them have a row, and
// the note that the menu waits is made from the rows.
struct DispatchTable {
  std::span<const MenuRow> rows;
  std::string_view menu_note;
};

}  // namespace treviko
