#include "trees/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "testing/case_name.h"
#include "trees/binary_tree.h"
#include "trees/phrase_tree.h"

namespace treviko {
namespace {

NodeLabels labels_of(std::string_view letters) {
  NodeLabels labels{};
  labels.fill('#');
  std::copy(letters.begin(), letters.end(), labels.begin());
  return labels;
}

struct TreeCase {
  const char* name;
  void (*print)(Console&, const NodeLabels&, DrawingForm);
  std::string_view labels;
  std::string_view notation;
};

constexpr std::array TREES{
    TreeCase{"binary", print_binary_tree, "xmntpykdzslavfi", "[x [m [t d z] [p s l]] [n [y a v] [k f i]]]"},
    // Heads i, b, t; complement s; phrases o, k, g; 7 to 9 share the heads' letters.
    TreeCase{"phrase", print_phrase_tree, "ibtsokgibt", "[tp t [bp b [ip i s op] kp] gp]"},
};

class DrawingNoteTest : public ::testing::TestWithParam<TreeCase> {};

// What a host hears of a drawing: once for each form, with the tree in
// bracket notation (the root, then each daughter left to right; leaves
// bare), when everything before its lines has been written and the lines,
// of the size it is told, come next.
struct Heard {
  std::string notation;
  std::size_t written_before = 0;
  std::size_t drawing_size = 0;
};
std::vector<Heard> heard;

void listen(Console& console, std::string_view notation, std::size_t drawing_size) {
  auto& out = dynamic_cast<std::stringbuf&>(console.out);
  heard.push_back({std::string(notation), out.str().size(), drawing_size});
}

TEST_P(DrawingNoteTest, TellsTheHostOfEachDrawingWhereItStands) {
  const TreeCase& tree = GetParam();
  const NodeLabels labels = labels_of(tree.labels);
  MemoryInput in("");
  std::stringbuf out;
  Console console{.in = in, .out = out, .note_drawing = listen};
  heard.clear();
  tree.print(console, labels, DrawingForm::First);
  const std::size_t first = out.str().size();
  tree.print(console, labels, DrawingForm::Repeat);

  ASSERT_EQ(heard.size(), 2U);
  EXPECT_EQ(heard[0].notation, tree.notation);
  EXPECT_EQ(heard[1].notation, tree.notation);
  EXPECT_EQ(heard[0].written_before, 1U);  // the lead's newline
  EXPECT_EQ(heard[0].written_before + heard[0].drawing_size, first);
  EXPECT_EQ(heard[1].written_before, first + 3);
  EXPECT_EQ(heard[1].written_before + heard[1].drawing_size, out.str().size());
  EXPECT_TRUE(out.str().substr(first + 3).ends_with("\n"));
}

INSTANTIATE_TEST_SUITE_P(BothTrees, DrawingNoteTest, ::testing::ValuesIn(TREES), transcripts::CaseName());

}  // namespace
}  // namespace treviko
