/*
 * Starts a program, collects what it writes to standard error and waits for it to end. The pipe is
 * read until it closes and only then is the child reaped, so the call blocks for the whole run.
 * Failures are returned in the result, not thrown.
 */
#include "assets/generator/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace assetgen {

ProcessResult runProcess(const std::vector<std::string>& argv) {
  ProcessResult result;
  if (argv.empty()) {
    result.errorOutput = "empty command";
    return result;
  }
  int pipeFds[2];
  // Close-on-exec, so that children started at the same time by other threads do not inherit it.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.errorOutput = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

  std::vector<char*> args;
  // These pointers refer to the caller's strings, so argv must outlive the spawn call. The list
  // has to end with a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop below would never see the end of the
  // stream.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    result.errorOutput = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return result;
  }
  result.started = true;
  char buffer[1024];
  while (true) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Reading goes on past the limit and discards the rest, because a child facing a full pipe
    // would block. The text can reach 5119 bytes: 4095 plus one full buffer.
    if (result.errorOutput.size() < 4096) result.errorOutput.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.errorOutput += std::string("waitpid: ") + std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else
    result.signalled = true;
  return result;
}

std::string describeCommand(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) {
    if (!out.empty()) out += ' ';
    bool plain = !a.empty() && a.find_first_of(" '\"()&;|<>$\\`*?") == std::string::npos;
    if (plain) {
      out += a;
    } else {
      out += '\'';
      // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
      // becomes 'it'\''s'.
      for (char c : a) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      out += '\'';
    }
  }
  return out;
}

}  // namespace assetgen
