#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "driver/session.h"

namespace treviko {

// The menu's entries, in the order it lists them: a number each, a digit,
// and the topic's name. Its text and its note are both made from them.
struct MenuEntry {
  std::int32_t number;
  std::string_view name;
};

inline constexpr std::array<MenuEntry, 7> MENU_ENTRIES{{
    {1, "dominate"},
    {2, "immediately dominate"},
    {3, "sister"},
    {4, "C-command"},
    {5, "head-complement"},
    {6, "government"},
    {7, "quit"},
}};

inline constexpr std::string_view MENU_HEADING = "\n\tWhat do you want to practice?\n";
inline constexpr std::string_view MENU_PROMPT = "Please make your choice (1-7):";

inline constexpr std::int32_t QUIT = MENU_ENTRIES.back().number;

// The entries are numbered 1, 2, 3... in the order listed, a digit each,
// the last one quitting.
consteval bool menu_numbered_in_order() {
  std::int32_t number = 0;
  for (const MenuEntry& entry : MENU_ENTRIES) {
    if (entry.number != ++number) return false;
  }
  return number <= 9;
}
static_assert(menu_numbered_in_order(), "the menu's entries are numbered 1 to at most 9, in order");

// Each entry's line is two tabs, its number, ". ", its name and a line end;
// the prompt, after two tabs, leaves two spaces before the answer.
consteval std::size_t menu_text_size() {
  std::size_t size = MENU_HEADING.size() + 2 + MENU_PROMPT.size() + 2;
  for (const MenuEntry& entry : MENU_ENTRIES) size += 5 + entry.name.size() + 1;
  return size;
}

struct MenuText {
  std::array<char, menu_text_size()> bytes{};
};

consteval MenuText make_menu_text() {
  MenuText text;
  std::size_t size = 0;
  const auto put = [&](std::string_view piece) {
    for (const char c : piece) text.bytes.at(size++) = c;
  };
  put(MENU_HEADING);
  for (const MenuEntry& entry : MENU_ENTRIES) {
    const std::array<char, 1> digit{static_cast<char>('0' + entry.number)};
    put("\t\t");
    put({digit.data(), digit.size()});
    put(". ");
    put(entry.name);
    put("\n");
  }
  put("\t\t");
  put(MENU_PROMPT);
  put("  ");
  return text;
}

inline constexpr MenuText MENU_TEXT_BYTES = make_menu_text();

// The menu as print_menu writes it.
inline constexpr std::string_view MENU_TEXT{MENU_TEXT_BYTES.bytes.data(), MENU_TEXT_BYTES.bytes.size()};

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

// The menu's dispatch table, handed to the menu loop by whoever knows the
// exercises: only the numbers with an exercise behind them have a row.
struct DispatchTable {
  std::span<const MenuRow> rows;
};

}  // namespace treviko
