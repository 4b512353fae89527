// The headless runner's script: one command per line.
//
//   wait S                          advance S seconds
//   at T                            advance to time T
//   tap X Y                         touch 1 down at the point, up one frame later
//   down ID X Y [ID X Y ...] | up ID X Y [...] | cancel ID X Y [...]
//                                   one event carrying the given touches
//   move ID X Y [ID X Y ...]        one move event carrying the given touches
//   drag X1 Y1 X2 Y2 S              touch 1 down, a move every frame for S seconds, up at the end
//   back | background | foreground | gl-lost | autoplay | dump
//   host ScaleMyView TEXT           TEXT: the rest of the line
//   host isAdColonyAdAvailable | host AdColonyVideoShown
//   host message JSON               JSON: the rest of the line (checked by the bridge, not here)
//   goto CLASS
//   shot FILE                       FILE: the rest of the line, spaces included
//   session [seed N] [lang CODE] [size WxH]
//                                   the run's settings, for a script that must replay as it was
//                                   recorded; only as the first command (the program applies it
//                                   before the run starts, see program.h)
//   store KEY TYPE VALUE            the settings store holds KEY when the run starts; TYPE is
//                                   bool (true, false), int, float or string (VALUE: the rest of
//                                   the line); only after `session` and before every other
//                                   command; the program applies it before the run starts
//   at-frame N                      advance until N frames have run (the frame-exact `at`)
//   @N COMMAND                      COMMAND reaches the game in frame N (1 is the first frame):
//                                   frames run until N - 1 have run, the input is queued, and
//                                   frame N runs before the next line that is not for frame N.
//                                   Lines with the same N share that frame, in order. COMMAND is
//                                   one of down, up, cancel, move, back, background, foreground,
//                                   gl-lost, host ...
//
// Blank lines and lines whose first non-blank character is '#' are ignored; words are separated by
// spaces or tabs; a line may end in "\r\n". Frame numbers are whole numbers from 1 to one day of
// frames (kMaxFrames). Numbers are finite decimals (an exponent is allowed:
// 1.5, -3, 2e-1); times are between 0 and kMaxSeconds, coordinates within ±kMaxCoordinate, touch
// ids whole numbers from 0 to 2^31 - 1.
//
// parseScript() reads the whole text and stops at the first bad line; checkScript() then follows
// the script's timeline and touches without running it and finds what no single line shows: an
// `at` earlier than the time reached, a touch that is moved or lifted while it is not down (or put
// down twice), a `goto` of an unknown screen, a `shot` without rendering, an `@N` or `at-frame`
// for a frame already run, a `session` that is not the first command, a `store` after a command
// that runs. Both are pure functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/user_defaults.h"

namespace headless {

constexpr double kFrameSeconds = 1.0 / 60.0;
// One day of virtual time: longer waits are refused as mistakes.
constexpr double kMaxSeconds = 86400.0;
constexpr double kMaxCoordinate = 1e9;
constexpr int64_t kMaxFrames = 86400 * 60;

// Whole frames in `seconds`, to the nearest frame.
int64_t framesIn(double seconds);

enum class CommandKind {
  Wait,
  At,
  Tap,
  Down,
  Up,
  Cancel,
  Move,
  Drag,
  Back,
  Background,
  Foreground,
  GlLost,
  HostScaleMyView,
  HostAdAvailable,
  HostVideoShown,
  HostMessage,
  Goto,
  Autoplay,
  Dump,
  Shot,
  Session,
  AtFrame,
  Store,
};

struct ScriptPoint {
  int id = 1;
  double x = 0, y = 0;
  bool operator==(const ScriptPoint&) const = default;
};

// The settings a `session` line carries; what it leaves out stays as the command line sets it.
struct SessionSettings {
  std::optional<uint64_t> seed;
  std::optional<std::string> language;
  std::optional<int> width, height;
};

struct Command {
  CommandKind kind = CommandKind::Dump;
  int line = 0;        // 1-based
  std::string source;  // the line as written, without surrounding blanks
  double seconds = 0;  // wait S, at T, drag S
  // tap: the point (id 1); down/up/cancel: one; move: one or more; drag: from, to (id 1).
  std::vector<ScriptPoint> points;
  std::string text;         // ScaleMyView TEXT, message JSON, goto CLASS, shot FILE
  int64_t frames = 0;       // at-frame N
  int64_t inFrame = 0;      // @N: the frame the input reaches the game in; 0: a frame of its own
  SessionSettings session;  // session
  // store KEY TYPE VALUE: the key in `text`, the value as read.
  engine::StoreValue storeValue;
};

struct ScriptError {
  int line = 0;
  std::string text;  // "line 3: wait abc: 'abc' is not a number"
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ScriptError> error;  // the first bad line; `commands` holds the lines before it
};

ParsedScript parseScript(std::string_view text);

struct ScriptChecks {
  bool render = false;  // `shot` needs it
  // Whether `goto` knows the screen; null accepts every name.
  std::function<bool(std::string_view)> knownScreen;
};

// The first problem, or nullopt. After an `autoplay`, whose length is known only when it runs,
// `at`, `at-frame` and `@N` are checked again while the script runs.
std::optional<ScriptError> checkScript(const std::vector<Command>& commands,
                                       const ScriptChecks& checks);

// The settings of the script's `session` line (its first command), or null.
const SessionSettings* sessionOf(const std::vector<Command>& commands);

// The command word as written in scripts ("wait", "host message", ...).
const char* commandName(CommandKind kind);

// Script text for a message: in single quotes, bytes outside printable ASCII as \xNN, cut after
// 60 characters.
std::string quoted(std::string_view text);

}  // namespace headless
