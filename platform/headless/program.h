// The pellowmarn-headless program: the command line, the event and script streams, the default
// settings directory, and one run of the Runner.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/runner.h"

namespace headless {

struct ProgramOptions {
  std::string script = "-";  // "-": standard input
  std::string events = "-";  // "-": standard output
  RunnerOptions runner;      // storeDir empty: a fresh temporary directory
  bool demo = false;         // run the runner's demo application instead of the game
  bool help = false;
};

// `args` without the program name. nullopt with `error` set ("--seed: 'x' is not a whole number")
// for an unknown option, a missing value or a bad one. `--name value` and `--name=value` both work.
std::optional<ProgramOptions> parseArguments(const std::vector<std::string>& args,
                                             std::string* error);
std::string usageText();

// What the program runs. With no application (a build without the game) or with --demo, it runs
// the demo application of demo.h instead.
struct Program {
  ApplicationFactory application;
  // Fills engine::ScreenRegistry and engine::AutoplayRegistry; called before the script is checked.
  std::function<void()> registerScreens;
  // Hands the event stream to the program's own recorders (the game's host bridge) before the run
  // starts, and null once it has ended.
  std::function<void(EventLog*)> connectEvents;
};

// The whole program; returns the exit status (RunStatus).
int runProgram(int argc, char** argv, const Program& program);

}  // namespace headless
