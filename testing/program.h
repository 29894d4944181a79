#pragma once

// Runs the built treviko program as a child process with its standard
// input and output on pipes, for the tests that need the real thing.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace treviko::transcripts {

struct Child {
  pid_t pid = -1;
  int to_child = -1;    // the child's standard input; -1 once closed
  int from_child = -1;  // the child's standard output, unless redirected
};

struct ChildOptions {
  // NAME=value entries added to the child's environment, or replacing this
  // process's value of NAME there.
  std::vector<std::string> environment{};
  // A file for the child's standard output instead of a pipe.
  std::string output_file{};
  // Start the child with its standard output closed.
  bool close_output = false;
};

Child start_program(const ChildOptions& options = {});

// Writes input, closes the child's standard input and reads its output to
// the end, both at once so neither side can block the other. Gives up after
// timeout_ms; the test then fails on what it has.
std::string converse(Child& child, std::string_view input, int timeout_ms = 20000);

// Reads until the output so far ends with expected, or the time runs out;
// returns everything read.
std::string read_until(Child& child, std::string_view expected, int timeout_ms = 5000);

void send(Child& child, std::string_view text);

// The exit status, or 128 + the signal that ended it; -1 if it had to be
// killed after timeout_ms. Stores the child's peak resident memory in KiB
// where asked.
int wait_for_exit(Child& child, int timeout_ms = 20000, long* peak_kib = nullptr);

// Runs a shell command line and returns what it wrote to standard output.
std::string shell_output(const std::string& command);

// text as one word of a shell command line, whatever it holds: in single
// quotes, each of its own as '\''.
std::string shell_quoted(std::string_view text);

}  // namespace treviko::transcripts
