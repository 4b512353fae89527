// The script parser and the checks made before a script runs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/script.h"

namespace {

using headless::checkScript;
using headless::Command;
using headless::CommandKind;
using headless::parseScript;
using headless::ScriptChecks;
using headless::ScriptPoint;

// Feeds small scripts to the parser and to the check made before a run, and compares what comes
// back with tables of expected results. parseScript gives a list of commands plus an optional
// error, so good scripts are compared field by field and bad ones by line number and a part of the
// error text. checkScript takes the parsed commands, so each of its scripts has to parse first. It
// follows the time reached and the touches that are down, with no engine behind it. The conversion
// from seconds to frames, framesIn, is tested directly.
struct GoodLine {
  const char* text;
  CommandKind kind;
  // Stays 0 for commands without a time; for drag it is the duration, the last number on the line.
  double seconds;
  // Each point is touch id, x, y. tap and drag take no id in the script and are expected to use id
  // 1; drag yields two points, its start and its end.
  std::vector<ScriptPoint> points;
  // What is left as free text. For host the callback name is not part of it, because it has
  // already chosen the kind: "host ScaleMyView 87.5 top" leaves "87.5 top".
  std::string arg;
};

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  const GoodLine cases[] = {
      {"wait 2.5", CommandKind::Wait, 2.5, {}, ""},
      {"wait 0", CommandKind::Wait, 0, {}, ""},
      {"wait 1e-1", CommandKind::Wait, 0.1, {}, ""},
      {"wait .5", CommandKind::Wait, 0.5, {}, ""},
      {"at 12", CommandKind::At, 12, {}, ""},
      {"tap 512 384", CommandKind::Tap, 0, {{1, 512, 384}}, ""},
      {"tap -10.5 +20", CommandKind::Tap, 0, {{1, -10.5, 20}}, ""},
      {"down 2 10 20", CommandKind::Down, 0, {{2, 10, 20}}, ""},
      {"up 0 1.25 2", CommandKind::Up, 0, {{0, 1.25, 2}}, ""},
      {"cancel 7 3 4", CommandKind::Cancel, 0, {{7, 3, 4}}, ""},
      {"move 1 10 20 2 30 40", CommandKind::Move, 0, {{1, 10, 20}, {2, 30, 40}}, ""},
      {"drag 100 200 300 400 0.75", CommandKind::Drag, 0.75, {{1, 100, 200}, {1, 300, 400}}, ""},
      {"back", CommandKind::Back, 0, {}, ""},
      {"background", CommandKind::Background, 0, {}, ""},
      {"foreground", CommandKind::Foreground, 0, {}, ""},
      {"gl-lost", CommandKind::GlLost, 0, {}, ""},
      {"host ScaleMyView 87.5 top", CommandKind::HostScaleMyView, 0, {}, "87.5 top"},
      {"host isAdColonyAdAvailable", CommandKind::HostAdAvailable, 0, {}, ""},
      {"host AdColonyVideoShown", CommandKind::HostVideoShown, 0, {}, ""},
      {R"(host message {"calling_method_name": "ChangeLabelSelector"})",
       CommandKind::HostMessage,
       0,
       {},
       R"({"calling_method_name": "ChangeLabelSelector"})"},
      {"goto Phase4_SheepHairCut", CommandKind::Goto, 0, {}, "Phase4_SheepHairCut"},
      {"autoplay", CommandKind::Autoplay, 0, {}, ""},
      {"dump", CommandKind::Dump, 0, {}, ""},
      {"shot out/level 4 start.png", CommandKind::Shot, 0, {}, "out/level 4 start.png"},
      {"\t  wait\t3   ", CommandKind::Wait, 3, {}, ""},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseScript(c.text);
    // The streamed message is evaluated only when the assertion fails, so error is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(parsed.error) << parsed.error->text;
    // Has to be an ASSERT: with an empty list, the access to commands[0] below would be undefined.
    ASSERT_EQ(parsed.commands.size(), 1u);
    const Command& cmd = parsed.commands[0];
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.line, 1);
    EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    EXPECT_EQ(cmd.points, c.points);
    EXPECT_EQ(cmd.text, c.arg);
  }
}

TEST(ScriptParser, SkipsBlankAndCommentLinesAndCountsEveryLine) {
  // Counted by hand: 1 comment, 2 empty, 3 wait, 4 indented comment, 5 a lone tab, 6 tap, 7 dump.
  // The text mixes \n and \r\n endings and has no newline after dump.
  auto parsed = parseScript("# start\n\nwait 1\r\n   # indented comment\n\t\ntap 1 2\r\ndump");
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.commands.size(), 3u);
  EXPECT_EQ(parsed.commands[0].line, 3);
  EXPECT_EQ(parsed.commands[1].line, 6);
  // The stored source line must not keep the \r of its \r\n ending.
  EXPECT_EQ(parsed.commands[1].source, "tap 1 2");
  EXPECT_EQ(parsed.commands[2].line, 7);
  EXPECT_TRUE(parseScript("").commands.empty());
  EXPECT_FALSE(parseScript("\n\n#\n").error);
}

