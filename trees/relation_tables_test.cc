/*
 * Checks the hand-written relation tables against the shape of the trees. For the binary tree,
 * helpers derive parents, sisters and descendants from node numbers, and each row must match in
 * content and order. The phrase tree's two government tables are checked against each other
 * instead.
 */
#include "trees/relation_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace treviko {
namespace {

// The binary tree's shape, independent of the tables: the parent of n is
// (n - 1) / 2.
NodeIndex parent(NodeIndex node) { return node == 0 ? NO_NODE : (node - 1) / 2; }

// The climb starts at node's parent, so a node is not below itself.
bool is_below(NodeIndex node, NodeIndex ancestor) {
  for (NodeIndex up = parent(node); up != NO_NODE; up = parent(up)) {
    if (up == ancestor) return true;
  }
  return false;
}

NodeIndex sister(NodeIndex node) {
  if (node == 0) return NO_NODE;
  // Left children are odd: 3 pairs with 4, and 4 with 3.
  return node % 2 == 1 ? node + 1 : node - 1;
}

std::vector<NodeIndex> below(NodeIndex node) {
  std::vector<NodeIndex> nodes;
  // Ascending numbers are level order, the order DOMINATES lists.
  for (NodeIndex other = 0; other < static_cast<NodeIndex>(BINARY_NODE_COUNT); ++other) {
    if (is_below(other, node)) nodes.push_back(other);
  }
  return nodes;
}

std::vector<NodeIndex> to_vector(NodeList row) { return {row.begin(), row.end()}; }

TEST(RelationTablesTest, BinaryTablesFollowTheTreeShape) {
  for (NodeIndex n = 0; n < static_cast<NodeIndex>(BINARY_NODE_COUNT); ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);

    EXPECT_EQ(to_vector(row_of<DOMINATES>(n)), below(n));

    std::vector<NodeIndex> above;
    // Inserting at the front turns the upward climb into root-first order: node 7 gives 0, 1, 3.
    for (NodeIndex up = parent(n); up != NO_NODE; up = parent(up)) above.insert(above.begin(), up);
    EXPECT_EQ(to_vector(row_of<DOMINATED_BY>(n)), above);

    EXPECT_EQ(only_node(SISTER_OF, n), sister(n));

    std::vector<NodeIndex> commanded;
    if (n != 0) {
      commanded.push_back(sister(n));
      for (const NodeIndex m : below(sister(n))) commanded.push_back(m);
    }
    EXPECT_EQ(to_vector(row_of<C_COMMANDS>(n)), commanded);

    std::vector<NodeIndex> commanders;
    for (const NodeIndex up : above) {
      // The root has no sister, so it is skipped; node 7 gets 2 and 4 here, then its own sister 8.
      if (up != 0) commanders.push_back(sister(up));
    }
    if (n != 0) commanders.push_back(sister(n));
    EXPECT_EQ(to_vector(row_of<C_COMMANDED_BY>(n)), commanders);
  }
}

TEST(RelationTablesTest, GovernsAndGovernedByAgree) {
  for (NodeIndex m = 0; m < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++m) {
    SCOPED_TRACE(testing::Message() << "node " << m);
    const NodeIndex governor = only_node(GOVERNED_BY, m);
    for (NodeIndex n = 0; n < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++n) {
      const auto row = to_vector(row_of<GOVERNS>(n));
      const bool governs = std::find(row.begin(), row.end(), m) != row.end();
      // Testing every pair catches an entry present in only one table; a node without a governor
      // must appear in no row.
      EXPECT_EQ(governs, governor == n) << "governor " << n;
    }
  }
}

TEST(RelationTablesTest, ARowStopsAtItsFirstPaddingOrItsWidth) {
  constexpr RelationRow<3> gap{4, NO_NODE, 2};
  EXPECT_EQ(to_vector(related_nodes(gap)), std::vector<NodeIndex>{4});
  // Node 0 is an ordinary entry, and a full row has no NO_NODE to stop at.
  constexpr RelationRow<2> full{7, 0};
  EXPECT_EQ(to_vector(related_nodes(full)), (std::vector<NodeIndex>{7, 0}));
  EXPECT_TRUE(related_nodes(padded<3>()).empty());
}

}  // namespace
}  // namespace treviko
