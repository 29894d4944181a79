#include "driver/console.h"

#include <limits>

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

}  // namespace

void write_text(Console& console, std::string_view text) {
  if (console.output_failed) return;
  const auto size = static_cast<std::streamsize>(text.size());
  if (console.out.sputn(text.data(), size) != size) console.output_failed = true;
}

void write_filled(Console& console, std::string_view text, std::string_view labels) {
  constexpr std::string_view MARK = "%c";
  for (auto mark = text.find(MARK); mark != std::string_view::npos; mark = text.find(MARK)) {
    write_text(console, text.substr(0, mark));
    if (!labels.empty()) {
      write_text(console, labels.substr(0, 1));
      labels.remove_prefix(1);
    }
    text.remove_prefix(mark + MARK.size());
  }
  write_text(console, text);
}

ChoiceRead read_choice(Console& console, std::int32_t& choice) {
  if (console.output_failed) return ChoiceRead::InputEnded;
  std::streambuf& in = *console.in.rdbuf();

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
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return ChoiceRead::OutOfRange;
  }
  choice = static_cast<std::int32_t>(value);
  return ChoiceRead::Number;
}

std::optional<std::string> read_answer_line(Console& console) {
  if (console.output_failed) return std::nullopt;
  std::string line;
  // getline fails only when not one character came before the end.
  if (!std::getline(console.in, line)) return std::nullopt;
  // A line cut off by the end of input has no line end to strip.
  if (!console.in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace treviko
