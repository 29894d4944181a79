#include "driver/console_reads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <streambuf>

namespace treviko {

namespace {

using Traits = std::char_traits<char>;
constexpr Traits::int_type END = Traits::eof();

// White space as the C locale has it; the byte values 128 to 255 are not.
bool is_space(Traits::int_type c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(Traits::int_type c) { return c >= '0' && c <= '9'; }

void consume_one_character(std::streambuf& in) {
  if (in.sbumpc() == '\r' && in.sgetc() == '\n') in.sbumpc();
}

void append(LineBuffer& line, std::string_view piece) {
  if (piece.size() > line.capacity - line.size) {
    const std::size_t capacity = std::max({line.capacity * 2, line.size + piece.size(), std::size_t{256}});
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): realloc can move pages where new would copy bytes.
    void* grown = std::realloc(line.data.get(), capacity);
    // A line longer than memory can hold leaves nothing sensible to do.
    if (grown == nullptr) std::abort();
    static_cast<void>(line.data.release());
    line.data.reset(static_cast<char*>(grown));
    line.capacity = capacity;
  }
  std::memcpy(line.data.get() + line.size, piece.data(), piece.size());
  line.size += piece.size();
}

std::string_view without_carriage_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

ChoiceRead read_choice(Console& console, std::int32_t& choice) {
  if (console.output_failed) return ChoiceRead::InputEnded;
  std::streambuf& in = console.in;

  auto c = in.sgetc();
  while (is_space(c)) c = in.snextc();
  const bool negative = c == '-';
  if (c == '+' || c == '-') c = in.snextc();
  if (c == END) return ChoiceRead::InputEnded;
  if (!is_digit(c)) {
    consume_one_character(in);
    return ChoiceRead::NotANumber;
  }

  // The magnitude saturates just past the largest one a 32-bit choice can
  // hold, so no number of digits can wrap it into a menu number.
  constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; is_digit(c); c = in.snextc()) {
    if (magnitude <= LIMIT) magnitude = magnitude * 10 + (c - '0');
  }
  consume_one_character(in);

  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return ChoiceRead::OutOfRange;
  }
  choice = static_cast<std::int32_t>(value);
  return ChoiceRead::Number;
}

std::optional<std::string_view> read_answer_line(Console& console) {
  if (console.output_failed) return std::nullopt;
  InputBuffer& in = console.in;
  if (in.sgetc() == END) return std::nullopt;

  // Most lines lie whole in the input buffer and are judged where they are.
  std::string_view ahead = in.ahead();
  auto newline = ahead.find('\n');
  if (newline != std::string_view::npos) {
    in.take(newline + 1);
    return without_carriage_return(ahead.substr(0, newline));
  }

  LineBuffer& line = console.line;
  line.size = 0;
  for (;;) {
    append(line, ahead.substr(0, newline));
    if (newline != std::string_view::npos) {
      in.take(newline + 1);
      return without_carriage_return({line.data.get(), line.size});
    }
    in.take(ahead.size());
    // A line cut off by the end of input has no line end to strip.
    if (in.sgetc() == END) return std::string_view(line.data.get(), line.size);
    ahead = in.ahead();
    newline = ahead.find('\n');
  }
}

}  // namespace treviko
