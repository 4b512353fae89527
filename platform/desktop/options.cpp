/*
 * Turns the command line, the settings file and the process environment into one PlayerOptions.
 * The two parsers note only what was given, and resolveOptions then picks the flag, else the
 * file's value, else a default. A bad argument ends parseCommandLine with an error, while a bad
 * settings line is reported and skipped. settingsFilePath needs the parsed command line and the
 * environment, so the settings file can only be read after both and before resolveOptions.
 * Environment::fromProcess does the reading of variables and disk, which leaves resolveOptions
 * dependent on its arguments alone.
 */
#include "platform/desktop/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace desktop {
namespace {

// The result is a view into the caller's text and lives no longer than that text. Carriage return
// counts as blank, so files with CRLF line ends parse alike: " lang = de\r" has its first
// non-blank at 1 and its last at 9, which gives the 9 characters "lang = de".
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool hasSpace(std::string_view s) {
  return s.find_first_of(" \t\r\n") != std::string_view::npos;
}

std::optional<uint64_t> parseU64(std::string_view s) {
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
  // A sign or a leading blank is an error from the start, and a value above 2^64-1 sets `ec`
  // instead of wrapping.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parseSeconds(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite refuses all
  // three. The end check refuses trailing text such as "2s", while "1e3" is accepted as 1000.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// "WxH", each side 1 to 16384.
bool parseSize(std::string_view s, int* w, int* h) {
  // Split at the first 'x': "1024x768x2" leaves "768x2" for the height, which parseU64 refuses.
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  auto a = parseU64(s.substr(0, x));
  auto b = parseU64(s.substr(x + 1));
  // The range is checked on the 64-bit values, so the casts to int cannot cut anything off. On
  // failure *w and *h stay untouched.
  if (!a || !b || *a == 0 || *b == 0 || *a > 16384 || *b > 16384) return false;
  *w = static_cast<int>(*a);
  *h = static_cast<int>(*b);
  return true;
}

std::optional<bool> parseSwitch(std::string_view v) {
  std::string s(v);
  // tolower is undefined for negative values other than EOF, and plain char may be signed, hence
  // the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "on" || s == "true" || s == "yes" || s == "1") return true;
  if (s == "off" || s == "false" || s == "no" || s == "0") return false;
  return std::nullopt;
}

}  // namespace

Environment Environment::fromProcess(const char* argv0) {
  Environment env;
  // getenv returns null for an unset variable, which must not be assigned to a string; the field
  // then keeps its default.
  if (const char* v = std::getenv("LANG")) env.lang = v;
  if (const char* v = std::getenv("XDG_CONFIG_HOME")) env.xdgConfigHome = v;
  if (const char* v = std::getenv("HOME")) env.home = v;
  std::error_code ec;
  // The link names the running binary even when the shell found it through $PATH and argv[0] is a
  // bare name. Where it cannot be read, argv[0] is taken relative to the current directory, and if
  // that fails too, "." is used.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  env.executableDir = exe.empty() ? std::string(".") : exe.parent_path().string();
  // The index file is what marks a pack, so an assets directory without it does not count. With
  // `ec` passed, a failed lookup gives false instead of throwing.
  env.packBesideProgram =
      std::filesystem::exists(env.executableDir + "/assets/.assetgen-index", ec);
#ifdef PM_INSTALLED_ASSETS_FROM_PROGRAM
  // Set only in builds that define the macro. Otherwise the field keeps its default, and
  // resolveOptions takes an empty one to mean that there is no installed pack.
  env.installedAssetsDir =
      desktop::installedAssetsDir(env.executableDir, PM_INSTALLED_ASSETS_FROM_PROGRAM);
#endif
  return env;
}

// Stops at the first bad argument and returns nullopt with the reason in *error, which may be
// null. When an option is repeated, the last one wins.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine cl;
  auto fail = [&](std::string text) -> std::optional<CommandLine> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // `a` refers to the vector's element, not to position i, so it still names the option after
    // value() has moved i on.
    const std::string& a = args[i];
    // The value of option `a`; null when it is missing.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad argument later in the line is still an error.
      cl.help = true;
    } else if (a == "--no-analytics") {
      cl.noAnalytics = true;
    } else if (a == "--lang" || a == "--assets" || a == "--store" || a == "--config" ||
               a == "--analytics-host" || a == "--example" || a == "--record" || a == "--events" ||
               a == "--inject") {
      // The next argument is taken as it stands, even when it begins with dashes.
      const std::string* v = value();
      if (!v || v->empty()) return fail(a + ": needs a value");
      // parseSettingsFile holds the same two settings to one word as well.
      if ((a == "--lang" || a == "--analytics-host") && hasSpace(*v))
        return fail(a + ": no spaces allowed: '" + *v + "'");
      if (a == "--lang") cl.language = *v;
      if (a == "--assets") cl.assetsDir = *v;
      if (a == "--store") cl.storeDir = *v;
      if (a == "--config") cl.configFile = *v;
      if (a == "--analytics-host") cl.analyticsHost = *v;
      if (a == "--example") cl.example = *v;
      if (a == "--record") cl.recordFile = *v;
      if (a == "--events") cl.eventsFile = *v;
      if (a == "--inject") cl.injectFile = *v;
    } else if (a == "--seed") {
      const std::string* v = value();
      if (!v) return fail("--seed: needs a value");
      // The parser's nullopt is stored as it is and tested on the next line; the half-filled `cl`
      // is dropped on failure.
      cl.seed = parseU64(*v);
      if (!cl.seed) return fail("--seed: not a whole number from 0 to 2^64-1: '" + *v + "'");
    } else if (a == "--size") {
      const std::string* v = value();
      int w = 0, h = 0;
      if (!v) return fail("--size: needs a value");
      if (!parseSize(*v, &w, &h))
        return fail("--size: expected WxH (1 to 16384 each): '" + *v + "'");
      cl.windowWidth = w;
      cl.windowHeight = h;
    } else if (a == "--quit-after") {
      const std::string* v = value();
      if (!v) return fail("--quit-after: needs a value");
      cl.quitAfter = parseSeconds(*v);
      if (!cl.quitAfter) return fail("--quit-after: not a number of seconds: '" + *v + "'");
    } else if (a == "--screenshot-at") {
      const std::string* v = value();
      if (!v) return fail("--screenshot-at: needs SECONDS and FILE");
      cl.screenshotAt = parseSeconds(*v);
      if (!cl.screenshotAt) return fail("--screenshot-at: not a number of seconds: '" + *v + "'");
      // A second call takes the second value. With the option at index 0, the calls move i to 1
      // and then 2, and the loop goes on at 3.
      const std::string* file = value();
      if (!file || file->empty()) return fail("--screenshot-at: needs a FILE after the seconds");
      cl.screenshotFile = *file;
    } else {
      return fail("unknown argument '" + a + "' (see --help)");
    }
  }
  return cl;
}

