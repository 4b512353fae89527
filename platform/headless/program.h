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
  std::string example;       // the example to run instead of the game (examples/examples.h)
  bool help = false;
  // Whether --seed, --lang and --size were given; a script's `session` line sets the others.
  bool seedGiven = false, languageGiven = false, sizeGiven = false;
};

// Takes the settings of a `session` line that the command line did not give; returns a line for
// standard error for each one the command line overrides (empty when there is none).
std::vector<std::string> applySession(const SessionSettings& session, ProgramOptions& options);

// The values of the script's `store` lines, in order.
std::vector<std::pair<std::string, engine::StoreValue>> storeAtStartOf(
    const std::vector<Command>& commands);

// `args` without the program name. nullopt with `error` set ("--seed: 'x' is not a whole number")
// for an unknown option, a missing value or a bad one. `--name value` and `--name=value` both work.
std::optional<ProgramOptions> parseArguments(const std::vector<std::string>& args,
                                             std::string* error);
std::string usageText();

// What the program runs, unless --example names one of the examples.
struct Program {
  // The application of a run with these options.
  std::function<std::unique_ptr<engine::Application>(const RunnerOptions&)> application;
  // Fills engine::ScreenRegistry and engine::AutoplayRegistry; called before the script is checked.
  std::function<void()> registerScreens;
  // Hands the event stream to the program's own recorders (the game's host bridge) before the run
  // starts, and null once it has ended.
  std::function<void(platform::EventLog*)> connectEvents;
};

// The whole program; returns the exit status (RunStatus).
int runProgram(int argc, char** argv, const Program& program);

}  // namespace headless
