#pragma once

#include <cstdint>

#include "io/console.h"
#include "trees/labels.h"
#include "trees/random.h"

namespace treviko {

// Everything that lives for the whole run. Each exercise gets it, refills
// the labels and draws from the generator; nothing else carries over from
// one exercise to the next.
struct Session {
  Console console;
  RandomState random{};
  NodeLabels labels{};
  std::int32_t choice = 0;  // the last number read at the menu
};

}  // namespace treviko
