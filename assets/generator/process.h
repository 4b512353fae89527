// Running the outside tools (Festival, sox, lame) with an argument vector, never through a
// shell: file names and spoken words hold spaces, apostrophes and parentheses.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct ProcessResult {
  bool started = false;
  int exitCode = -1;  // valid when the process exited normally
  bool signalled = false;
  std::string errorOutput;  // standard error, cut at a few KiB

  bool ok() const { return started && !signalled && exitCode == 0; }
};

// argv[0] is looked up in PATH. Standard input and output are /dev/null.
ProcessResult runProcess(const std::vector<std::string>& argv);

// "prog arg 'arg with space'" for log lines (quoting for reading only, never executed).
std::string describeCommand(const std::vector<std::string>& argv);

}  // namespace assetgen
