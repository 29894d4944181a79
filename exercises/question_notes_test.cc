/*
 * Plays whole dialogues from a fixed seed and typed input, and checks the notes a listening host
 * is sent. NotesTest runs each case with and without a listener, compares the two outputs, then
 * goes through the notes in the order heard: questions and verdicts are gathered for comparison
 * with the case's list, and a walk note must come straight after each verdict. WalkNoteTest keeps
 * the first walk note of a dialogue and compares its end. The expected JSON is matched byte for
 * byte, so a change to a note's field order, wording or spacing has to be made in these tables
 * too.
 */
#include "exercises/question_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/case_name.h"
#include "testing/dialogue.h"
#include "testing/notes.h"

namespace treviko {
namespace {

using namespace std::string_literals;
using namespace treviko::transcripts;

// The table fills these fields by position, so their order matters, and a new field belongs at the
// end with a default. All cases but government_long_tokens stop at notes.
struct NoteCase {
  const char* name;
  // Settles the tree and the node asked about, and so every label in the expected notes. A case
  // moved to another seed needs its input and notes written anew.
  std::uint32_t seed;
  // The menu number comes first (1 dominance, 3 sister, 4 c-command, 6 government), then a line
  // for each question. An empty line counts as an answer: in dominance_right_then_missing the
  // second question gets one, and its verdict is told with empty "yours" and "answer".
  std::string input;
  // The notes of the questions and their verdicts, in order; the drawings'
  // and the menu's have tests of their own.
  std::vector<std::string> notes;
  // An answer line of this many bytes goes after the input, and then more.
  std::size_t long_line = 0;
  // Has to begin with the line break that ends the long line; otherwise its text would run on from
  // the long answer.
  std::string more{};

  // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
  // failing case would be shown as the raw bytes of the struct.
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

// Seed 45 asks about node v, which dominates j o r m q b and is dominated by
// d; seed 26 about z, which c-commands x e p o t s m and is c-commanded by
// x; seed 4 about z, whose sister is d; seed 43 about the root, f; seed 2
// about head p, which governs yp and y and is governed by v; seed 1 about
// the root phrase zp, which governs nothing and has no governor.
const std::string DOMINATES_V =
    R"({"kind":"question","topic":"dominance","number":1,"node":"v","prompt":"1. Node v dominates which node(s)?"})";
// Both questions of an exercise ask about the same node; only the number and the prompt tell the
// two notes apart.
const std::string DOMINATED_V =
    R"({"kind":"question","topic":"dominance","number":2,"node":"v","prompt":"2. Node v is dominated by which node(s)?"})";
const std::string C_COMMANDS_Z =
    R"({"kind":"question","topic":"c-command","number":1,"node":"z","prompt":"1. Node z c-commands which node(s)?"})";
const std::string C_COMMANDED_Z =
    R"({"kind":"question","topic":"c-command","number":2,"node":"z","prompt":"2. Node z is C-commanded by which node(s)?"})";
// This exercise has one question, so its prompt carries no "1. ", yet the note still gives number
// 1.
const std::string SISTER_Z =
    R"({"kind":"question","topic":"sister","number":1,"node":"z","prompt":"Node z is a sister of which node(s)?"})";
// Stops after the comma behind the node, so that a case can go on with "correct". The four cases
// that ask about z share it; the one about the root writes its verdict out in full.
const std::string SISTER_VERDICT_Z = R"({"kind":"verdict","topic":"sister","number":1,"node":"z",)";
// Names on the phrase tree may have two letters, so government answers are read as tokens: "vp" is
// told as one wrong name, not as v and p. The sister cases are read by character instead, where "d
// d" is d typed twice.
const std::string GOVERNS_P =
    R"({"kind":"question","topic":"government","number":1,"node":"p","prompt":"1. Node p governs which node(s)?"})";
const std::string GOVERNED_P =
    R"({"kind":"question","topic":"government","number":2,"node":"p","prompt":"2. Node p is governed by which node(s)?"})";
// For this root phrase both "right" lists are empty, so a line of nothing but spaces is the right
// answer to either question, and any name typed is wrong.
const std::string GOVERNS_ZP =
    R"({"kind":"question","topic":"government","number":1,"node":"zp","prompt":"1. Node zp governs which node(s)?"})";
const std::string GOVERNED_ZP =
    R"({"kind":"question","topic":"government","number":2,"node":"zp","prompt":"2. Node zp is governed by which node(s)?"})";
// A right answer's end: the line as typed, then the congratulation.
std::string right_after(const std::string& answer) {
  // The answer goes in as it is, without JSON escaping, so this serves only for answers free of
  // quotes, backslashes and control bytes. It also closes the object, so nothing may be appended
  // after it.
  return R"("answer":")" + answer + R"(","feedback":"Congratulations! Your answer is correct."})";
}

// In each verdict "right" keeps the tree's order, "yours" the typed order with repeats dropped,
// and "wrong" is what "yours" has beyond "right". An empty "wrong" does not mean a correct answer:
// "d d" gives yours d and wrong nothing, but is judged false. The table must stay below the
// strings it uses, since objects of one source file are constructed in order of definition. The
// odd-bytes input needs its s suffix; as a plain C string it would end at the \0 after d.
const NoteCase NOTE_CASES[] = {
    {"dominance_right_then_missing",
     45,
     "1\nb q  m r o j\n\n7\n",
     {DOMINATES_V,
      R"({"kind":"verdict","topic":"dominance","number":1,"node":"v","correct":true,"right":["j","o","r","m","q","b"],)"
      R"("yours":["b","q","m","r","o","j"],"wrong":[],)" +
          right_after("b q  m r o j"),
      DOMINATED_V,
      R"({"kind":"verdict","topic":"dominance","number":2,"node":"v","correct":false,"right":["d"],"yours":[],)"
      R"("wrong":[],"answer":"","feedback":"Sorry, the node v is dominated by:\u000a  d"})"}},
    {"dominance_stray_twice",
     45,
     "1\nj o r m q b u\nd v\n7\n",
     {DOMINATES_V,
      R"({"kind":"verdict","topic":"dominance","number":1,"node":"v","correct":false,"right":["j","o","r","m","q","b"],)"
      R"("yours":["j","o","r","m","q","b","u"],"wrong":["u"],)"
      R"("answer":"j o r m q b u","feedback":"Sorry, the node v dominates:\u000a  j  o  r  m  q  b"})",
      DOMINATED_V,
      R"({"kind":"verdict","topic":"dominance","number":2,"node":"v","correct":false,"right":["d"],)"
      R"("yours":["d","v"],"wrong":["v"],"answer":"d v","feedback":"Sorry, the node v is dominated by:\u000a  d"})"}},
    {"dominance_missing_then_right",
     45,
     "1\nj o r m q\nd\n7\n",
     {DOMINATES_V,
      R"({"kind":"verdict","topic":"dominance","number":1,"node":"v","correct":false,"right":["j","o","r","m","q","b"],)"
      R"("yours":["j","o","r","m","q"],"wrong":[],)"
      R"("answer":"j o r m q","feedback":"Sorry, the node v dominatess:\u000a  j  o  r  m  q  b"})",
      DOMINATED_V,
      R"({"kind":"verdict","topic":"dominance","number":2,"node":"v","correct":true,"right":["d"],"yours":["d"],)"
      R"("wrong":[],)" +
          right_after("d")}},
    {"c_command_stray_then_right",
     26,
     "4\nx e p o t s m j\nx\n7\n",
     {C_COMMANDS_Z,
      R"({"kind":"verdict","topic":"c-command","number":1,"node":"z","correct":false,)"
      R"("right":["x","e","p","o","t","s","m"],"yours":["x","e","p","o","t","s","m","j"],"wrong":["j"],)"
      R"("answer":"x e p o t s m j","feedback":"Sorry, the node z C-commands:\u000a  x  e  p  o  t  s  m"})",
      C_COMMANDED_Z,
      R"({"kind":"verdict","topic":"c-command","number":2,"node":"z","correct":true,"right":["x"],"yours":["x"],)"
      R"("wrong":[],)" +
          right_after("x")}},
    {"sister_right",
     4,
     "3\n d \n7\n",
     {SISTER_Z, SISTER_VERDICT_Z + R"("correct":true,"right":["d"],"yours":["d"],"wrong":[],)" + right_after(" d ")}},
    {"sister_twice_named",
     4,
     "3\nd d\n",
     {SISTER_Z, SISTER_VERDICT_Z + R"("correct":false,"right":["d"],"yours":["d"],"wrong":[],)"
                                   R"("answer":"d d","feedback":"Sorry, the node z is a sister of:\u000a  d"})"}},
    {"sister_of_the_root_is_no_node",
     43,
     "3\ny\n7\n",
     {R"({"kind":"question","topic":"sister","number":1,"node":"f","prompt":"Node f is a sister of which node(s)?"})",
      R"({"kind":"verdict","topic":"sister","number":1,"node":"f","correct":false,"right":[],"yours":["y"],)"
      R"("wrong":["y"],"answer":"y","feedback":"Sorry, the node f is a sister of:"})"}},
    // Bytes JSON must escape, and one that is not UTF-8, which the host's
    // decoder replaces.
    {"sister_odd_bytes",
     4,
     "3\nd\0\xff\"\\\t\n7\n"s,
     {SISTER_Z,
      SISTER_VERDICT_Z +
          "\"correct\":false,\"right\":[\"d\"],\"yours\":[\"d\",\"\\u0000\",\"\xff\",\"\\\"\",\"\\\\\",\"\\u0009\"],"
          "\"wrong\":[\"\\u0000\",\"\xff\",\"\\\"\",\"\\\\\",\"\\u0009\"],"
          "\"answer\":\"d\\u0000\xff\\\"\\\\\\u0009\",\"feedback\":\"Sorry, the node z is a sister of:\\u000a  d\"}"}},
    // Only the first 32 characters named are told.
    {"sister_forty_characters",
     4,
     "3\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN\n7\n",
     {SISTER_Z,
      SISTER_VERDICT_Z +
          R"("correct":false,"right":["d"],"yours":["a","b","c","d","e","f","g","h","i","j","k","l","m",)"
          R"("n","o","p","q","r","s","t","u","v","w","x","y","z","A","B","C","D","E","F"],)"
          R"("wrong":["a","b","c","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s","t","u","v",)"
          R"("w","x","y","z","A","B","C","D","E","F"],"answer":"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN","feedback":"Sorry, the node z is a sister of:\u000a  d"})"}},
    {"government_head_right_then_a_phrase_for_a_head",
     2,
     "6\ny yp\nvp\n7\n",
     {GOVERNS_P,
      R"({"kind":"verdict","topic":"government","number":1,"node":"p","correct":true,"right":["yp","y"],)"
      R"("yours":["y","yp"],"wrong":[],)" +
          right_after("y yp"),
      GOVERNED_P,
      R"({"kind":"verdict","topic":"government","number":2,"node":"p","correct":false,"right":["v"],)"
      R"("yours":["vp"],"wrong":["vp"],"answer":"vp","feedback":"Sorry, the node p is governed by:  v"})"}},
    {"government_head_missing_then_right",
     2,
     "6\ny\nv\n7\n",
     {GOVERNS_P,
      R"({"kind":"verdict","topic":"government","number":1,"node":"p","correct":false,"right":["yp","y"],)"
      R"("yours":["y"],"wrong":[],"answer":"y","feedback":"Sorry, the node p governs:\u000a  yp  y"})",
      GOVERNED_P,
      R"({"kind":"verdict","topic":"government","number":2,"node":"p","correct":true,"right":["v"],"yours":["v"],)"
      R"("wrong":[],)" +
          right_after("v")}},
    {"government_phrase_with_no_node_right",
     1,
     "6\nzp\nq\n7\n",
     {GOVERNS_ZP,
      R"({"kind":"verdict","topic":"government","number":1,"node":"zp","correct":false,"right":[],"yours":["zp"],)"
      R"("wrong":["zp"],"answer":"zp","feedback":"Sorry, the node zp governs:"})",
      GOVERNED_ZP,
      R"({"kind":"verdict","topic":"government","number":2,"node":"zp","correct":false,"right":[],"yours":["q"],)"
      R"("wrong":["q"],"answer":"q","feedback":"Sorry, the node zp is governed by:"})"}},
    {"government_phrase_nothing_right",
     1,
     "6\n \n\n7\n",
     {GOVERNS_ZP,
      R"({"kind":"verdict","topic":"government","number":1,"node":"zp","correct":true,"right":[],"yours":[],)"
      R"("wrong":[],)" +
          right_after(" "),
      GOVERNED_ZP,
      R"({"kind":"verdict","topic":"government","number":2,"node":"zp","correct":true,"right":[],"yours":[],)"
      R"("wrong":[],)" +
          right_after("")}},
    // A 100 MB token is told by its first 16 bytes; of 41 tokens, the
    // first 32.
    {"government_long_tokens",
     1,
     "6\n",
     {GOVERNS_ZP,
      R"({"kind":"verdict","topic":"government","number":1,"node":"zp","correct":false,"right":[],)"
      R"("yours":["qqqqqqqqqqqqqqqq"],"wrong":["qqqqqqqqqqqqqqqq"],"answer":")" +
          std::string(255, 'q') + R"(","feedback":"Sorry, the node zp governs:"})",
      GOVERNED_ZP,
      R"({"kind":"verdict","topic":"government","number":2,"node":"zp","correct":false,"right":[],)"
      R"("yours":["abcdefghijklmnop","a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s",)"
      R"("t","u","v","w","x","y","z","A","B","C","D","E"],)"
      R"("wrong":["abcdefghijklmnop","a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s",)"
      R"("t","u","v","w","x","y","z","A","B","C","D","E"],"answer":"abcdefghijklmnopqrst a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F G H I J K L M N","feedback":"Sorry, the node zp is governed by:"})"},
     100'000'000,
     "\nabcdefghijklmnopqrst a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F G H I J K L M N\n7\n"},
};