// Does not fail as a whole: a line it cannot use adds an entry to `problems` (which may be null)
// and leaves the field as it was. When a key is repeated, the last good value wins.
SettingsFile parseSettingsFile(std::string_view text, const std::string& name,
                               std::vector<std::string>* problems) {
  SettingsFile file;
  auto problem = [&](int line, const std::string& what) {
    if (problems) problems->push_back(name + ":" + std::to_string(line) + ": " + what);
  };
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    // The last line may lack a newline. Without the npos case, npos + 1 would wrap to 0, substr
    // would return the same text and the loop would never end.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number matches the line in an
    // editor.
    ++lineNo;
    std::string_view line = trim(raw);
    // Section headings are skipped like comments, so a key means the same under any heading. A '#'
    // further along a line starts no comment: "lang = de # x" is reported, because the value is
    // not one word.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    // Only the first '=' separates, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem(lineNo, "expected key = value, got '" + std::string(line) + "'");
      continue;
    }
    std::string key(trim(line.substr(0, eq)));
    std::string_view value = trim(line.substr(eq + 1));
    if (key == "analytics_host" || key == "lang") {
      if (value.empty() || hasSpace(value)) {
        problem(lineNo, key + ": expected one word, got '" + std::string(value) + "'");
        continue;
      }
      (key == "lang" ? file.language : file.analyticsHost) = std::string(value);
    } else if (key == "analytics") {
      std::optional<bool> on = parseSwitch(value);
      if (!on) {
        problem(lineNo, "analytics: expected on or off, got '" + std::string(value) + "'");
        continue;
      }
      file.analytics = on;
    } else {
      problem(lineNo, "unknown key '" + key + "' (ignored)");
    }
  }
  return file;
}

std::string defaultConfigDir(const Environment& env) {
  // A relative $XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and $HOME is
  // tried next. With neither, the directory is made relative to the current one.
  if (!env.xdgConfigHome.empty() && env.xdgConfigHome[0] == '/')
    return env.xdgConfigHome + "/pellowmarn";
  if (!env.home.empty()) return env.home + "/.config/pellowmarn";
  return "./.pellowmarn";
}

// Used both for reading the file and by resolveOptions, so the path in the options is the one that
// was read.
std::string settingsFilePath(const CommandLine& cl, const Environment& env) {
  return cl.configFile ? *cl.configFile : defaultConfigDir(env) + "/settings.ini";
}

