/*
 * Checks read_choice and read_answer_line for what they return and, in the choice cases, what they
 * leave unread, since the next read starts there. Those cases read text held whole in memory,
 * while the line tests use an input that gives out a few bytes at a time, so that lines are also
 * pieced together over several refills. The last test pairs a failing output with waiting input
 * and expects both reads to give up without consuming it.
 */
#include "driver/console_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "testing/case_name.h"

namespace treviko {
namespace {

using namespace std::string_literals;

// Sees only what is buffered now, so it equals all that is left only for an input that holds its
// whole text at once.
std::string unread(const InputBuffer& in) { return std::string(in.ahead()); }

struct ChoiceCase {
  const char* name;
  // A std::string, so that a NUL byte can stand inside the input, as in nul_byte.
  std::string input;
  ChoiceRead read;
  std::int32_t choice;  // what choice holds afterwards; it starts at 42
  std::string left;     // what stays unread for the next read

  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// The saturation cases pin the edge of the range. 4294967303 is 2^32 + 7 and would become 7, the
// quit entry, if cut to 32 bits. In -21474836480 the magnitude reaches exactly 2147483648 before
// the last 0; that digit must still be taken in, or the value would stop at -2147483648 and pass
// as a valid number.
const ChoiceCase CHOICE_CASES[] = {
    {"two", "2\n", ChoiceRead::Number, 2, ""},
    {"five", "5\n", ChoiceRead::Number, 5, ""},
    {"zero", "0\n", ChoiceRead::Number, 0, ""},
    {"eight", "8\n", ChoiceRead::Number, 8, ""},
    {"ninety_nine", "99\n", ChoiceRead::Number, 99, ""},
    {"minus_one", "-1\n", ChoiceRead::Number, -1, ""},
    {"plus_four", "+4\n", ChoiceRead::Number, 4, ""},
    {"seven_then_more", "7\nabc", ChoiceRead::Number, 7, "abc"},
    {"letter_after_number_is_the_one_consumed", "3x\n", ChoiceRead::Number, 3, "\n"},
    {"space_after_number_is_the_one_consumed", "3 \n", ChoiceRead::Number, 3, "\n"},
    {"blank_lines_first", "\n\n \t 3\nd", ChoiceRead::Number, 3, "d"},
    {"two_numbers_on_a_line", "2 3\n", ChoiceRead::Number, 2, "3\n"},
    {"crlf_is_one_character", "3\r\nd", ChoiceRead::Number, 3, "d"},
    {"lone_cr_is_one_character", "3\rd\n", ChoiceRead::Number, 3, "d\n"},
    {"leading_cr_is_white_space", "\r3\n", ChoiceRead::Number, 3, ""},
    {"decimal_point_stops_the_number", "3.5\n", ChoiceRead::Number, 3, "5\n"},
    {"hex_prefix_stops_the_number", "0x3\n", ChoiceRead::Number, 0, "3\n"},
    {"number_at_end_of_input", "3", ChoiceRead::Number, 3, ""},
    {"largest", "2147483647\n", ChoiceRead::Number, 2147483647, ""},
    {"smallest", "-2147483648\n", ChoiceRead::Number, -2147483647 - 1, ""},
    {"letters", "abc\n", ChoiceRead::NotANumber, 42, "bc\n"},
    {"sign_then_sign", "+-3\n", ChoiceRead::NotANumber, 42, "3\n"},
    {"sign_then_crlf", "-\r\n5\n", ChoiceRead::NotANumber, 42, "5\n"},
    {"nul_byte", "\0\n"s, ChoiceRead::NotANumber, 42, "\n"},
    {"byte_ff", "\xff\n", ChoiceRead::NotANumber, 42, "\n"},
    {"one_past_largest", "2147483648\n", ChoiceRead::OutOfRange, 42, ""},
    {"one_past_smallest", "-2147483649\n", ChoiceRead::OutOfRange, 42, ""},
    {"smallest_times_ten", "-21474836480\n", ChoiceRead::OutOfRange, 42, ""},
    {"would_wrap_to_seven", "4294967303\n", ChoiceRead::OutOfRange, 42, ""},
    {"would_wrap_to_one", "4294967297\n", ChoiceRead::OutOfRange, 42, ""},
    {"thirty_digits", "123456789012345678901234567890x\n", ChoiceRead::OutOfRange, 42, "\n"},
    {"empty_input", "", ChoiceRead::InputEnded, 42, ""},
    {"only_white_space", " \n\t\r\n", ChoiceRead::InputEnded, 42, ""},
    {"lone_plus", "+", ChoiceRead::InputEnded, 42, ""},
    {"white_space_then_minus", "\n -", ChoiceRead::InputEnded, 42, ""},
};

class ReadChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReadChoiceTest, ConsumesExactlyWhatTheRuleSays) {
  const ChoiceCase& c = GetParam();
  MemoryInput in(c.input);
  std::stringbuf out;
  Console console{in, out};
  // No input above reads as 42, so finding it afterwards shows that choice was left alone.
  std::int32_t choice = 42;
  EXPECT_EQ(read_choice(console, choice), c.read);
  EXPECT_EQ(choice, c.choice);
  EXPECT_EQ(unread(in), c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadChoiceTest, testing::ValuesIn(CHOICE_CASES), transcripts::CaseName());

// Hands over its text a few bytes per refill, as a pipe or a terminal may,
// so that lines and line ends fall across refills.
class TrickleInput final : public InputBuffer {
 public:
  // The get area starts empty, so the first read goes to underflow. It points into text_, not into
  // the argument, whose characters may lie elsewhere. A step of 0 would never make progress.
  TrickleInput(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {
    setg(text_.data(), text_.data(), text_.data());
  }

 protected:
  int_type underflow() override {
    // The end of the current window tells how much was handed out. With a step of 2, "3\r\nd"
    // arrives as "3\r" and then "\nd".
    const std::size_t at = static_cast<std::size_t>(egptr() - text_.data());
    if (at == text_.size()) return traits_type::eof();
    setg(text_.data() + at, text_.data() + at, text_.data() + std::min(text_.size(), at + step_));
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::size_t step_;
};

class ReadAnswerLineTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ReadAnswerLineTest, ReturnsEachLineAsTyped) {
  // The s suffix keeps the NUL byte. The run of q is longer than every step but the largest, so it
  // is read both in place and from joined pieces; "\r\r\n" shows that only one carriage return is
  // stripped.
  const std::string input = "a b\n\nx\r\ny\rz\n\r\r\n\0\xff\t \n"s + std::string(100000, 'q') + "\nlast\r";
  TrickleInput in(input, GetParam());
  std::stringbuf out;
  Console console{in, out};
  const std::string expected[] = {"a b", "", "x", "y\rz", "\r", "\0\xff\t "s, std::string(100000, 'q'),
                                  // Cut off by the end of input, so its carriage return is a character.
                                  "last\r"};
  for (const std::string& line : expected) {
    const auto read = read_answer_line(console);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, line);
  }
  // Asked twice, because the end of input must stay the end.
  EXPECT_FALSE(read_answer_line(console).has_value());
  EXPECT_FALSE(read_answer_line(console).has_value());
}

// From a byte per refill to the whole input at once.
INSTANTIATE_TEST_SUITE_P(RefillSizes, ReadAnswerLineTest, testing::Values(1, 2, 3, 7, 4096, 1 << 20));

TEST(ReadChoiceAcrossRefillsTest, CarriageReturnAndNewlineInSeparateRefills) {
  // The first window ends at the carriage return, so the newline is seen only after a refill. Were
  // it missed, the next line would come back empty instead of as "d".
  TrickleInput in("3\r\nd", 2);
  std::stringbuf out;
  Console console{in, out};
  std::int32_t choice = 0;
  EXPECT_EQ(read_choice(console, choice), ChoiceRead::Number);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(read_answer_line(console), "d");
}

// Takes nothing: every write fails, as on a closed descriptor.
class DeadOutput final : public std::streambuf {
 protected:
  // With no put area set, the inherited xsputn comes here at the first character and reports a
  // short write.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ConsoleTest, ADeadOutputEndsEveryRead) {
  MemoryInput in("3\nanswer\n");
  DeadOutput out;
  Console console{in, out};
  write_text(console, "prompt");
  EXPECT_TRUE(console.output_failed);
  std::int32_t choice = 0;
  // A 3 is ready to be read, but the failed output is checked before the input is touched.
  EXPECT_EQ(read_choice(console, choice), ChoiceRead::InputEnded);
  EXPECT_FALSE(read_answer_line(console).has_value());
  EXPECT_EQ(unread(in), "3\nanswer\n");
}

}  // namespace
}  // namespace treviko
