#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "io/console.h"

namespace treviko {

enum class ChoiceRead {
  Number,      // a number in the 32-bit range, now in choice
  NotANumber,  // no digit where the number should start; choice unchanged
  OutOfRange,  // all its digits read, but too large; choice unchanged
  InputEnded,  // no character came at all (or the output has died)
};

// Reads the menu choice: white space is skipped, then an optional sign and
// digits, stopping before the first character that cannot continue the
// number; then exactly one more character is consumed, a carriage return
// together with the newline right after it.
ChoiceRead read_choice(Console& console, std::int32_t& choice);

// One line without its newline (nor a carriage return right before it), as
// typed: any byte, any length. It stays valid until the next read. Empty
// when the input has ended; a last line without a newline is still one.
std::optional<std::string_view> read_answer_line(Console& console);

}  // namespace treviko
