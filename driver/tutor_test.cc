#include "driver/tutor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/case_name.h"
#include "testing/dialogue.h"
#include "testing/notes.h"

namespace treviko {
namespace {

using namespace treviko::transcripts;

std::string menus(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += MENU;
  return text;
}

struct MenuCase {
  const char* name;
  std::string input;
  std::string output;

  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

// Entries that run no exercise: the menu comes back each time.
const MenuCase MENU_CASES[] = {
    {"quit_at_once", "7\n", BANNER + MENU},
    {"quit_writes_nothing_more", "7", BANNER + MENU},
    {"listed_but_without_exercise", "2\n5\n7\n", BANNER + menus(3)},
    {"outside_the_menu", "0\n8\n99\n-1\n7\n", BANNER + menus(5)},
    {"input_ends_at_once", "", BANNER + MENU + "\n"},
    {"input_ends_after_white_space", " \n\n", BANNER + MENU + "\n"},
    {"input_ends_after_a_sign", "-", BANNER + MENU + "\n"},
    // Each letter is one entry; then the newline is skipped and the input ends.
    {"not_a_number_runs_nothing", "abc\n", BANNER + menus(4) + "\n"},
    {"not_a_number_does_not_repeat_the_last_choice", "2\nx\n7\n", BANNER + menus(3)},
    {"too_large_never_wraps_to_quit", "4294967303\n7\n", BANNER + menus(2)},
    {"too_large_never_wraps_to_an_exercise", "4294967297\n7\n", BANNER + menus(2)},
    {"nul_and_ff_are_not_numbers", std::string("\0\n\xff\n7\n", 6), BANNER + menus(3)},
};

class MenuTest : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuTest, WholeTranscript) {
  const MenuCase& c = GetParam();
  const Dialogue dialogue = run_dialogue(c.input, 1);
  EXPECT_EQ(dialogue.output, c.output);
  EXPECT_EQ(dialogue.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTest, testing::ValuesIn(MENU_CASES), transcripts::CaseName());

// The menu's note, heard each time it waits, with nothing written after it.
TEST(MenuTest, TellsTheHostItWaits) {
  const NotedDialogue noted = run_noted_dialogue("2\n7\n", 1);
  ASSERT_EQ(noted.notes.size(), 2U);
  EXPECT_EQ(noted.notes[0].at, (BANNER + MENU).size());
  EXPECT_EQ(noted.notes[1].at, noted.output.size());
  EXPECT_EQ(noted.notes[1].json, noted.notes[0].json);
  EXPECT_EQ(noted.notes[0].json, R"({"kind":"menu","prompt":"Please make your choice (1-7):","entries":[)"
                                 R"({"number":1,"name":"dominate","runs":"exercise"},)"
                                 R"({"number":2,"name":"immediately dominate","runs":"nothing"},)"
                                 R"({"number":3,"name":"sister","runs":"exercise"},)"
                                 R"({"number":4,"name":"C-command","runs":"exercise"},)"
                                 R"({"number":5,"name":"head-complement","runs":"nothing"},)"
                                 R"({"number":6,"name":"government","runs":"exercise"},)"
                                 R"({"number":7,"name":"quit","runs":"quit"}]})");
}

// The sister exercise with seed 4, answered rightly with d.
const std::string SISTER_RUN = run_dialogue("3\nd\n7\n", 4).output;

TEST(TutorTest, TheRestOfTheLineFeedsTheNextRead) {
  // After "2 " the menu is written again and 3 is read without waiting.
  EXPECT_EQ(run_dialogue("2 3\nd\n7\n", 4).output, BANNER + MENU + SISTER_RUN.substr(BANNER.size()));
  // The x after 3 is the one character consumed; the newline is the answer.
  EXPECT_EQ(run_dialogue("3x\n7\n", 4).output, run_dialogue("3\n\n7\n", 4).output);
  EXPECT_EQ(run_dialogue("3 \n7\n", 4).output, run_dialogue("3\n\n7\n", 4).output);
  EXPECT_EQ(run_dialogue("\n\n   3\nd\n7\n", 4).output, SISTER_RUN);
}

TEST(TutorTest, CarriageReturnsBeforeNewlinesAreLineEnds) {
  EXPECT_EQ(run_dialogue("3\r\nd\r\n7\r\n", 4).output, SISTER_RUN);
}

TEST(TutorTest, InputEndingInsideAnExerciseEndsTheRun) {
  // A number right at the end still runs its exercise; the answer read then
  // finds nothing and the run ends with one newline.
  const Dialogue cut = run_dialogue("3", 4);
  EXPECT_EQ(cut.output, run_dialogue("3\n", 4).output);
  const std::string prompt = "Node z is a sister of which node(s)?\n";
  EXPECT_EQ(cut.output.substr(cut.output.size() - prompt.size() - 1), prompt + "\n");
  EXPECT_EQ(cut.status, 0);
  // A last line without a newline is still judged.
  EXPECT_EQ(run_dialogue("3\nd", 4).output, SISTER_RUN + "\n");
}

// Takes the banner and the first menu, then fails, as a full disk would.
class FillingOutput final : public std::streambuf {
 public:
  explicit FillingOutput(std::size_t room) : room_(room) {}
  std::size_t taken = 0;

 protected:
  int_type overflow(int_type c) override {
    if (taken == room_) return traits_type::eof();
    ++taken;
    return c;
  }

 private:
  std::size_t room_;
};

TEST(TutorTest, DeadOutputStopsTheRunWithFailure) {
  MemoryInput in("3\nd\n3\nd\n7\n");
  FillingOutput out(BANNER.size() + MENU.size() + 10);
  EXPECT_EQ(run_tutor(DISPATCH_TABLE, in, out, 4), 1);
  // It stopped at the first read after the failed write.
  EXPECT_EQ(in.ahead(), "d\n3\nd\n7\n");
}

}  // namespace
}  // namespace treviko

namespace treviko {
namespace {

TEST(TutorTest, InputCutAnywhereEndsWithOneNewline) {
  // Cut inside numbers, after signs, inside answers and around carriage
  // returns: every run ends at the read that finds nothing.
  const std::string script = "1\nd e\r\nx\n3 \n+\n-4\n12x\n6\nkp k\nq\r\n4\n\n\nbb\r\n2 5\n\r";
  const std::string whole = run_dialogue(script, 26).output;
  for (std::size_t cut = 0; cut <= script.size(); ++cut) {
    SCOPED_TRACE(::testing::Message() << "cut after " << cut << " bytes");
    const Dialogue dialogue = run_dialogue(script.substr(0, cut), 26);
    EXPECT_EQ(dialogue.status, 0);
    ASSERT_TRUE(dialogue.output.ends_with("\n"));
    // Cut at a line end, the run is the whole run up to that point.
    if (cut > 0 && script[cut - 1] == '\n') {
      const std::string before_end = dialogue.output.substr(0, dialogue.output.size() - 1);
      EXPECT_EQ(whole.substr(0, before_end.size()), before_end);
    }
  }
}

}  // namespace
}  // namespace treviko
