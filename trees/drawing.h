#pragma once

namespace treviko {

// A tree is drawn first when an exercise starts, and again, set off by two
// more blank lines, before a second question about it.
enum class DrawingForm { First, Repeat };

}  // namespace treviko