class NotesTest : public testing::TestWithParam<NoteCase> {};

// What a listening host hears of each question and verdict, and where: a
// question's note just before its prompt, a verdict's after the answer and
// just before its feedback, each as written, and the walk of the same
// question right after the verdict; listening changes no byte.
TEST_P(NotesTest, EachQuestionAndVerdictWhereItStands) {
  const NoteCase& c = GetParam();
  // With no long line this is just the input. For government_long_tokens it is the menu's 6, a
  // line of 100,000,000 q's, and a line of 41 tokens, of which the verdict tells 32: the long one
  // cut to 16 bytes, a to z, and A to E.
  const std::string input = c.input + std::string(c.long_line, 'q') + c.more;
  const NotedDialogue noted = run_noted_dialogue(input, c.seed);
  // The second run has the same input and seed but no listener, so any byte that a note leaked
  // into or held back from the output shows up here.
  EXPECT_EQ(noted.output, run_dialogue(input, c.seed).output);

  std::vector<std::string> told;
  // Not null exactly while the next note has to be a walk. It points into noted.notes, which the
  // loop leaves unchanged, so the pointer stays good from one round to the next.
  const HeardNote* verdict = nullptr;
  for (const HeardNote& note : noted.notes) {
    // Adds the note's text to the message of any check that fails in this round; the checks alone
    // would not tell which note it was.
    SCOPED_TRACE(note.json);
    // Comes before the look at the kind, so whatever follows a verdict is held to be its walk.
    // Another note in that place fails the prefix check and is passed over, so a question there
    // would be lacking from told as well.
    if (verdict != nullptr) {
      // Cuts the verdict down to the question's identity, for example
      // {"kind":"verdict","topic":"sister","number":1,"node":"z".
      const std::string about = verdict->json.substr(0, verdict->json.find(R"(,"correct")"));
      // From the first comma on, the identity is the same in both notes, so only the kind is
      // exchanged: {"kind":"walk","topic":"sister","number":1,"node":"z","steps":[. This relies on
      // "kind" being the first field.
      const std::string walk = R"({"kind":"walk")" + about.substr(about.find(',')) + R"(,"steps":[)";
      // Only the opening is compared; the steps and reasons are left to WalkNoteTest.
      EXPECT_EQ(note.json.substr(0, walk.size()), walk);
      // Equal positions mean that no output came between the two notes, so the walk too is told
      // before the feedback is written.
      EXPECT_EQ(note.at, verdict->at);
      verdict = nullptr;
      continue;
    }
    // The output is cut in two at the note: what the learner had already seen, and what was still
    // to come. Both parts are views into noted.output, which must outlive them.
    const std::string_view before = std::string_view(noted.output).substr(0, note.at);
    std::string_view after = std::string_view(noted.output).substr(note.at);
    const std::string_view kind = kind_of(note.json);
    // A menu's note follows the text it tells of, while a question's or a verdict's precedes it.
    // Notes of other kinds pass through the rest of the loop unchecked.
    if (kind == "menu") {
      EXPECT_TRUE(before.ends_with(MENU));
    }
    if (kind == "question") {
      told.push_back(note.json);
      // The written prompt may start with line breaks and an indent that the note leaves out, as
      // the sister prompt does.
      after.remove_prefix(after.find_first_not_of("\n "));
      // The added line break makes sure the note holds the prompt to its very end, not just the
      // beginning of it.
      EXPECT_TRUE(after.starts_with(string_field(note.json, "prompt") + "\n"));
    }
    if (kind == "verdict") {
      told.push_back(note.json);
      // Makes the next round expect the walk.
      verdict = &note;
      // Nothing is written between the prompt and the verdict's note; the typed answer does not
      // appear in the output.
      EXPECT_TRUE(before.ends_with(" which node(s)?\n"));
      // Tabs are skipped here but spaces are not, so a feedback written after an indent of spaces
      // would fail the next check.
      after.remove_prefix(after.find_first_not_of("\n\t"));
      EXPECT_TRUE(after.starts_with(string_field(note.json, "feedback")));
    }
  }
  // Comparing the whole lists also catches a note that is missing, told twice or out of order,
  // which the checks inside the loop would let by.
  EXPECT_EQ(told, c.notes);
  // The loop notices a missing walk only when another note follows, so a dialogue that ends on a
  // verdict needs this check.
  EXPECT_EQ(verdict, nullptr) << "no walk after the last verdict";
}

