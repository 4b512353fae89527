/*
 * Turns a command line and a script into one run of the headless runner and gives back the process
 * exit status. The options are parsed first, then the event stream is opened, the script is read,
 * parsed and checked, and only after that do the script's session and store lines flow into the
 * runner's options. The order matters: screens must be registered before the check looks them up,
 * and the options must be final before the Runner is built from them. A failure before the event
 * stream is open shows only on standard error; later ones that stop the run before it starts also
 * leave an error event.
 */
#include "platform/headless/program.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/registry.h"
#include "examples/examples.h"

namespace headless {
namespace {

constexpr const char* kProgram = "pellowmarn-headless";

// Accepts a string only if the whole of it is a decimal number that fits 64 bits. Signs and blanks
// are refused, since from_chars takes neither for an unsigned type.
std::optional<uint64_t> parseUnsigned(std::string_view s) {
  if (s.empty()) return std::nullopt;
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Two separate failures: ec is set for no digits or for overflow, while "12a" parses as 12 and
  // is caught because end stops at the 'a'.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string directoryOfExecutable(const char* argv0) {
  std::error_code ec;
  // The link names the running binary even when it was started through PATH, where argv[0] may
  // hold no directory at all.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without argv[0] the "." stands in: in /home/x it becomes "/home/x/.", whose parent path is
  // /home/x, so the current directory is used.
  if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
  return exe.parent_path().string();
}

// Appends to `out` what is left in the stream; on false, `out` may already hold the part read
// before the error.
bool readAll(std::FILE* in, std::string& out) {
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) out.append(buf, n);
  // fread returns 0 both at the end of the file and on an error, so the loop alone cannot tell
  // them apart.
  return !std::ferror(in);
}

// A fresh directory under $TMPDIR (or /tmp), or empty.
std::string makeTemporaryDirectory() {
  // A TMPDIR that is set but empty counts as not set; otherwise the pattern would begin at the
  // root directory.
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pellowmarn-store-XXXXXX";
  // mkdtemp replaces the X characters in place and needs a writable, NUL-terminated buffer, hence
  // the copy. The name it made is then read back from that buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

// Walks the arguments once, left to right, and stops at the first bad one, with `error` set if the
// caller passed one. A repeated option overwrites the earlier one, so "--seed 1 --seed 2" leaves
// 2.
std::optional<ProgramOptions> parseArguments(const std::vector<std::string>& args,
                                             std::string* error) {
  ProgramOptions o;
  // Stores the message and returns nullopt, so that a branch can report and leave with a single
  // `return bad(...)`.
  auto bad = [&](std::string text) -> std::optional<ProgramOptions> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Splits "--seed=7" into the name "--seed" and the value "7". Only the first '=' counts, so a
    // value may contain others. Arguments with a single dash are not split: "-h=1" stays whole and
    // ends up as an unknown option.
    if (name.rfind("--", 0) == 0) {
      if (size_t eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // For options without a value: false, with the error already set, when one was attached, as in
    // "--render=1". The caller then only has to return nullopt.
    auto flag = [&]() {
      if (inlineValue) {
        bad(name + ": takes no value");
        return false;
      }
      return true;
    };
    // The attached value, or else the next argument, which is consumed by advancing the loop's own
    // index. The next argument is taken whatever it looks like, so "-" can be given for --script
    // and --events. nullopt means the arguments ran out.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };

    if (name == "--help" || name == "-h") {
      if (!flag()) return std::nullopt;
      o.help = true;
    } else if (name == "--render") {
      if (!flag()) return std::nullopt;
      o.runner.render = true;
    } else if (name == "--draw-every-frame") {
      if (!flag()) return std::nullopt;
      o.runner.drawEveryFrame = true;
      // Set here rather than in the runner's setup because the script check reads `render` to
      // decide whether a shot is allowed.
      o.runner.render = true;
    } else if (name == "--no-etc1") {
      if (!flag()) return std::nullopt;
      o.runner.withoutEtc1 = true;
    } else if (name == "--no-analytics") {
      if (!flag()) return std::nullopt;
      o.runner.analytics = false;
    } else if (name == "--live-http") {
      if (!flag()) return std::nullopt;
      o.runner.liveHttp = true;
    } else if (name == "--script" || name == "--events" || name == "--lang" || name == "--store" ||
               name == "--assets" || name == "--analytics-host" || name == "--seed" ||
               name == "--size" || name == "--example") {
      // Options with a value share the checks for a missing and an empty one. Refusing "--assets="
      // and "--store=" here lets runProgram read an empty directory as "not given". A name added
      // to this condition needs its own branch below, since the final else treats what is left as
      // --size.
      std::optional<std::string> v = value();
      if (!v) return bad(name + ": needs a value");
      if (v->empty()) return bad(name + ": the value is empty");
      if (name == "--script") {
        o.script = *v;
      } else if (name == "--events") {
        o.events = *v;
      } else if (name == "--lang") {
        o.runner.language = *v;
        o.languageGiven = true;
      } else if (name == "--store") {
        o.runner.storeDir = *v;
      } else if (name == "--assets") {
        o.runner.assetsDir = *v;
      } else if (name == "--analytics-host") {
        o.runner.analyticsHost = *v;
      } else if (name == "--example") {
        // Checked while parsing, so that an unknown name is a command line error and the later
        // lookup in runProgram finds the example.
        if (!examples::find(*v))
          return bad("--example: no example '" + *v + "' (there are " + examples::namesList() +
                     ")");
        o.example = *v;
      } else if (name == "--seed") {
        auto seed = parseUnsigned(*v);
        if (!seed) return bad("--seed: '" + *v + "' is not a whole number from 0 to 2^64 - 1");
        o.runner.seed = *seed;
        // The flag is needed because the value alone cannot show where it came from: "--seed 1"
        // equals the default, yet must still win over a script's seed.
        o.seedGiven = true;
      } else {
        // "800x600" splits at index 3 into 800 and 600. "800x600x2" fails because the second part,
        // "600x2", is not wholly a number, and "x600" fails on its empty first part.
        size_t x = v->find('x');
        auto w = x == std::string::npos ? std::nullopt : parseUnsigned(v->substr(0, x));
        auto h = x == std::string::npos ? std::nullopt : parseUnsigned(v->substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
          return bad("--size: '" + *v + "' is not WxH with W and H from 1 to 16384");
        // The limit of 16384 was checked on the 64-bit values, so narrowing to int loses nothing.
        o.runner.width = int(*w);
        o.runner.height = int(*h);
        o.sizeGiven = true;
      }
    } else if (name.rfind("-", 0) == 0 && name != "-") {
      // For "--foo=3" the message names only "--foo", as the value was cut off above.
      return bad("unknown option " + name);
    } else {
      return bad("unexpected argument '" + name + "'");
    }
  }
  return o;
}

// Fills in from the script's session line what the command line left open, changing `options` in
// place. Returns one message for each setting where both gave a value and they differ; equal
// values pass silently. With --seed 5 against a script seed of 7, the seed stays 5 and the message
// names both.
std::vector<std::string> applySession(const SessionSettings& session, ProgramOptions& options) {
  std::vector<std::string> overridden;
  RunnerOptions& r = options.runner;
  if (session.seed) {
    if (!options.seedGiven)
      r.seed = *session.seed;
    else if (*session.seed != r.seed)
      overridden.push_back("--seed " + std::to_string(r.seed) + " is used, not the script's seed " +
                           std::to_string(*session.seed));
  }
  if (session.language) {
    if (!options.languageGiven)
      r.language = *session.language;
    else if (*session.language != r.language)
      overridden.push_back("--lang " + r.language + " is used, not the script's lang " +
                           *session.language);
  }
  // Width and height are taken as a pair; a session with only one of them would leave the size
  // untouched.
  if (session.width && session.height) {
    if (!options.sizeGiven) {
      r.width = *session.width;
      r.height = *session.height;
    } else if (*session.width != r.width || *session.height != r.height) {
      overridden.push_back("--size " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                           " is used, not the script's size " + std::to_string(*session.width) +
                           "x" + std::to_string(*session.height));
    }
  }
  return overridden;
}

// Collects the script's store lines as key and value, in script order. Repeated keys are kept as
// separate entries.
std::vector<std::pair<std::string, engine::StoreValue>> storeAtStartOf(
    const std::vector<Command>& commands) {
  std::vector<std::pair<std::string, engine::StoreValue>> values;
  for (const Command& c : commands)
    if (c.kind == CommandKind::Store) values.emplace_back(c.text, c.storeValue);
  return values;
}

// The defaults, limits and example names in this text are written by hand, so a change to the
// parser or the runner's options has to be repeated here. The raw literal ends at the first
// closing parenthesis directly followed by a double quote, so the text must not contain that pair.
std::string usageText() {
  return R"(usage: pellowmarn-headless [--script FILE|-] [--events FILE|-] [--seed N] [--lang CODE]
                           [--store DIR] [--assets DIR] [--size WxH] [--render]
                           [--draw-every-frame] [--no-etc1] [--analytics-host HOST]
                           [--no-analytics]
                           [--live-http] [--example NAME]
                           [--help]

Runs the game without a window on a virtual clock, plays a script against it and writes what
happens as events, one JSON object per line.

  --script FILE|-        the script (default: standard input)
  --events FILE|-        where the events go (default: standard output; nothing else is written
                         there, the program's own standard output goes to standard error)
  --seed N               the random seed (default 1)
  --lang CODE            the device language code the game is told (default en)
  --store DIR            the directory of the persisted settings (default: a fresh temporary
                         directory, removed at the end; give two runs the same one to test
                         persistence)
  --assets DIR           the asset pack (default: the directory "assets" next to this program)
  --size WxH             the surface size in pixels (default 1024x768)
  --render               make an offscreen GL context; needed by shot. Frames are drawn only for
                         shot.
  --draw-every-frame     draw every frame, as a device does (implies --render); for measuring
                         the memory and time that drawing takes
  --no-etc1              draw every picture from its PNG even where the GL takes ETC1, as the
                         browser does (for comparing its frames with the page's)
  --analytics-host HOST  the analytics collection host the game uses
  --no-analytics         the game sends no analytics hit
  --live-http            also hand HTTP requests to the real client; answers then come when the
                         network gives them, so the run is no longer repeatable (default: every
                         request is recorded and fails at once with no network)
  --example NAME         run one of the engine's examples instead of the game: hello_scenes
                         (the runner's own tests drive it), sunny_day, busy_scene
  --help                 this text

The run. At t = 0 the application starts as the host starts it (library load, then renderer init
with the surface size). Every frame is exactly 1/60 s of virtual time and an event carries the
time at the end of its frame. The same script, options and seed give the same events, byte for
byte. The run ends after the last command.

Script commands, one per line. Times are seconds; points are design units (1024 x 768, origin
bottom-left), handed to the engine in view coordinates of the --size surface.
  wait S                     run round(S * 60) frames
  at T                       run frames until the time is T (T earlier than now is an error)
  tap X Y                    touch 1 down (one frame), then up at the same point (one frame)
  down ID X Y                one touch begins (one frame)
  up ID X Y                  one touch ends (one frame)
  cancel ID X Y              one touch is cancelled (one frame)
  move ID X Y [ID X Y ...]   one move event carrying the touches (one frame)
  drag X1 Y1 X2 Y2 S         touch 1 down at the first point (one frame), a move in each of the
                             next round(S * 60) frames (at least one; the last at the second
                             point), up at the second point (one frame)
  back                       the device back key (one frame)
  background | foreground    the app leaves / returns to the foreground (one frame)
  gl-lost                    the GL context is lost and the renderer init runs again (no time)
  host ScaleMyView TEXT      the host's view-scale callback; TEXT is the rest of the line
  host isAdColonyAdAvailable | host AdColonyVideoShown
  host message JSON          one JSON text (the rest of the line) through the message bridge
                             (host callbacks reach the game through the engine thread's queue,
                             at the start of the next frame; one frame)
  goto CLASS                 replace the running scene with a new scene of that screen class
                             (one frame, at whose end the new scene takes over)
  autoplay                   the running screen's play-through plays it until the scene changes
                             (at most 600 s); touches it leaves down are cancelled
  dump                       the scene graph as one dump event (no time)
  shot FILE                  render the current frame into a PNG file, FILE being the rest of
                             the line (needs --render; no time)
  session [seed N] [lang CODE] [size WxH]
                             the run's seed, device language and surface size, taken before
                             the run starts; only as the first command. A --seed, --lang or
                             --size given on the command line wins (standard error says so).
                             The desktop player's --record writes it.
  store KEY TYPE VALUE       the settings store holds KEY when the run starts (also in a --store
                             directory, whose value it replaces), without a store event; TYPE
                             is bool (true or false), int, float or string (VALUE: the rest of
                             the line); only after session and before every other command. The
                             desktop player's --record writes what its store held.
  at-frame N                 run frames until N frames have run (N fewer than have run is an
                             error): the frame-exact at; frame N ends at N / 60 s
  @N COMMAND                 the input of COMMAND reaches the game in frame N (1 is the first
                             frame): the frames before it run, the input is queued, and frame N
                             runs before the next line that is not for frame N (or after the
                             last line). Lines with the same N share that frame, in order.
                             COMMAND: down, up, cancel, move, back, background, foreground,
                             gl-lost (before frame N) or host ...; @N for a frame that has run is
                             an error. This is how the desktop player records a session.
  down, up and cancel also take several touches, ID X Y ID X Y ..., as one event.
Blank lines and lines starting with # are ignored; numbers are finite decimals; times are 0 to
86400 s; touch ids are whole numbers from 0; frames are whole numbers from 1 to 5184000.

Before anything runs, the whole script is read and checked: the syntax of every line, an at
earlier than the time reached, a touch that is moved or lifted while not down (or put down
twice), a goto of a screen that does not exist, a shot without --render. The first bad line gives
one error event {line, text} and exit status 2, and nothing runs. What can only be known while
running (an at after an autoplay, a screen without play-through) stops the run at that line with
an error event.

Events: scene {name}, transition {kind, duration, to}, sound, music, host, http, log {text},
store {key, type, value}, messagebox {title, text}, dump {tree}, shot {file}, error {line, text};
each line starts with "t" (virtual seconds) and "ev".

Exit status: 0 the script ran to its end; 2 the command line or the script is wrong; 1 the run
could not go on (a file could not be read or written, no GL context). An error event (line 0 when
no script line is to blame) and a line on standard error say why.
)";
}

int runProgram(int argc, char** argv, const Program& program) {
  // Skips the program name; with argc 0 the range is empty instead of starting past the end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  std::optional<ProgramOptions> parsed = parseArguments(args, &error);
  if (!parsed) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, error.c_str(), kProgram);
    return kRunScriptError;
  }
  ProgramOptions options = std::move(*parsed);
  // Reached only when the whole command line parsed, so "--help --foo" reports the unknown option.
  // The text goes out before standard output is redirected below.
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return kRunOk;
  }
  if (options.runner.assetsDir.empty())
    options.runner.assetsDir = directoryOfExecutable(argc > 0 ? argv[0] : nullptr) + "/assets";

  // The event stream. On standard output it gets a descriptor of its own, and descriptor 1 is
  // pointed at standard error, so that a stray write to stdout cannot break a line of JSON.
  std::FILE* out = nullptr;
  if (options.events == "-") {
    // Text still buffered in stdout has to leave while descriptor 1 leads to the real output;
    // flushed after dup2 it would land on standard error.
    std::fflush(stdout);
    int fd = dup(STDOUT_FILENO);
    if (fd >= 0) out = fdopen(fd, "w");
    // One test covers three failures: a failed dup or fdopen leaves `out` null, and dup2 is tried
    // only once the stream exists.
    if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
      std::fprintf(stderr, "%s: cannot set up the event stream on standard output\n", kProgram);
      return kRunFailed;
    }
  } else {
    out = std::fopen(options.events.c_str(), "w");
    if (!out) {
      std::fprintf(stderr, "%s: --events: cannot write %s\n", kProgram, options.events.c_str());
      return kRunFailed;
    }
  }
  platform::EventLog events(out);
  auto stop = [&](int line, const std::string& text, int status) {
    events.emit("error", {{"line", line}, {"text", text}});
    std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
    std::fclose(out);
    return status;
  };

  std::string text;
  if (options.script == "-") {
    if (!readAll(stdin, text))
      return stop(0, "cannot read the script from standard input", kRunFailed);
  } else {
    std::FILE* in = std::fopen(options.script.c_str(), "rb");
    // A file that did not open skips the read, and one that opened is closed whether or not the
    // read succeeded.
    bool ok = in && readAll(in, text);
    if (in) std::fclose(in);
    if (!ok) return stop(0, "--script: cannot read " + options.script, kRunFailed);
  }

  const examples::Example* example =
      options.example.empty() ? nullptr : examples::find(options.example);
  if (example) {
    // Registration comes before checkScript, whose goto check asks the registry; an unregistered
    // screen would make the script fail. An example registers its own screens in place of the
    // program's.
    if (example->registerScreens) example->registerScreens();
  } else if (program.registerScreens) {
    program.registerScreens();
  }
  ParsedScript script = parseScript(text);
  std::optional<ScriptError> bad = script.error;
  // The checks need a complete command list, so a syntax error is reported alone.
  if (!bad) {
    ScriptChecks checks;
    checks.render = options.runner.render;
    checks.knownScreen = [](std::string_view name) {
      return engine::ScreenRegistry::find(name) != nullptr;
    };
    bad = checkScript(script.commands, checks);
  }
  if (bad) return stop(bad->line, bad->text, kRunScriptError);
  // Done before the Runner is constructed, because it is handed these options. An overridden
  // session setting is only a notice on standard error, and the run goes on.
  if (const SessionSettings* session = sessionOf(script.commands))
    for (const std::string& line : applySession(*session, options))
      std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
  options.runner.storeAtStart = storeAtStartOf(script.commands);

  // Stays empty when --store was given. The cleanup at the end tests this string, not storeDir,
  // and so never deletes a directory the user named.
  std::string temporaryStore;
  if (options.runner.storeDir.empty()) {
    temporaryStore = makeTemporaryDirectory();
    if (temporaryStore.empty())
      return stop(0, "cannot make a temporary directory for the settings", kRunFailed);
    options.runner.storeDir = temporaryStore;
  }

  int status;
  std::string lastError;
  {
    // An example runs without the program's event hook, since the hook belongs to the application
    // that the example replaces.
    const bool connect = !example && program.connectEvents;
    if (connect) program.connectEvents(&events);
    // The factory captures `program` and `options` by reference; both outlive the runner. Wrapping
    // both arms in ApplicationFactory gives the conditional a single type. A program without an
    // application function yields a null application.
    Runner runner(
        options.runner, events,
        example ? ApplicationFactory(example->make) : ApplicationFactory([&program, &options] {
          return program.application ? program.application(options.runner) : nullptr;
        }));
    status = runner.run(script.commands);
    // Copied because the message is printed after the runner is gone.
    lastError = runner.lastError();
    runner.finish();
    // Disconnected after finish(), so that calls made while finishing are still logged, and before
    // `events` goes away, as the hook may keep the pointer: gameProgram's bridge is static and
    // does.
    if (connect) program.connectEvents(nullptr);
  }
  // Runs after the block above has destroyed the runner, so it no longer exists when its store is
  // deleted. Errors go into `ec` and do not affect the exit status.
  if (!temporaryStore.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryStore, ec);
  }
  if (status != kRunOk) std::fprintf(stderr, "%s: %s\n", kProgram, lastError.c_str());
  // Read before fclose, after which the stream may not be touched.
  const bool writeFailed = std::ferror(out) != 0;
  // fclose writes out the last buffered events, so its own failure counts too. It stands first in
  // the condition because || would skip it if an earlier write had already failed.
  if (std::fclose(out) != 0 || writeFailed) {
    std::fprintf(stderr, "%s: the event stream could not be written in full\n", kProgram);
    // Only a successful run is turned into a failure: 0 becomes 1, while a status of 2 for a
    // script error is kept.
    if (status == kRunOk) status = kRunFailed;
  }
  return status;
}

}  // namespace headless
