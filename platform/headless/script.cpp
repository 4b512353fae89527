/*
 * Turns script text into a list of commands and checks that list without running it. parseScript
 * cuts the text into lines and hands each one to parseLine, which recognises the first word,
 * validates the arguments and fills a Command; the first bad line ends the parse with an error
 * that quotes it. checkScript then walks the finished commands in order, keeping a count of frames
 * run and a set of touches held down, to find conflicts between lines. Both stages build their
 * messages with errorAt, quoted and commandName. Parsing works on views into the caller's text,
 * while a Command keeps its own copies of the strings.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace headless {
namespace {

// Carriage return is left out on purpose: inside a line it does not separate words, and trim
// removes it at the ends, which is how "\r\n" endings are handled.
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` keeps what follows it with leading blanks removed.
std::string_view nextWord(std::string_view& rest) {
  // Expects no leading blank in `rest`: with one, the word comes back empty. Stripping the blanks
  // after the word keeps that true for the next call, so "a  b" gives "a", then "b", then an empty
  // rest.
  size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
  return word;
}

// The views point into the script text, so they must not outlive it; whatever a Command keeps is
// copied into a std::string.
std::vector<std::string_view> words(std::string_view rest) {
  std::vector<std::string_view> out;
  while (!rest.empty()) out.push_back(nextWord(rest));
  return out;
}

}  // namespace

// Sits between two anonymous namespaces because the header declares it for other callers, so it
// needs external linkage.
std::string quoted(std::string_view s) {
  std::string out = "'";
  size_t n = 0;
  for (char ch : s) {
    // The limit counts input bytes, not output characters: 60 bytes are shown whole and a 61st
    // turns into "...". An escaped byte takes four characters, so the result can be much longer
    // than 60.
    if (++n > 60) {
      out += "...";
      break;
    }
    // Without the cast, a byte such as 0xe9 would be negative where char is signed, and %x would
    // print it as ffffffe9, too long for `buf`.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out += ch;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out + "'";
}

namespace {

// Whether a decimal in the grammar below has a magnitude under 1 (for numbers out of range).
bool belowOne(std::string_view s) {
  // Works on the decimal exponent alone, since the value itself could not be stored. After the
  // digit loops, `magnitude` places the first nonzero digit: 123 gives 3, 0.5 gives 0 and 0.001
  // gives -2.
  size_t i = s.find_first_not_of("+-");
  int64_t magnitude = 0;  // digits before the point, leading zeros not counted
  bool nonZeroSeen = false;
  for (; i < s.size() && isDigit(s[i]); ++i) {
    nonZeroSeen = nonZeroSeen || s[i] != '0';
    if (nonZeroSeen) ++magnitude;
  }
  if (i < s.size() && s[i] == '.') {
    // Runs only while no nonzero digit has been seen, so each zero directly after the point lowers
    // the magnitude by one. Once a nonzero digit is found, later fraction digits cannot change the
    // magnitude and are skipped.
    for (++i; i < s.size() && isDigit(s[i]) && !nonZeroSeen; ++i) {
      if (s[i] != '0')
        nonZeroSeen = true;
      else
        --magnitude;
    }
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The cap at 2^40 keeps a very long exponent from overflowing: even ten times the cap fits in
    // int64_t, and the sign of the final sum is still right for script-sized numbers.
    for (; i < s.size() && isDigit(s[i]); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), int64_t(1) << 40);
    if (negative) exponent = -exponent;
  }
  // 1e-400 gives 1 - 400 = -399, so it is below one; 1e400 gives 401, so it is not; 0.001e2 gives
  // -2 + 2 = 0, which is right for 0.1.
  return magnitude + exponent <= 0;
}

// A finite decimal: [+-] digits [. digits] [e [+-] digits], or [+-] . digits [e ...].
std::optional<double> parseNumber(std::string_view s, std::string* problem) {
  // The grammar is checked by hand before converting, because std::from_chars would also take
  // words such as "inf" and "nan", and would stop quietly at trailing text.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // At least one digit is needed on either side of the point, so "5." and ".5" pass while "." and
  // "-" fail. This also guarantees that `s` is not empty when s.front() is read below.
  bool ok = digits > 0;
  if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    ok = expDigits > 0;
  }
  if (!ok || i != s.size()) {
    *problem = quoted(s) + " is not a number";
    return std::nullopt;
  }
  // std::from_chars does not accept a leading plus sign, so it is dropped here. "+-5" has already
  // failed the grammar check.
  std::string_view body = s.front() == '+' ? s.substr(1) : s;
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // The same error code covers overflow and underflow, so belowOne decides which it was: 1e-400
  // becomes 0, while 1e400 is refused.
  if (ec == std::errc::result_out_of_range) {
    // Too small to tell from zero is harmless; too large is not a finite number.
    if (!belowOne(body)) {
      *problem = quoted(s) + " is too large";
      return std::nullopt;
    }
    value = 0;
  } else if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
    *problem = quoted(s) + " is not a number";
    return std::nullopt;
  }
  return value == 0 ? 0.0 : value;  // no negative zero
}

std::optional<double> parseSeconds(std::string_view s, std::string* problem) {
  auto v = parseNumber(s, problem);
  if (!v) return std::nullopt;
  // parseNumber has already turned "-0" into 0, so that spelling passes as a time of zero.
  if (*v < 0) {
    *problem = "the time " + std::string(s) + " is negative";
    return std::nullopt;
  }
  // The limit itself is allowed: 86400 s is 5184000 frames, exactly kMaxFrames.
  if (*v > kMaxSeconds) {
    *problem = "the time " + std::string(s) + " is longer than one day (86400 s)";
    return std::nullopt;
  }
  return v;
}

std::optional<double> parseCoordinate(std::string_view s, std::string* problem) {
  auto v = parseNumber(s, problem);
  if (!v) return std::nullopt;
  if (std::fabs(*v) > kMaxCoordinate) {
    *problem = "the coordinate " + std::string(s) + " is out of range";
    return std::nullopt;
  }
  return v;
}

std::optional<int> parseTouchId(std::string_view s, std::string* problem) {
  // Checking the characters first rules out a sign, which std::from_chars would accept for a
  // signed type. An empty word fails too.
  bool digitsOnly = !s.empty();
  for (char c : s) digitsOnly = digitsOnly && isDigit(c);
  int64_t value = 0;
  if (digitsOnly) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing into 64 bits lets an id just past 2147483647 be compared and refused; a digit string
    // too long even for that comes back as an error code.
    if (ec != std::errc() || value > INT32_MAX) digitsOnly = false;
  }
  if (!digitsOnly) {
    *problem = "the touch id " + quoted(s) + " is not a whole number from 0 to 2147483647";
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// A frame number: a whole number from 1 to kMaxFrames.
std::optional<int64_t> parseFrame(std::string_view s, std::string* problem) {
  // Twelve digits are far more than the largest frame, 5184000, needs. Leading zeros count towards
  // the twelve.
  bool digitsOnly = !s.empty() && s.size() <= 12;
  for (char c : s) digitsOnly = digitsOnly && isDigit(c);
  int64_t value = 0;
  if (digitsOnly) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || value < 1 || value > kMaxFrames) digitsOnly = false;
  }
  if (!digitsOnly) {
    *problem = "the frame " + quoted(s) + " is not a whole number from 1 to " +
               std::to_string(kMaxFrames) + " (one day of frames)";
    return std::nullopt;
  }
  return value;
}

// "WxH", each side 1 to 16384 (as the runner's --size).
bool parseSurfaceSize(std::string_view s, int* w, int* h) {
  size_t x = s.find('x');
  // Eleven characters is the longest valid form, "16384x16384". The other conditions make sure
  // that both sides have at least one character.
  if (x == std::string_view::npos || x == 0 || x + 1 >= s.size() || s.size() > 11) return false;
  // Only digits get through, so a second 'x' or a sign makes the side invalid. `w` may already be
  // set when the height fails, so callers must use the outputs only on success.
  auto side = [](std::string_view d, int* out) {
    int v = 0;
    for (char c : d)
      if (!isDigit(c)) return false;
    auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
    if (ec != std::errc() || v < 1 || v > 16384) return false;
    *out = v;
    return true;
  };
  return side(s.substr(0, x), w) && side(s.substr(x + 1), h);
}

// The arguments of one line and the reason the last check failed. The helpers index `args`
// directly, so the number of arguments must be checked before they are called. `problem` carries
// no command name; parseLine adds it.
struct LineParser {
  std::vector<std::string_view> args;
  std::string problem;

  // The wording tells too few from too many: one argument for tap gives "needs 2 arguments, got
  // 1", and three give "takes 2 arguments, got 3".
  bool count(size_t n) {
    if (args.size() == n) return true;
    if (args.size() < n) {
      problem = "needs " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
                std::to_string(args.size());
    } else {
      problem = "takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
                std::to_string(args.size());
    }
    return false;
  }

  // Reads args[at] and args[at + 1], and adds to `out` only when both are valid. The caller
  // supplies the id because tap and drag have none in their text.
  bool point(size_t at, int id, std::vector<ScriptPoint>& out) {
    auto x = parseCoordinate(args[at], &problem);
    if (!x) return false;
    auto y = parseCoordinate(args[at + 1], &problem);
    if (!y) return false;
    out.push_back({id, *x, *y});
    return true;
  }

  bool touch(size_t at, std::vector<ScriptPoint>& out) {
    auto id = parseTouchId(args[at], &problem);
    return id && point(at + 1, *id, out);
  }

  // One or more groups of ID X Y, each touch at most once.
  bool touches(std::vector<ScriptPoint>& out) {
    // Expects a multiple of three arguments. One event may not carry the same touch twice, so the
    // id just added is looked up among the earlier ones.
    std::set<int> seen;
    for (size_t i = 0; i < args.size(); i += 3) {
      if (!touch(i, out)) return false;
      if (!seen.insert(out.back().id).second) {
        problem = "touch " + std::to_string(out.back().id) + " is given twice";
        return false;
      }
    }
    return true;
  }
};

// Declared early because the two functions call each other: parseLine hands an "@N" line to
// parseInFrame, which parses the remainder with parseLine.
bool parseLine(std::string_view line, Command& cmd, std::string& problem);

// "@N COMMAND": the input command, for frame N.
bool parseInFrame(std::string_view word, std::string_view rest, Command& cmd,
                  std::string& problem) {
  std::optional<int64_t> frame = parseFrame(word.substr(1), &problem);
  if (!frame) {
    problem = std::string(word) + ": " + problem;
    return false;
  }
  // Refusing a second '@' keeps the recursion one level deep, so "@3 @4 back" is an error rather
  // than a nested frame.
  if (rest.empty() || rest.front() == '@') {
    problem = std::string(word) + ": needs an input command after the frame";
    return false;
  }
  if (!parseLine(rest, cmd, problem)) return false;
  // The remainder was parsed as an ordinary command, so its kind is limited here. Commands that
  // advance time themselves, such as wait or tap, cannot belong to a single frame. A new input
  // command has to be added to this list and to the message below.
  switch (cmd.kind) {
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Cancel:
    case CommandKind::Move:
    case CommandKind::Back:
    case CommandKind::Background:
    case CommandKind::Foreground:
    case CommandKind::GlLost:
    case CommandKind::HostScaleMyView:
    case CommandKind::HostAdAvailable:
    case CommandKind::HostVideoShown:
    case CommandKind::HostMessage:
      cmd.inFrame = *frame;
      return true;
    default:
      problem = std::string(word) + ": " + commandName(cmd.kind) +
                " is not an input of one frame (down, up, cancel, move, back, background, "
                "foreground, gl-lost or host)";
      return false;
  }
}

// "session [seed N] [lang CODE] [size WxH]".
bool parseSession(const std::vector<std::string_view>& args, SessionSettings& out,
                  std::string& problem) {
  // A bare "session" has zero arguments, passes this test and leaves every setting unset.
  if (args.size() % 2 != 0) {
    problem = "session: expects pairs of a setting and its value (seed N, lang CODE, size WxH)";
    return false;
  }
  for (size_t i = 0; i < args.size(); i += 2) {
    std::string_view key = args[i], value = args[i + 1];
    auto twice = [&] {
      problem = "session: " + std::string(key) + " is given twice";
      return false;
    };
    if (key == "seed") {
      // The optional doubles as the duplicate check: a setting that already holds a value was
      // given earlier on the line.
      if (out.seed) return twice();
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // Comparing `end` with the end of the text refuses values such as "12abc", where the
      // conversion stops after 12. Words from the splitter are never empty, so value.front() is
      // valid.
      if (ec != std::errc() || end != value.data() + value.size() || !isDigit(value.front())) {
        problem =
            "session: the seed " + quoted(value) + " is not a whole number from 0 to 2^64 - 1";
        return false;
      }
      out.seed = seed;
    } else if (key == "lang") {
      if (out.language) return twice();
      out.language = std::string(value);
    } else if (key == "size") {
      // Width and height are set together, so testing one of them is enough.
      if (out.width) return twice();
      int w = 0, h = 0;
      if (!parseSurfaceSize(value, &w, &h)) {
        problem = "session: the size " + quoted(value) + " is not WxH with W and H from 1 to 16384";
        return false;
      }
      out.width = w;
      out.height = h;
    } else {
      problem = "session: unknown setting " + quoted(key) + " (seed, lang or size)";
      return false;
    }
  }
  return true;
}

// Parses one non-blank, non-comment line into `cmd`; false with `problem` set otherwise.
bool parseLine(std::string_view line, Command& cmd, std::string& problem) {
  std::string_view rest = line;
  std::string_view word = nextWord(rest);
  LineParser p;
  auto fail = [&](std::string text) {
    problem = std::move(text);
    return false;
  };
  // Puts the command word in front of the helper's reason, for example "wait: 'abc' is not a
  // number".
  auto failArgs = [&] { return fail(std::string(word) + ": " + p.problem); };

  if (!word.empty() && word.front() == '@') return parseInFrame(word, rest, cmd, problem);

  // Commands whose last argument is the rest of the line.
  if (word == "host") {
    std::string_view name = nextWord(rest);
    // The tail is kept as one piece, so blanks inside a text or JSON survive; only those at its
    // ends are removed.
    std::string_view tail = trim(rest);
    if (name.empty())
      return fail(
          "host: needs a callback (ScaleMyView, isAdColonyAdAvailable, "
          "AdColonyVideoShown or message)");
    if (name == "ScaleMyView" || name == "message") {
      if (tail.empty())
        return fail("host " + std::string(name) + ": needs " +
                    (name == "message" ? "a JSON text" : "a text"));
      cmd.kind = name == "message" ? CommandKind::HostMessage : CommandKind::HostScaleMyView;
      cmd.text = std::string(tail);
      return true;
    }
    if (name == "isAdColonyAdAvailable" || name == "AdColonyVideoShown") {
      if (!tail.empty()) return fail("host " + std::string(name) + ": takes no argument");
      cmd.kind =
          name == "AdColonyVideoShown" ? CommandKind::HostVideoShown : CommandKind::HostAdAvailable;
      return true;
    }
    return fail("host: unknown callback " + quoted(name) +
                " (ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown or message)");
  }
  if (word == "store") {
    std::string_view key = nextWord(rest);
    std::string_view type = nextWord(rest);
    std::string_view value = trim(rest);
    if (key.empty() || type.empty())
      return fail("store: needs KEY TYPE VALUE (TYPE: bool, int, float or string)");
    cmd.kind = CommandKind::Store;
    cmd.text = std::string(key);
    // Handled before the single-value check because a string may contain blanks or be empty:
    // "store name string" stores an empty text.
    if (type == "string") {
      cmd.storeValue = std::string(value);
      return true;
    }
    if (value.find_first_of(" \t") != std::string_view::npos || value.empty())
      return fail("store: a " + std::string(type) + " needs one value, got " + quoted(value));
    if (type == "bool") {
      if (value != "true" && value != "false")
        return fail("store: a bool is true or false, not " + quoted(value));
      cmd.storeValue = value == "true";
      return true;
    }
    if (type == "int") {
      int32_t v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // A number outside 32 bits gives an error code, and trailing characters leave `end` short of
      // the end; both are refused. A leading plus sign is not accepted here, unlike for a float.
      if (ec != std::errc() || end != value.data() + value.size())
        return fail("store: " + quoted(value) + " is not a whole number from -2^31 to 2^31 - 1");
      cmd.storeValue = v;
      return true;
    }
    if (type == "float") {
      std::string problem2;
      const std::optional<double> v = parseNumber(value, &problem2);
      if (!v) return fail("store: " + problem2);
      cmd.storeValue = static_cast<float>(*v);
      return true;
    }
    return fail("store: unknown type " + quoted(type) + " (bool, int, float or string)");
  }
  if (word == "shot") {
    std::string_view file = trim(rest);
    if (file.empty()) return fail("shot: needs a file name");
    cmd.kind = CommandKind::Shot;
    cmd.text = std::string(file);
    return true;
  }

  // The commands above take the rest of the line as text and have already returned; from here on
  // the line is split into separate words.
  p.args = words(rest);
  if (word == "wait" || word == "at") {
    if (!p.count(1)) return failArgs();
    auto s = parseSeconds(p.args[0], &p.problem);
    if (!s) return failArgs();
    cmd.kind = word == "wait" ? CommandKind::Wait : CommandKind::At;
    cmd.seconds = *s;
    return true;
  }
  if (word == "tap") {
    // The order of the tests matters: count must succeed before point reads the arguments. A tap
    // has no id in its text and uses touch 1.
    if (!p.count(2) || !p.point(0, 1, cmd.points)) return failArgs();
    cmd.kind = CommandKind::Tap;
    return true;
  }
  if (word == "down" || word == "up" || word == "cancel") {
    // One touch, or several in one event.
    if (p.args.size() > 3 && p.args.size() % 3 == 0) {
      // Six arguments make two groups. Any number that is not a larger multiple of three goes to
      // the branch below, so four arguments report "takes 3 arguments, got 4".
      if (!p.touches(cmd.points)) return failArgs();
    } else if (!p.count(3) || !p.touch(0, cmd.points)) {
      return failArgs();
    }
    cmd.kind = word == "down" ? CommandKind::Down
               : word == "up" ? CommandKind::Up
                              : CommandKind::Cancel;
    return true;
  }
  if (word == "move") {
    // The empty case needs its own test, since zero is also divisible by three.
    if (p.args.empty() || p.args.size() % 3 != 0)
      return fail("move: needs one or more groups of ID X Y, got " + std::to_string(p.args.size()) +
                  " arguments");
    std::set<int> seen;
    for (size_t i = 0; i < p.args.size(); i += 3) {
      if (!p.touch(i, cmd.points)) return failArgs();
      if (!seen.insert(cmd.points.back().id).second)
        return fail("move: touch " + std::to_string(cmd.points.back().id) + " is given twice");
    }
    cmd.kind = CommandKind::Move;
    return true;
  }
  if (word == "drag") {
    // Both points get id 1: arguments 0 and 1 are the start, 2 and 3 the end, and argument 4 is
    // the duration.
    if (!p.count(5) || !p.point(0, 1, cmd.points) || !p.point(2, 1, cmd.points)) return failArgs();
    auto s = parseSeconds(p.args[4], &p.problem);
    if (!s) return failArgs();
    cmd.kind = CommandKind::Drag;
    cmd.seconds = *s;
    return true;
  }
  if (word == "at-frame") {
    if (!p.count(1)) return failArgs();
    std::optional<int64_t> frames = parseFrame(p.args[0], &p.problem);
    if (!frames) return failArgs();
    cmd.kind = CommandKind::AtFrame;
    cmd.frames = *frames;
    return true;
  }
  if (word == "session") {
    cmd.kind = CommandKind::Session;
    // parseSession writes complete messages with their own "session:" prefix, so its result is
    // returned without going through failArgs.
    return parseSession(p.args, cmd.session, problem);
  }
  if (word == "goto") {
    if (!p.count(1)) return failArgs();
    cmd.kind = CommandKind::Goto;
    cmd.text = std::string(p.args[0]);
    return true;
  }
  // Words that take no arguments. A new one needs an entry here, a name in commandName and a case
  // in checkScript.
  static const std::map<std::string_view, CommandKind> kBare = {
      {"back", CommandKind::Back},
      {"background", CommandKind::Background},
      {"foreground", CommandKind::Foreground},
      {"gl-lost", CommandKind::GlLost},
      {"autoplay", CommandKind::Autoplay},
      {"dump", CommandKind::Dump},
  };
  if (auto it = kBare.find(word); it != kBare.end()) {
    if (!p.count(0)) return failArgs();
    cmd.kind = it->second;
    return true;
  }
  return fail("unknown command " + quoted(word));
}

ScriptError errorAt(int line, std::string_view source, const std::string& problem) {
  return {line, "line " + std::to_string(line) + ": " + problem + " (in " + quoted(source) + ")"};
}

}  // namespace

int64_t framesIn(double seconds) {
  // Written as a negated comparison so that NaN also gives 0 frames.
  if (!(seconds > 0)) return 0;
  // Rounds to the nearest frame: 0.02 s is 1.2 frames and gives 1, 0.03 s is 1.8 and gives 2, and
  // 0.008 s is 0.48 and gives none.
  return static_cast<int64_t>(std::llround(seconds * 60.0));
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript out;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    // Steps past the newline. For a last line without one, `end` is the text size, so `pos` goes
    // beyond it and the loop ends.
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers in messages match the
    // text as an editor shows it.
    ++lineNo;
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    Command cmd;
    cmd.line = lineNo;
    cmd.source = std::string(line);
    std::string problem;
    if (!parseLine(line, cmd, problem)) {
      // The commands read before the bad line stay in the result, so a caller must look at `error`
      // before using them.
      out.error = errorAt(lineNo, line, problem);
      return out;
    }
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

std::optional<ScriptError> checkScript(const std::vector<Command>& commands,
                                       const ScriptChecks& checks) {
  // How many frames have run when the current command starts. After an autoplay it is only a lower
  // bound.
  int64_t frame = 0;
  bool timeKnown = true;  // false after an autoplay
  // Ids of the touches currently held; tap and drag share id 1 with explicit down commands.
  std::set<int> down;
  auto error = [](const Command& c, const std::string& problem) {
    return errorAt(c.line, c.source, std::string(commandName(c.kind)) + ": " + problem);
  };
  // Marks the touch as held as a side effect, so a second down for the same id fails, even one
  // from a tap or drag.
  auto touchDown = [&](const Command& c, int id) -> std::optional<ScriptError> {
    if (!down.insert(id).second)
      return error(c, "touch " + std::to_string(id) + " is already down");
    return std::nullopt;
  };
  auto touchIsDown = [&](const Command& c, int id) -> std::optional<ScriptError> {
    if (!down.count(id)) return error(c, "touch " + std::to_string(id) + " is not down");
    return std::nullopt;
  };

  int64_t pending = 0;       // the frame that @N lines are queueing input for, not run yet
  bool settingsOnly = true;  // only session and store lines so far
  for (size_t index = 0; index < commands.size(); ++index) {
    const Command& c = commands[index];
    // The first command not meant for the pending frame makes that frame run. After "@5 back", a
    // "wait 1" first moves the count to 5 and then to 65. Plain commands have inFrame 0, which
    // differs from any pending frame because those start at 1.
    if (pending && c.inFrame != pending) {
      frame = pending;
      pending = 0;
    }
    if (c.inFrame && !pending) {
      // Equality is refused too: with 65 frames run, frame 65 is over and @66 is the earliest
      // possible. Further lines for a frame that is still pending skip this test.
      if (timeKnown && c.inFrame <= frame)
        return errorAt(c.line, c.source,
                       "@" + std::to_string(c.inFrame) + ": frame " + std::to_string(c.inFrame) +
                           " has already run (" + std::to_string(frame) + " frames have run)");
      pending = c.inFrame;
    }
    // An input for frame N is part of that frame; one of its own runs a frame.
    const int64_t ownFrame = c.inFrame ? 0 : 1;
    if (c.kind != CommandKind::Session && c.kind != CommandKind::Store) settingsOnly = false;
    switch (c.kind) {
      case CommandKind::Session:
        if (index != 0) return error(c, "must come before every other command");
        break;
      case CommandKind::Store:
        if (!settingsOnly) return error(c, "must come before every command but session");
        break;
      case CommandKind::AtFrame:
        // Unlike @N, the current count is accepted here: advancing to a frame already reached does
        // nothing.
        if (timeKnown && c.frames < frame)
          return error(c, "frame " + std::to_string(c.frames) + " has already run (" +
                              std::to_string(frame) + " frames have run)");
        if (c.frames > frame) frame = c.frames;
        break;
      case CommandKind::Wait:
        // Each wait is rounded by itself, so three waits of 0.02 s add 3 frames, while one of 0.06
        // s adds 4.
        frame += framesIn(c.seconds);
        break;
      case CommandKind::At: {
        int64_t target = framesIn(c.seconds);
        // Compared in whole frames, not seconds: after "wait 0.02" one frame has run, and "at
        // 0.01" also rounds to frame 1, so it passes.
        if (timeKnown && target < frame) {
          char buf[128];
          std::snprintf(buf, sizeof buf, "%g s is earlier than the time reached, %.4f s", c.seconds,
                        double(frame) / 60.0);
          return error(c, buf);
        }
        // The count must not go backwards, which matters after an autoplay, when an earlier target
        // is not refused.
        if (target > frame) frame = target;
        break;
      }
      case CommandKind::Tap:
      case CommandKind::Drag:
        // Fails when touch 1 is still held by an earlier down. Otherwise the touch is released
        // again at once, since the gesture lifts it itself.
        if (auto e = touchDown(c, 1)) return e;
        down.erase(1);
        // A tap takes one frame for down and one for up. A drag adds at least one frame of moves
        // to those two: 0.5 s gives 30 + 2 = 32 frames, and 0 s gives 3.
        frame += c.kind == CommandKind::Tap ? 2 : std::max<int64_t>(1, framesIn(c.seconds)) + 2;
        break;
      case CommandKind::Down:
        for (const ScriptPoint& p : c.points)
          if (auto e = touchDown(c, p.id)) return e;
        frame += ownFrame;
        break;
      case CommandKind::Up:
      case CommandKind::Cancel:
        for (const ScriptPoint& p : c.points)
          if (auto e = touchIsDown(c, p.id)) return e;
        for (const ScriptPoint& p : c.points) down.erase(p.id);
        frame += ownFrame;
        break;
      case CommandKind::Move:
        for (const ScriptPoint& p : c.points)
          if (auto e = touchIsDown(c, p.id)) return e;
        frame += ownFrame;
        break;
      case CommandKind::Goto:
        // An empty std::function would throw when called, so it is tested first; without one, any
        // name passes.
        if (checks.knownScreen && !checks.knownScreen(c.text))
          return error(c, "no screen class " + quoted(c.text));
        ++frame;
        break;
      case CommandKind::Shot:
        if (!checks.render) return error(c, "needs --render (an offscreen GL context)");
        break;
      case CommandKind::Autoplay:
        // Stays false for the rest of the script, which turns off the tests for frames and times
        // already passed, because the real count is unknown from here on.
        timeKnown = false;
        break;
      case CommandKind::Back:
      case CommandKind::Background:
      case CommandKind::Foreground:
      case CommandKind::HostScaleMyView:
      case CommandKind::HostAdAvailable:
      case CommandKind::HostVideoShown:
      case CommandKind::HostMessage:
        frame += ownFrame;
        break;
      case CommandKind::GlLost:
      // Neither takes a frame of its own, so the count stays as it is.
      case CommandKind::Dump:
        break;
    }
  }
  return std::nullopt;
}

// Returns string literals, so the caller has nothing to free. The words must match those parseLine
// accepts, because they appear in error messages next to the script's own text.
const char* commandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Wait:
      return "wait";
    case CommandKind::At:
      return "at";
    case CommandKind::Tap:
      return "tap";
    case CommandKind::Down:
      return "down";
    case CommandKind::Up:
      return "up";
    case CommandKind::Cancel:
      return "cancel";
    case CommandKind::Move:
      return "move";
    case CommandKind::Drag:
      return "drag";
    case CommandKind::Back:
      return "back";
    case CommandKind::Background:
      return "background";
    case CommandKind::Foreground:
      return "foreground";
    case CommandKind::GlLost:
      return "gl-lost";
    case CommandKind::HostScaleMyView:
      return "host ScaleMyView";
    case CommandKind::HostAdAvailable:
      return "host isAdColonyAdAvailable";
    case CommandKind::HostVideoShown:
      return "host AdColonyVideoShown";
    case CommandKind::HostMessage:
      return "host message";
    case CommandKind::Goto:
      return "goto";
    case CommandKind::Autoplay:
      return "autoplay";
    case CommandKind::Dump:
      return "dump";
    case CommandKind::Shot:
      return "shot";
    case CommandKind::Session:
      return "session";
    case CommandKind::AtFrame:
      return "at-frame";
    case CommandKind::Store:
      return "store";
  }
  // Reached only for a value that is not one of the listed kinds. The switch has no default, which
  // lets a compiler warn about a kind added without a name.
  return "?";
}

const SessionSettings* sessionOf(const std::vector<Command>& commands) {
  // Looks only at the first command, relying on checkScript to refuse a session line anywhere
  // else.
  if (commands.empty() || commands.front().kind != CommandKind::Session) return nullptr;
  // Points into the caller's vector, so it is valid only while that vector exists and is not
  // changed.
  return &commands.front().session;
}

}  // namespace headless
