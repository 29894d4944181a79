#pragma once

// The words the notes are made of, declared once: the topics, a question's
// identity, the walk's step kinds, the reasons' kinds and the government
// definition's clauses, each an enum and a table of its names, one row per
// enumerator in order. The page's types of the notes are printed from these
// tables by web/note_vocabulary.cc when the page is checked or built, so
// that a kind added here and not worded on the page fails its type check.
//
// Outside namespace treviko, as the notes are: the web build lets every
// function of treviko wait for input, and none of this ever waits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trees/nodes.h"

namespace treviko_walk {

using treviko::NodeIndex;

// A kind and the name the notes give it.
template <typename Kind>
struct Named {
  Kind kind;
  std::string_view name;
};

// Whether a table names each enumerator of its kind, in order, up to the
// kind's Count: a kind added without its name fails to compile.
template <typename Kind, std::size_t Size>
consteval bool names_each(const std::array<Named<Kind>, Size>& rows) {
  if (Size != static_cast<std::size_t>(Kind::Count)) return false;
  for (std::size_t row = 0; row < Size; ++row) {
    if (rows[row].kind != static_cast<Kind>(row)) return false;
  }
  return true;
}

template <typename Kind, std::size_t Size>
constexpr std::string_view name_in(const std::array<Named<Kind>, Size>& rows, Kind kind) {
  return rows[static_cast<std::size_t>(kind)].name;
}

enum class Topic : std::uint8_t { Dominance, Sister, CCommand, Government, Count };

inline constexpr std::array<Named<Topic>, 4> TOPIC_NAMES{{
    {Topic::Dominance, "dominance"},
    {Topic::Sister, "sister"},
    {Topic::CCommand, "c-command"},
    {Topic::Government, "government"},
}};
static_assert(names_each(TOPIC_NAMES));

// Government is asked on the phrase tree, whose phrases are named with
// their "p"; the rest on the binary tree.
constexpr bool on_phrase_tree(Topic topic) { return topic == Topic::Government; }

// A question as the notes and the walk know it: its topic, its number
// within the exercise (1, or 2 for the second) and the node asked about.
// Its tree follows from the topic.
struct Question {
  Topic topic;
  std::size_t number;
  NodeIndex node;
};

// What a question asks of its node: each exercise's first question, and
// the second of the three that have two.
enum class Asks : std::uint8_t { Dominates, DominatedBy, SisterOf, CCommands, CCommandedBy, Governs, GovernedBy };

constexpr Asks asks(const Question& question) {
  const bool first = question.number == 1;
  switch (question.topic) {
    case Topic::Dominance:
      return first ? Asks::Dominates : Asks::DominatedBy;
    case Topic::Sister:
      return Asks::SisterOf;
    case Topic::CCommand:
      return first ? Asks::CCommands : Asks::CCommandedBy;
    case Topic::Government:
    case Topic::Count:
      break;
  }
  return first ? Asks::Governs : Asks::GovernedBy;
}

// The clause of the government definition a step or a reason stands on.
enum class Clause : std::uint8_t { None, A, B, C, D, Count };

inline constexpr std::array<Named<Clause>, 5> CLAUSE_NAMES{{
    {Clause::None, ""},
    {Clause::A, "a"},
    {Clause::B, "b"},
    {Clause::C, "c"},
    {Clause::D, "d"},
}};
static_assert(names_each(CLAUSE_NAMES));

enum class StepKind : std::uint8_t {
  Root,                  // a fact: the node is the root, nothing is above it
  Leaf,                  // a fact: nothing is below the node
  Parent,                // the node right above `of`
  Ancestors,             // every node above `of`, the root first
  Daughters,             // the nodes right below `of`
  Descendants,           // every node below `of`, in level order
  WithoutSelf,           // the daughters of `by` but `of`: the sister
  WithoutSubtree,        // the nodes below `by` but `of` and what `of` dominates
  DaughtersOfAncestors,  // the nodes right below any of `of`
  WithoutLine,           // those but `of` and the nodes above it
  PhraseNotHead,         // a fact (b): a phrase is no head
  NotHead,               // a fact (b): the bare complement is no head
  CCommands,             // (a) the nodes `of` c-commands
  IsHead,                // a fact (b): `of` is a head
  ClosestComplement,     // (d) the daughter of the head's phrase right after it
  ComplementHead,        // the complement `by` and its own head, which the head also governs
  CCommanders,           // (a) the nodes that c-command `of`
  HeadsAmong,            // a fact (b): the heads among `of`
  ComplementOf,          // (d) the heads whose closest complement `of` is
  HeadOfComplement,      // the head whose complement is `by`, the phrase of `of`
  CloserGovernor,        // (c) `of` taken away, for `by` stands closer between
  Count,
};

inline constexpr std::array<Named<StepKind>, 21> STEP_NAMES{{
    {StepKind::Root, "root"},
    {StepKind::Leaf, "leaf"},
    {StepKind::Parent, "parent"},
    {StepKind::Ancestors, "ancestors"},
    {StepKind::Daughters, "daughters"},
    {StepKind::Descendants, "descendants"},
    {StepKind::WithoutSelf, "without-self"},
    {StepKind::WithoutSubtree, "without-subtree"},
    {StepKind::DaughtersOfAncestors, "daughters-of-ancestors"},
    {StepKind::WithoutLine, "without-line"},
    {StepKind::PhraseNotHead, "phrase-not-head"},
    {StepKind::NotHead, "not-head"},
    {StepKind::CCommands, "c-commands"},
    {StepKind::IsHead, "is-head"},
    {StepKind::ClosestComplement, "closest-complement"},
    {StepKind::ComplementHead, "complement-head"},
    {StepKind::CCommanders, "c-commanders"},
    {StepKind::HeadsAmong, "heads-among"},
    {StepKind::ComplementOf, "complement-of"},
    {StepKind::HeadOfComplement, "head-of-complement"},
    {StepKind::CloserGovernor, "closer-governor"},
}};
static_assert(names_each(STEP_NAMES));

// Why a node m is or is not in the answer about the question node n; in
// government A governs B, where A is n and B is m in the first question and
// the other way round in the second.
enum class Why : std::uint8_t {
  Itself,             // m is n
  Below,              // n dominates m
  Above,              // m dominates n
  Elsewhere,          // neither dominates the other
  OtherDaughter,      // m is the other daughter of n's parent
  NotDaughter,        // m is no daughter of n's parent
  Root,               // n is the root
  UnderParent,        // n's parent dominates m, and neither of n and m the other
  NotUnderParent,     // n's parent does not dominate m
  ParentAbove,        // m's parent dominates n, and neither of n and m the other
  ParentNotAbove,     // m's parent does not dominate n
  RootM,              // m is the root, with nothing above it
  ClosestComplement,  // (d) B is A's closest complement
  ComplementHead,     // B is the head of A's closest complement
  NoCCommand,         // (a) A does not c-command B
  NotHead,            // (b) A is no head
  CloserGovernor,     // (c) A governs `by` and `by` governs B
  NotComplement,      // (d) B is not A's closest complement
  Count,
};

inline constexpr std::array<Named<Why>, 18> WHY_NAMES{{
    {Why::Itself, "itself"},
    {Why::Below, "below"},
    {Why::Above, "above"},
    {Why::Elsewhere, "elsewhere"},
    {Why::OtherDaughter, "other-daughter"},
    {Why::NotDaughter, "not-daughter"},
    {Why::Root, "root"},
    {Why::UnderParent, "under-parent"},
    {Why::NotUnderParent, "not-under-parent"},
    {Why::ParentAbove, "parent-above"},
    {Why::ParentNotAbove, "parent-not-above"},
    {Why::RootM, "root-m"},
    {Why::ClosestComplement, "closest-complement"},
    {Why::ComplementHead, "complement-head"},
    {Why::NoCCommand, "no-c-command"},
    {Why::NotHead, "not-head"},
    {Why::CloserGovernor, "closer-governor"},
    {Why::NotComplement, "not-complement"},
}};
static_assert(names_each(WHY_NAMES));

// The names the notes give the kinds.
constexpr std::string_view topic_name(Topic topic) { return name_in(TOPIC_NAMES, topic); }
constexpr std::string_view step_name(StepKind kind) { return name_in(STEP_NAMES, kind); }
constexpr std::string_view why_name(Why why) { return name_in(WHY_NAMES, why); }
constexpr std::string_view clause_name(Clause clause) { return name_in(CLAUSE_NAMES, clause); }

}  // namespace treviko_walk