// Works on the text of the path alone: nothing has to exist and symlinks are not followed. For
// example, "/usr/games" with "../share/games/pellowmarn/assets" gives
// "/usr/share/games/pellowmarn/assets". An empty `fromProgram` must return early, since joining it
// would yield the program's own directory.
std::string installedAssetsDir(const std::string& executableDir, const std::string& fromProgram) {
  if (fromProgram.empty()) return {};
  std::string dir =
      (std::filesystem::path(executableDir) / fromProgram).lexically_normal().string();
  // Normalising keeps a trailing slash, which is dropped here; the size test spares the root "/".
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

PlayerOptions resolveOptions(const CommandLine& cl, const SettingsFile& file,
                             const Environment& env, uint64_t clockSeed) {
  PlayerOptions o;
  o.language = cl.language ? *cl.language : file.language.value_or("");
  // Recorded apart from the seed, because the number alone does not show where it came from.
  o.seedFromClock = !cl.seed;
  o.seed = cl.seed.value_or(clockSeed);
  // The build tree's pack beside the program, else the installed one, else <program dir>/assets
  // (which the player reports as missing).
  if (cl.assetsDir)
    o.assetsDir = *cl.assetsDir;
  else if (env.packBesideProgram || env.installedAssetsDir.empty())
    o.assetsDir = env.executableDir + "/assets";
  else
    o.assetsDir = env.installedAssetsDir;
  // The default does not follow --config: naming another settings file leaves the store in the
  // default config directory.
  o.storeDir = cl.storeDir ? *cl.storeDir : defaultConfigDir(env);
  o.configFile = settingsFilePath(cl, env);
  o.analyticsHost = cl.analyticsHost ? *cl.analyticsHost : file.analyticsHost.value_or("");
  // Either side can switch analytics off. No flag switches them on, so "analytics = off" in the
  // file holds whatever the command line says.
  o.analytics = !cl.noAnalytics && file.analytics.value_or(true);
  o.windowWidth = cl.windowWidth.value_or(1024);
  o.windowHeight = cl.windowHeight.value_or(768);
  o.quitAfter = cl.quitAfter;
  o.screenshotAt = cl.screenshotAt;
  o.screenshotFile = cl.screenshotFile;
  o.example = cl.example;
  o.recordFile = cl.recordFile;
  o.eventsFile = cl.eventsFile;
  o.injectFile = cl.injectFile;
  return o;
}

// The raw string may hold quotes and brackets, but a closing bracket directly followed by a double
// quote would end it. The defaults and limits quoted in the text are typed by hand, so the window
// size must be kept in step with resolveOptions and the 6 frames with kMaxCatchUpFrames.
std::string usageText() {
  return R"(Usage: pellowmarn [OPTIONS]
Plays Pellow Marn in a window (SDL2, GL ES 2.0).

Options:
  --lang CODE            device language code the game is told (default: the first two
                         letters of $LANG, "en" when there are none)
  --seed N               random seed (default: taken from the clock; the seed is logged)
  --assets DIR           asset pack (default: <directory of this program>/assets when
                         it holds one, else the installed pack,
                         /usr/share/games/pellowmarn/assets for /usr/games/pellowmarn)
  --store DIR            where the settings are kept (default: the config dir,
                         $XDG_CONFIG_HOME/pellowmarn or ~/.config/pellowmarn)
  --config FILE          settings file to read (default: <config dir>/settings.ini)
  --analytics-host HOST  analytics collection host
  --no-analytics         send no analytics hits
  --size WxH             initial window size (default: 1024x768)
  --quit-after S         quit S seconds of game time after the first frame (smoke tests)
  --screenshot-at S FILE write FILE (PNG) S seconds of game time after the first frame
  --example NAME         one of the engine's examples instead of the game (hello_scenes,
                         sunny_day, busy_scene)
  --record FILE          write the session as a headless runner script: its seed, language
                         and size, and every input with its frame; it plays again with
                         build/pellowmarn-headless --script FILE
  --events FILE          write the session's events (scenes, sounds, host calls, HTTP
                         requests, store writes, log lines) as the headless runner does
  --inject FILE          push the SDL input events listed in FILE at their frames (tests and
                         measurements; lines "FRAME mouse-down X Y", "FRAME key-down Escape",
                         "FRAME window minimized", "FRAME quit", ...)
  --help                 this text

Settings file (optional; command-line flags win over it):
  # lines of key = value
  analytics_host = HOST  the analytics collection host
  analytics = off        no analytics hits (on/off, true/false, yes/no, 1/0)
  lang = CODE            the device language

The game runs in fixed frames of 1/60 s against the real clock (catching up at most 6 frames
at a time when it falls behind); input reaches the game at the next frame, so a recorded session
replays frame for frame, from the settings the store held at its start.

Controls:
  mouse                  one finger (touch 1)
  Left Ctrl / Shift      held while dragging: a second finger mirrored about the window
                         centre, for pinching
  Escape, Backspace      the back key
  F12                    screenshot: pellowmarn-<n>.png in the current directory
  F9                     drop and remake the GL context (tests a lost GL surface)
  minimise / focus loss  the app goes to the background; restore / focus brings it back

Without a display, ./play.sh runs the headless attract mode instead
(build/pellowmarn-headless --render --script tools/attract.script).
)";
}

}  // namespace desktop