struct BadLine {
  const char* text;
  const char* problem;  // part of the error text
};

TEST(ScriptParser, NamesTheLineAndTheProblemOfABadLine) {
  // Number syntax is stricter than strtod, which would accept 0x10, nan and inf. Command names are
  // case-sensitive, and # starts a comment only as the first thing on a line, so after "wait 1"
  // its words count as extra arguments. An unprintable byte is shown escaped in the error text.
  const BadLine cases[] = {
      {"jump 1 2", "unknown command 'jump'"},
      {"Wait 1", "unknown command 'Wait'"},
      {"wait", "wait: needs 1 argument, got 0"},
      {"wait 1 2", "wait: takes 1 argument, got 2"},
      {"wait abc", "'abc' is not a number"},
      {"wait 1s", "'1s' is not a number"},
      {"wait 0x10", "'0x10' is not a number"},
      {"wait nan", "'nan' is not a number"},
      {"wait inf", "'inf' is not a number"},
      {"wait 1e", "'1e' is not a number"},
      {"wait .", "'.' is not a number"},
      {"wait 1,5", "'1,5' is not a number"},
      {"wait -0.5", "the time -0.5 is negative"},
      {"wait 1e400", "'1e400' is too large"},
      {"wait 90000", "longer than one day"},
      {"at -1", "the time -1 is negative"},
      {"tap 1", "tap: needs 2 arguments, got 1"},
      {"tap 1 2 3", "tap: takes 2 arguments, got 3"},
      {"tap x 2", "'x' is not a number"},
      {"tap 1 2e10", "the coordinate 2e10 is out of range"},
      {"down 1 2", "down: needs 3 arguments, got 2"},
      {"down -1 2 3", "the touch id '-1' is not a whole number"},
      {"up 1.5 2 3", "the touch id '1.5' is not a whole number"},
      {"cancel 99999999999 1 2", "the touch id '99999999999' is not a whole number"},
      {"move", "move: needs one or more groups of ID X Y, got 0 arguments"},
      {"move 1 2", "needs one or more groups of ID X Y, got 2 arguments"},
      {"move 1 2 3 4", "got 4 arguments"},
      {"move 1 2 3 1 4 5", "touch 1 is given twice"},
      {"drag 1 2 3 4", "drag: needs 5 arguments, got 4"},
      {"drag 1 2 3 4 -1", "the time -1 is negative"},
      {"back now", "back: takes 0 arguments, got 1"},
      {"dump all", "dump: takes 0 arguments, got 1"},
      {"wait 1 # a comment after a command", "takes 1 argument"},
      {"host", "host: needs a callback"},
      {"host ScaleMyView", "host ScaleMyView: needs a text"},
      {"host message   ", "host message: needs a JSON text"},
      {"host isAdColonyAdAvailable now", "host isAdColonyAdAvailable: takes no argument"},
      {"host Foo", "host: unknown callback 'Foo'"},
      {"goto", "goto: needs 1 argument, got 0"},
      {"goto A B", "goto: takes 1 argument, got 2"},
      {"shot", "shot: needs a file name"},
      {"wait \x01", "'\\x01' is not a number"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseScript(std::string("wait 1\n# fine so far\n") + c.text + "\ndump\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 3);
    EXPECT_NE(parsed.error->text.find(c.problem), std::string::npos) << parsed.error->text;
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(parsed.error->text.rfind("line 3: ", 0), 0u) << parsed.error->text;
    // The lines before the bad one are read; nothing after it.
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands[0].kind, CommandKind::Wait);
  }
}

TEST(ScriptParser, TinyNumbersAreZeroAndNegativeZeroIsZero) {
  // 1e-400 is below the smallest double and is accepted as 0, while 1e400 in the table of bad
  // lines is an error: only overflow is refused.
  auto parsed = parseScript("wait 1e-400\ntap -0 -0.0");
  ASSERT_FALSE(parsed.error) << parsed.error->text;
  EXPECT_EQ(parsed.commands[0].seconds, 0.0);
  // -0.0 == 0.0 holds, so a plain comparison would miss a negative zero; signbit tells them apart.
  EXPECT_FALSE(std::signbit(parsed.commands[1].points[0].x));
  EXPECT_FALSE(std::signbit(parsed.commands[1].points[0].y));
  EXPECT_TRUE(parseScript("tap 1000000000000000000000000000000e-20 0").error);  // 1e10: too far
}

TEST(ScriptParser, FramesAreRoundedToTheNearestFrame) {
  // At 60 frames a second 0.008 s is 0.48 frames and gives 0, 0.0084 s is 0.504 and gives 1, and
  // exactly half a frame, 1/120 s, rounds up. A negative time gives 0 frames.
  const std::pair<double, int64_t> cases[] = {
      {0, 0},      {1.0 / 60, 1},  {0.5, 30},  {2.5, 150},       {0.008, 0},
      {0.0084, 1}, {1.0 / 120, 1}, {0.99, 59}, {86400, 5184000}, {-1, 0},
  };
  for (auto [seconds, frames] : cases) EXPECT_EQ(headless::framesIn(seconds), frames) << seconds;
}

struct CheckCase {
  const char* script;
  int line;             // 0: no problem
  const char* problem;  // part of the error text
};

TEST(ScriptCheck, FollowsTheTimelineAndTheTouchesWithoutRunning) {
  // The times follow from frames of 1/60 s. down, back and host take one frame each, so three of
  // them reach 0.0500 s; a 0.5 s drag takes 1 + 30 + 1 = 32 frames, 0.5333 s. An "at" equal to the
  // time reached is allowed. tap and drag use touch 1, so they clash with a held touch 1 but not
  // with a held touch 2.
  const CheckCase cases[] = {
      {"wait 1\nat 1\nat 2.5\nwait 0.5\nat 3", 0, ""},
      {"wait 1\nat 0.5", 2, "at: 0.5 s is earlier than the time reached, 1.0000 s"},
      // A tap takes two frames: at 0.02 (one frame) is already past.
      {"tap 1 2\nat 0.02", 2, "earlier than the time reached, 0.0333 s"},
      {"tap 1 2\nat 0.04", 0, ""},
      // A drag of 0.5 s: down, 30 moves, up.
      {"drag 0 0 1 1 0.5\nat 0.5", 2, "0.5333 s"},
      {"drag 0 0 1 1 0.5\nat 0.54", 0, ""},
      {"down 1 5 5\nback\nhost AdColonyVideoShown\nat 0.04", 4, "0.0500 s"},
      {"wait 5\nautoplay\nat 1", 0, ""},  // known only when it runs
      {"down 1 1 1\nmove 1 2 2\nup 1 2 2\ndown 1 3 3\ncancel 1 3 3", 0, ""},
      {"down 1 1 1\ndown 2 1 1\nmove 2 3 3 1 4 4\nup 2 0 0\nup 1 0 0", 0, ""},
      {"up 1 2 3", 1, "up: touch 1 is not down"},
      {"down 3 1 1\ncancel 4 1 1", 2, "cancel: touch 4 is not down"},
      {"down 1 1 1\nmove 1 2 2 2 3 3", 2, "move: touch 2 is not down"},
      {"down 1 1 1\ndown 1 2 2", 2, "down: touch 1 is already down"},
      {"down 1 1 1\ntap 5 5", 2, "tap: touch 1 is already down"},
      {"down 1 1 1\ndrag 5 5 6 6 1", 2, "drag: touch 1 is already down"},
      {"down 2 1 1\ntap 5 5\ndrag 5 5 6 6 1\nup 2 1 1", 0, ""},
      {"tap 1 1\nmove 1 2 2", 2, "move: touch 1 is not down"},
      {"goto Known\ngoto Unknown", 2, "goto: no screen class 'Unknown'"},
      {"shot a.png", 1, "shot: needs --render"},
  };
  // Shared by all cases, with render left at its default; the "shot a.png" case relies on that
  // default being off.
  ScriptChecks checks;
  checks.knownScreen = [](std::string_view name) { return name == "Known"; };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.script);
    auto parsed = parseScript(c.script);
    // A failed ASSERT returns from the whole test, so the cases after it are not tried.
    ASSERT_FALSE(parsed.error) << parsed.error->text;
    auto error = checkScript(parsed.commands, checks);
    if (c.line == 0) {
      EXPECT_FALSE(error) << error->text;
      // Cases without a problem end here, since the assertions below need an error to look into.
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line);
    EXPECT_NE(error->text.find(c.problem), std::string::npos) << error->text;
  }
}

TEST(ScriptCheck, ShotIsFineWithRenderingAndAnyScreenWithoutAList) {
  // knownScreen is left unset, and without it any goto name must pass.
  auto parsed = parseScript("shot a.png\ngoto Anything");
  ScriptChecks checks;
  checks.render = true;
  EXPECT_FALSE(checkScript(parsed.commands, checks));
}

}  // namespace
