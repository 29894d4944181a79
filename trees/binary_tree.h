#pragma once

#include "io/console.h"
#include "trees/drawing.h"
#include "trees/labels.h"
#include "trees/random.h"

namespace treviko {

// Fifteen distinct letters, one for each node.
void draw_binary_labels(RandomState& random, NodeLabels& labels);

// Draws the 15-node binary tree in seven lines, labelled from labels.
void print_binary_tree(Console& console, const NodeLabels& labels, DrawingForm form);

}  // namespace treviko
