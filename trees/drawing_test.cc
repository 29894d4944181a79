#include "trees/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/case_name.h"
#include "testing/notes.h"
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

  friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

constexpr std::array TREES{
    TreeCase{"binary", print_binary_tree, "xmntpykdzslavfi", "[x [m [t d z] [p s l]] [n [y a v] [k f i]]]"},
    // Heads i, b, t; complement s; phrases o, k, g; 7 to 9 share the heads' letters.
    TreeCase{"phrase", print_phrase_tree, "ibtsokgibt", "[tp t [bp b [ip i s op] kp] gp]"},
};

class DrawingNoteTest : public ::testing::TestWithParam<TreeCase> {};

// What a host hears of a drawing: once for each form, when everything before
// its lines has been written and the lines, of the size it is told, come
// next; the tree in bracket notation (the root, then each daughter left to
// right; leaves bare), and each node in the notation's order by its name,
// with the line and column where the drawing has that name.
TEST_P(DrawingNoteTest, TellsTheHostOfEachDrawingWhereItStands) {
  const TreeCase& tree = GetParam();
  const NodeLabels labels = labels_of(tree.labels);
  MemoryInput in("");
  std::stringbuf out;
  Console console{.in = in, .out = out, .note = transcripts::hear_note};
  transcripts::heard_notes.clear();
  tree.print(console, labels, DrawingForm::First);
  const std::size_t first = out.str().size();
  tree.print(console, labels, DrawingForm::Repeat);
  const std::string written = out.str();

  const std::vector<transcripts::HeardNote> heard = std::move(transcripts::heard_notes);
  ASSERT_EQ(heard.size(), 2U);
  EXPECT_EQ(heard[0].at, 1U);  // the lead's newline
  EXPECT_EQ(heard[1].at, first + 3);
  EXPECT_EQ(heard[0].json, heard[1].json);
  const std::string& note = heard[0].json;
  EXPECT_EQ(transcripts::kind_of(note), "drawing");
  EXPECT_EQ(transcripts::string_field(note, "notation"), tree.notation);
  const std::string size = R"("size":)" + std::to_string(first - 1) + ",";
  EXPECT_NE(note.find(size), std::string::npos);
  EXPECT_TRUE(written.ends_with("\n"));
  EXPECT_EQ(written.size(), first + 3 + first - 1);

  std::vector<std::string> lines;
  std::istringstream drawing(written.substr(1, first - 1));
  for (std::string line; std::getline(drawing, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7U);
  // The names in the notation's order, brackets and spaces aside.
  std::vector<std::string> named;
  std::istringstream bracketed(std::regex_replace(std::string(tree.notation), std::regex(R"([\[\]])"), " "));
  for (std::string name; bracketed >> name;) named.push_back(name);

  const std::regex place(R"re(\{"name":"([a-z]p?)","line":(\d+),"column":(\d+)\})re");
  std::vector<std::string> placed;
  for (auto found = std::sregex_iterator(note.begin(), note.end(), place); found != std::sregex_iterator(); ++found) {
    const std::string name = (*found)[1];
    const std::string& line = lines.at(std::stoul((*found)[2]));
    const std::size_t column = std::stoul((*found)[3]);
    SCOPED_TRACE(found->str());
    placed.push_back(name);
    EXPECT_EQ(line.substr(column, name.size()), name);
    // The whole name: nothing of another name before or after it.
    EXPECT_TRUE(column == 0 || line[column - 1] == ' ');
    EXPECT_TRUE(column + name.size() == line.size() || line[column + name.size()] == ' ');
  }
  EXPECT_EQ(placed, named);
  EXPECT_TRUE(note.ends_with(R"(}]})"));
}

INSTANTIATE_TEST_SUITE_P(BothTrees, DrawingNoteTest, ::testing::ValuesIn(TREES), transcripts::CaseName());

}  // namespace
}  // namespace treviko
