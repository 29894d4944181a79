#pragma once

#include "io/console.h"
#include "trees/drawing.h"
#include "trees/labels.h"
#include "trees/nodes.h"
#include "trees/random.h"

namespace treviko {

// Seven distinct letters for nodes 0 to 6; phrases 7, 8 and 9 share the
// letters of their heads 0, 1 and 2. Nodes 10 to 14 are left as they were.
void draw_phrase_labels(RandomState& random, NodeLabels& labels);

// Draws the ten-node phrase tree in seven lines, labelled from labels.
void print_phrase_tree(Console& console, const NodeLabels& labels, DrawingForm form);

}  // namespace treviko
