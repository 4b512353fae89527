// Runs a headless program with a script and reads back what it wrote: the runner tests' own
// program (tests/runner/fixture: the runner's program entry with an application of the tests), or
// the real build/pellowmarn-headless with the game.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "shared/temp_dir.h"

namespace runnertest {

struct RunResult {
  int status = -1;                     // the exit status, -1 when the program did not exit
  std::string out, err;                // standard output and standard error
  std::vector<std::string> lines;      // standard output split into lines
  std::vector<nlohmann::json> events;  // each line parsed

  // The events of one kind, in order.
  std::vector<nlohmann::json> of(const std::string& ev) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events)
      if (e.value("ev", "") == ev) found.push_back(e);
    return found;
  }
  // The texts of the log events that start with `prefix`.
  std::vector<std::string> logs(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& e : of("log")) {
      std::string text = e.value("text", "");
      if (text.rfind(prefix, 0) == 0) found.push_back(text);
    }
    return found;
  }
};

inline std::string binaryPath() {
  return std::string(PM_BUILD_DIR) + "/pellowmarn-headless";
}
inline std::string fixturePath() {
  return std::string(PM_BUILD_DIR) + "/runner-fixture-headless";
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with the script on a file and `args` (already quoted for the shell): the runner
// tests' own program, or pellowmarn-headless when `game` is set. A cross build runs it under its
// emulator (PM_RUN_PREFIX, empty otherwise).
inline RunResult runHeadless(const std::string& script, const std::string& args = "",
                             bool game = false) {
  RunResult r;
  const std::string program = game ? binaryPath() : fixturePath();
  if (!std::filesystem::exists(program)) {
    ADD_FAILURE() << program << " is missing: build the test_runner target";
    return r;
  }
  pmtest::TempDir dir;
  std::ofstream(dir.file("script.txt"), std::ios::binary) << script;
  std::string command = PM_RUN_PREFIX "'" + program + "' --script '" + dir.file("script.txt") +
                        "' " + args + " > '" + dir.file("out") + "' 2> '" + dir.file("err") + "'";
  int raw = std::system(command.c_str());
  r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(dir.file("out"));
  r.err = readFile(dir.file("err"));
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    r.lines.push_back(line);
    r.events.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return r;
}

}  // namespace runnertest
