/*
 * Runs a program as a child process joined to the test by pipes, and a few shell commands beside
 * it. A Child carries the process id and the test's two pipe ends from start_program through the
 * exchange, made either in one go with converse or step by step with send and read_until.
 * wait_for_exit must come last, since it closes both ends and reaps the process. The waits on a
 * child are bounded by a deadline on the steady clock, so a stuck child ends in a short output or
 * -1 rather than a hung test.
 */
#include "testing/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace treviko::transcripts {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as waiting for ever.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Marks the descriptor as closed with -1, so that a second call does nothing: wait_for_exit closes
// again what converse has already closed.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// This process's environment with the entries given added, each replacing
// any entry of the same name.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited = *entry;
    const std::string_view name = inherited.substr(0, inherited.find('='));
    // The '=' must follow the name directly: an added "TZ=UTC" replaces an inherited TZ, but
    // neither an inherited T nor TZDIR.
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& added) {
      return added.starts_with(name) && added.size() > name.size() && added[name.size()] == '=';
    });
    if (!replaced) environment.emplace_back(inherited);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

}  // namespace

Child start_program(const ChildOptions& options) {
  int input[2];
  int output[2];
  // Close-on-exec keeps these four descriptors out of the program; dup2 clears the flag on the
  // copies that become its stdin and stdout. A child that inherited input[1] would hold its own
  // stdin open and never see it end.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) std::abort();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  if (options.close_output) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else if (!options.output_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output_file.c_str(), O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  }

  std::string program = TREVIKO_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  std::vector<std::string> environment = child_environment(options.environment);
  // These pointers lead into the strings of environment, which must stay unchanged until the
  // spawn.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The tests write to children that may have ended; the children keep the
  // default action, as they would under a shell.
  ::signal(SIGPIPE, SIG_IGN);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // An ignored signal stays ignored across exec, so SIGPIPE has to be reset explicitly for the
  // child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  Child child;
  if (::posix_spawn(&child.pid, argv[0], &actions, &attributes, argv, envp.data()) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);

  ::close(input[0]);
  ::close(output[1]);
  // With output[1] closed on this side too, from_child reports the end of output once no child
  // process holds the write end.
  child.to_child = input[1];
  child.from_child = output[0];
  return child;
}

// Returns what the child wrote until it closed its output or the time ran out; the caller can't
// tell which from the text alone. The child's stdin is closed as soon as the input is used up.
std::string converse(Child& child, std::string_view input, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string output;
  if (input.empty()) close_fd(child.to_child);
  while (child.from_child >= 0 && remaining_ms(deadline) > 0) {
    pollfd fds[2] = {{child.from_child, POLLIN, 0}, {child.to_child, POLLOUT, 0}};
    const nfds_t count = child.to_child >= 0 ? 2 : 1;
    if (::poll(fds, count, remaining_ms(deadline)) <= 0) continue;
    // Any event leads to a read, not just POLLIN: a hang-up without data makes read return 0,
    // which closes the descriptor and ends the loop.
    if (fds[0].revents != 0) {
      char buffer[65536];
      const ssize_t got = ::read(child.from_child, buffer, sizeof buffer);
      if (got > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close_fd(child.from_child);
      }
    }
    if (count == 2 && fds[1].revents != 0) {
      const ssize_t put = ::write(child.to_child, input.data(), input.size());
      if (put > 0) input.remove_prefix(static_cast<std::size_t>(put));
      // When the child no longer reads, the rest of the input is dropped, but the loop goes on to
      // collect what it still wrote.
      if (put < 0 && errno != EINTR) input = {};
      if (input.empty()) close_fd(child.to_child);
    }
  }
  close_fd(child.to_child);
  close_fd(child.from_child);
  return output;
}

// Looks for expected only at the very end of what has arrived, so it should be the last thing the
// child writes before it waits. It also returns at the end of output or the deadline, so callers
// check the ending themselves.
std::string read_until(Child& child, std::string_view expected, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string output;
  while (!output.ends_with(expected) && remaining_ms(deadline) > 0) {
    pollfd fd{child.from_child, POLLIN, 0};
    if (::poll(&fd, 1, remaining_ms(deadline)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(child.from_child, buffer, sizeof buffer);
    if (got == 0) break;
    if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
  }
  return output;
}

// Goes on after a partial write and gives up silently on an error, such as a child that has gone.
void send(Child& child, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(child.to_child, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

namespace {

// A program with libfaketime preloaded removes the library's pair of
// /dev/shm entries as it exits; one ended by a signal leaves them behind,
// named with its process id. They harm no later run, but would pile up.
void remove_clock_leftovers(pid_t pid) {
  for (const char* name : {"/dev/shm/sem.faketime_sem_", "/dev/shm/faketime_shm_"})
    ::unlink((name + std::to_string(pid)).c_str());
}

}  // namespace

// Closing the pipes first gives a child that still reads the end of its input, and fails one that
// still writes, so output must be collected before this. Returns -1 after killing a child that
// overran its time, leaving peak_kib unset.
int wait_for_exit(Child& child, int timeout_ms, long* peak_kib) {
  close_fd(child.to_child);
  close_fd(child.from_child);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(child.pid, &status, WNOHANG, &usage);
    if (done == child.pid) break;
    if (remaining_ms(deadline) == 0) {
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, &status, 0);
      remove_clock_leftovers(child.pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  remove_clock_leftovers(child.pid);
  if (peak_kib != nullptr) *peak_kib = usage.ru_maxrss;
  // Numbered as a shell does: SIGPIPE, signal 13, gives 141.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// Gathers only the command's standard output; its exit status is dropped, so a command that needs
// it must print it.
std::string shell_output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  ::pclose(pipe);
  return output;
}

std::string shell_quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A single quote can't stand within single quotes, so the string is closed, an escaped quote
      // added and the string reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace treviko::transcripts
