// The built program, run as a student's shell or another program would run
// it: through pipes, with its clock frozen so that its labels are known.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/dialogue.h"
#include "testing/program.h"

namespace treviko {
namespace {

using namespace treviko::transcripts;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

// 2026-01-01 00:00:00 UTC.
constexpr std::uint32_t FROZEN_SECONDS = 1767225600;

// The clock frozen by preloading libfaketime, its date read in the zone TZ
// names. GCC's address sanitizer, a shared runtime, refuses to start a
// program whose first library is another preloaded one. The order does not
// matter here: libfaketime defines no allocation function, and where both
// wrap a function (the clocks, poll, stat) each hands the call on to the
// next library.
ChildOptions frozen_clock() {
  std::vector<std::string> environment = {"LD_PRELOAD=" TREVIKO_LIBFAKETIME, "FAKETIME=2026-01-01 00:00:00", "TZ=UTC"};
  if (UNDER_ADDRESS_SANITIZER) {
    const char* options = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (options != nullptr ? options + std::string(":") : "") +
                          "verify_asan_link_order=0");
  }
  return {.environment = environment};
}
const ChildOptions FROZEN_CLOCK = frozen_clock();

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::access(TREVIKO_LIBFAKETIME, R_OK), 0)
        << TREVIKO_LIBFAKETIME << " is missing: install Debian's package libfaketime (tools/bootstrap does)";
  }
};

TEST_F(ProgramTest, SeedsFromTheClockAndMatchesAReplay) {
  // Every exercise, answered right, wrong and malformed, in one session.
  const std::string input = "1\na b\n\n3\nq\n4\n\nx y\n6\nqp q\nq\n2\n5\n9\nabc\n7\n";
  Child child = start_program(FROZEN_CLOCK);
  const std::string output = converse(child, input);
  EXPECT_EQ(wait_for_exit(child), 0);
  EXPECT_EQ(output, run_dialogue(input, FROZEN_SECONDS).output);
}

TEST_F(ProgramTest, EndOfInputEndsWithOneNewline) {
  for (const std::string input : {"", "3\n", "1\nx\n", "6\nx", "  \n -"}) {
    SCOPED_TRACE("input \"" + input + "\"");
    Child child = start_program(FROZEN_CLOCK);
    const std::string output = converse(child, input);
    EXPECT_EQ(wait_for_exit(child), 0);
    EXPECT_EQ(output, run_dialogue(input, FROZEN_SECONDS).output);
    EXPECT_TRUE(output.ends_with("\n"));
  }
}

TEST_F(ProgramTest, EachPromptIsVisibleBeforeTheReadWaits) {
  // Answers only once the prompt has come through a plain pipe: output left
  // in a buffer would stall this exchange until the time-out.
  const std::string menu_prompt = "Please make your choice (1-7):  ";
  Child child = start_program(FROZEN_CLOCK);
  std::string output = read_until(child, menu_prompt);
  ASSERT_TRUE(output.ends_with(menu_prompt));
  for (const char* choice : {"1\n", "3\n", "4\n", "6\n"}) {
    send(child, choice);
    const int questions = std::string(choice) == "3\n" ? 1 : 2;
    for (int question = 0; question < questions; ++question) {
      const std::string asked = read_until(child, "which node(s)?\n");
      ASSERT_TRUE(asked.ends_with("which node(s)?\n")) << "after choice " << choice << ": " << asked;
      output += asked;
      send(child, "x\n");
    }
    const std::string back = read_until(child, menu_prompt);
    ASSERT_TRUE(back.ends_with(menu_prompt)) << back;
    output += back;
  }
  send(child, "7\n");
  EXPECT_EQ(wait_for_exit(child), 0);
  EXPECT_EQ(output, run_dialogue("1\nx\nx\n3\nx\n4\nx\nx\n6\nx\nx\n7\n", FROZEN_SECONDS).output);
}

TEST_F(ProgramTest, InputCutAnywhereEndsAsTheReplayDoes) {
  const std::string script = "1\nd e\r\nx\n3 \n+\n-4\n12x\n6\nkp k\nq\r\n4\n\n";
  for (std::size_t cut = 0; cut <= script.size(); cut += 3) {
    const std::string input = script.substr(0, cut);
    SCOPED_TRACE(testing::Message() << "cut after " << cut << " bytes");
    Child child = start_program(FROZEN_CLOCK);
    const std::string output = converse(child, input);
    EXPECT_EQ(wait_for_exit(child), 0);
    EXPECT_EQ(output, run_dialogue(input, FROZEN_SECONDS).output);
  }
}

TEST_F(ProgramTest, AnEndlessLineIsJudgedWithMemoryInProportion) {
  // Started first: a child's peak memory counts what it shared with this
  // process until it became the program.
  Child child = start_program(FROZEN_CLOCK);
  // 64 MiB of answer without a newline, for the second dominance question.
  const std::string line(std::size_t{64} << 20, ' ');
  const std::string input = "1\n\n" + line;
  const std::string output = converse(child, input);
  long peak_kib = 0;
  EXPECT_EQ(wait_for_exit(child, 20000, &peak_kib), 0);
  EXPECT_EQ(output, run_dialogue(input, FROZEN_SECONDS).output);
  // The line, half as much again, and what any run takes; the address
  // sanitizer's shadow memory and quarantine would not fit that bound.
  if (!UNDER_ADDRESS_SANITIZER) {
    EXPECT_LE(peak_kib, static_cast<long>(line.size() * 3 / 2 / 1024) + 8 * 1024);
  }
}

TEST(ProgramOutputTest, AReaderThatGoesAwayEndsTheRun) {
  // yes never stops; head stops reading after 1000 bytes. The tutor must end
  // then (SIGPIPE, or status 1 where that is ignored), not within timeout's
  // ten seconds.
  const std::string status =
      shell_output("bash -c 'yes 3 | timeout 10 \"$0\" | head -c 1000 >/dev/null; echo \"${PIPESTATUS[1]}\"' " +
                   shell_quoted(TREVIKO_PROGRAM));
  EXPECT_TRUE(status == "141\n" || status == "1\n") << "status " << status;
}

TEST(ProgramOutputTest, AnUnwritableOutputFailsAtOnce) {
  Child full = start_program({.output_file = "/dev/full"});
  send(full, "3\nx\n");
  EXPECT_EQ(wait_for_exit(full, 5000), 1);

  Child closed = start_program({.close_output = true});
  send(closed, "3\nx\n");
  EXPECT_EQ(wait_for_exit(closed, 5000), 1);
}

TEST(ProgramOutputTest, QuitEndsTheRunWithSuccess) {
  Child child = start_program();
  const std::string output = converse(child, "7\n");
  EXPECT_EQ(wait_for_exit(child), 0);
  EXPECT_EQ(output, BANNER + MENU);
}

}  // namespace
}  // namespace treviko
