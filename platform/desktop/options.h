// The desktop player's options: the command line, the optional settings file and the defaults
// taken from the environment, resolved into one PlayerOptions that the player and the game read.
//
// Precedence: a command-line flag, then the settings file, then the default.
//
// The settings file (default: <config dir>/settings.ini, the config dir being
// $XDG_CONFIG_HOME/pellowmarn or ~/.config/pellowmarn) holds `key = value` lines; blank lines,
// lines starting with '#' or ';' and [section] headers are skipped. Keys:
//   analytics_host = HOST     the analytics collection host
//   analytics = on|off        off sends no analytics hit (also true/false, yes/no, 1/0)
//   lang = CODE               the device language the game is told
// A bad line is reported and skipped; the other lines still count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// What the defaults are made from.
struct Environment {
  std::string lang;           // $LANG
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME
  std::string home;           // $HOME
  std::string executableDir;  // the directory of the running program
  // Whether <executableDir>/assets holds a generated pack (as in the build tree).
  bool packBesideProgram = false;
  // The installed pack (/usr/share/games/pellowmarn/assets for /usr/games/pellowmarn); empty
  // when the program was built without an install layout.
  std::string installedAssetsDir;

  // Reads the process environment; the executable's directory from /proc/self/exe, else argv[0];
  // the installed pack from the executable's directory and the compiled-in layout.
  static Environment fromProcess(const char* argv0);
};

struct CommandLine {
  std::optional<std::string> language;
  std::optional<uint64_t> seed;
  std::optional<std::string> assetsDir;
  std::optional<std::string> storeDir;
  std::optional<std::string> configFile;
  std::optional<std::string> analyticsHost;
  bool noAnalytics = false;
  std::optional<int> windowWidth, windowHeight;
  std::optional<double> quitAfter;
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  std::string example;
  std::string recordFile, eventsFile, injectFile;
  bool help = false;
};

// nullopt with `error` set ("--seed: not a number: x") when an argument is unknown, lacks its
// value or has a bad one.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

struct SettingsFile {
  std::optional<std::string> analyticsHost;
  std::optional<bool> analytics;
  std::optional<std::string> language;
};

// `name` is used in the problem lines ("settings.ini:3: unknown key 'foo'").
SettingsFile parseSettingsFile(std::string_view text, const std::string& name,
                               std::vector<std::string>* problems);

struct PlayerOptions {
  // The device language code the game is told; empty: the language of the user's locale.
  std::string language;
  uint64_t seed = 0;
  bool seedFromClock = false;
  std::string assetsDir;
  std::string storeDir;
  std::string configFile;
  // Empty: the game's own analytics host.
  std::string analyticsHost;
  bool analytics = true;
  int windowWidth = 1024, windowHeight = 768;
  // Seconds of game time (fixed frames of 1/60 s) after the first frame; for smoke tests.
  std::optional<double> quitAfter;
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  // One of the engine's examples (examples/examples.h) instead of the game; empty: the game.
  std::string example;
  // The session as a headless runner script (session_record.h); empty: none.
  std::string recordFile;
  // The events of the session, as the headless runner writes them (JSON Lines); empty: none.
  std::string eventsFile;
  // SDL input to push at given frames (injected_input.h); empty: none.
  std::string injectFile;
};

// $XDG_CONFIG_HOME/pellowmarn when that is an absolute path, else $HOME/.config/pellowmarn, else
// ./.pellowmarn.
std::string defaultConfigDir(const Environment& env);
// The settings file to read: --config, else <config dir>/settings.ini.
std::string settingsFilePath(const CommandLine& cl, const Environment& env);
// The installed pack's directory: `fromProgram`, a path relative to the program's directory
// ("../share/games/pellowmarn/assets"), joined to `executableDir` and made lexically normal.
// Empty when `fromProgram` is empty.
std::string installedAssetsDir(const std::string& executableDir, const std::string& fromProgram);

// `clockSeed` is the seed used when none is given.
PlayerOptions resolveOptions(const CommandLine& cl, const SettingsFile& file,
                             const Environment& env, uint64_t clockSeed);

std::string usageText();

}  // namespace desktop