INSTANTIATE_TEST_SUITE_P(Cases, NotesTest, testing::ValuesIn(NOTE_CASES), transcripts::CaseName());

// A reason's "step" counts the steps from 1. In the c_command case step 2 lists the 14 nodes below
// i, and step 3 takes away z and the six below it, which leaves seven: x is right by step 2, while
// c is ruled out by step 3.
struct WalkNoteCase {
  const char* name;
  std::uint32_t seed;
  // One menu number and one answer are enough, as only the first walk is compared; the input
  // simply ends before a second question is answered.
  std::string input;
  // The short endings pin only "repeated": a name typed twice is listed for the sister and
  // government questions, but "b b q m r o j" lists nothing for dominance.
  std::string ending;  // of the first walk note heard: the whole note, or its end

  friend void PrintTo(const WalkNoteCase& c, std::ostream* os) { *os << c.name; }
};

// Seed 26's tree is [i [z [c g k] [j b n]] [x [e o t] [p s m]]], seed 2's
// [vp v [pp p [yp y s tp] dp] wp].
const WalkNoteCase WALK_NOTE_CASES[] = {
    {"c_command", 26, "4\nx e p o t s m j\n",
     R"({"kind":"walk","topic":"c-command","number":1,"node":"z","steps":[)"
     R"({"step":"parent","asks":true,"of":["z"],"by":"","clause":"","right":["i"]},)"
     R"({"step":"descendants","asks":true,"of":["i"],"by":"","clause":"",)"
     R"("right":["z","x","c","j","e","p","g","k","b","n","o","t","s","m"]},)"
     R"({"step":"without-subtree","asks":true,"of":["z"],"by":"i","clause":"","right":["x","e","p","o","t","s","m"]}],)"
     R"("reasons":[{"name":"i","right":false,"why":"above","by":"z","clause":"","step":2},)"
     R"({"name":"z","right":false,"why":"itself","by":"z","clause":"","step":3},)"
     R"({"name":"x","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"c","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"j","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"e","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"p","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"g","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"k","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"b","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"n","right":false,"why":"below","by":"z","clause":"","step":3},)"
     R"({"name":"o","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"t","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"s","right":true,"why":"under-parent","by":"i","clause":"","step":2},)"
     R"({"name":"m","right":true,"why":"under-parent","by":"i","clause":"","step":2}],"repeated":[]})"},
    {"government_phrase_named_twice", 2, "6\nyp yp y\n",
     R"({"kind":"walk","topic":"government","number":1,"node":"p","steps":[)"
     R"({"step":"c-commands","asks":true,"of":["p"],"by":"","clause":"a","right":["yp","dp","y","s","tp"]},)"
     R"({"step":"is-head","asks":false,"of":["p"],"by":"","clause":"b","right":["p"]},)"
     R"({"step":"closer-governor","asks":true,"of":["s"],"by":"y","clause":"c","right":["yp","dp","y","tp"]},)"
     R"({"step":"closest-complement","asks":true,"of":["p"],"by":"","clause":"d","right":["yp"]},)"
     R"({"step":"complement-head","asks":true,"of":["p"],"by":"yp","clause":"","right":["yp","y"]}],)"
     R"("reasons":[{"name":"y","right":true,"why":"complement-head","by":"yp","clause":"","step":5},)"
     R"({"name":"p","right":false,"why":"no-c-command","by":"p","clause":"a","step":1},)"
     R"({"name":"v","right":false,"why":"no-c-command","by":"p","clause":"a","step":1},)"
     R"({"name":"s","right":false,"why":"closer-governor","by":"y","clause":"c","step":3},)"
     R"({"name":"tp","right":false,"why":"not-complement","by":"p","clause":"d","step":4},)"
     R"({"name":"dp","right":false,"why":"not-complement","by":"p","clause":"d","step":4},)"
     R"({"name":"wp","right":false,"why":"no-c-command","by":"p","clause":"a","step":1},)"
     R"({"name":"yp","right":true,"why":"closest-complement","by":"p","clause":"d","step":4},)"
     R"({"name":"pp","right":false,"why":"no-c-command","by":"p","clause":"a","step":1},)"
     R"({"name":"vp","right":false,"why":"no-c-command","by":"p","clause":"a","step":1}],"repeated":["yp"]})"},
    {"sister_named_twice", 4, "3\nd d\n", R"(,"repeated":["d"]})"},
    {"dominance_repeats_do_no_harm", 45, "1\nb b q m r o j\n", R"(,"repeated":[]})"},
};

class WalkNoteTest : public testing::TestWithParam<WalkNoteCase> {};

TEST_P(WalkNoteTest, StepsReasonsAndRepeats) {
  const WalkNoteCase& c = GetParam();
  std::string walk;
  // The range is a data member of the returned object, so the loop keeps that object alive to its
  // end.
  for (const HeardNote& note : run_noted_dialogue(c.input, c.seed).notes) {
    // An empty walk stands for none heard yet, so later walks are ignored. The text is copied
    // because the notes are gone after the loop.
    if (kind_of(note.json) == "walk" && walk.empty()) walk = note.json;
  }
  // If no walk was heard the string is empty and cannot end with the expected text, so the case
  // fails rather than passing unnoticed.
  EXPECT_TRUE(walk.ends_with(c.ending)) << walk;
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkNoteTest, testing::ValuesIn(WALK_NOTE_CASES), transcripts::CaseName());

}  // namespace
}  // namespace treviko
