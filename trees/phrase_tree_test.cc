/*
 * Pins the phrase labels for one seed and the exact text of the drawing, lead included.
 */
#include "trees/phrase_tree.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace treviko {
namespace {

TEST(PhraseTreeTest, PhrasesShareTheirHeadsLetters) {
  RandomState random;
  seed_random(random, 3);
  NodeLabels labels{};
  labels.fill('#');
  draw_phrase_labels(random, labels);
  const std::string letters(labels.begin(), labels.end());
  // Nodes 7 to 9 repeat the first three letters, pjr; nodes 10 to 14 keep the filler.
  EXPECT_EQ(letters, "pjrseonpjr#####");
}

TEST(PhraseTreeTest, DrawsHeadsBareAndPhrasesWithP) {
  MemoryInput in("");
  std::stringbuf out;
  Console console{in, out};
  // Entries 7 to 9 repeat a, b and c by hand, because printing does not copy head letters to
  // phrases.
  NodeLabels labels{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'a', 'b', 'c', '#', '#', '#', '#', '#'};
  print_phrase_tree(console, labels, DrawingForm::First);
  print_phrase_tree(console, labels, DrawingForm::Repeat);
  const std::string drawing =
      "                          cp\n"
      "                       /  |  \\  \n"
      "                     c    bp   gp\n"
      "                       /  |  \\\n"
      "                     b    ap   fp\n"
      "                       /  |  \\\n"
      "                     a    d    ep\n";
  // The first form leads with one newline, the repeat with three.
  EXPECT_EQ(out.str(), "\n" + drawing + "\n\n\n" + drawing);
}

}  // namespace
}  // namespace treviko
