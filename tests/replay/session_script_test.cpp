// The script lines a recorded session is written in: the session line, at-frame, inputs for a
// given frame (@N) and several touches in one down, up or cancel; parsed, checked and run by the
// real build/pellowmarn-headless.
#include <gtest/gtest.h>

#include "platform/headless/script.h"
#include "runner/headless_binary.h"

namespace {

using headless::checkScript;
using headless::CommandKind;
using headless::parseScript;
using headless::ScriptPoint;
using nlohmann::json;
using runnertest::runHeadless;

// Each line is parsed as a script of its own and must give exactly one command. The frame prefix
// is taken off into inFrame, while source keeps the line as written, prefix included.
TEST(SessionScriptParser, ReadsTheRecordedForms) {
  struct Case {
    const char* text;
    CommandKind kind;
    // 0 when the line has no @N prefix. That holds for at-frame too, whose number is the command's
    // own argument and not a prefix.
    int64_t inFrame;
    std::vector<ScriptPoint> points;
  };
  // Touches come as triples of id, x and y, so six numbers after down make two points. Ids need
  // not follow on from each other (1 and 3 in the cancel row), a tab may stand after the frame,
  // and 5184000 is the highest frame accepted.
  const Case cases[] = {
      {"@1 down 1 10 20", CommandKind::Down, 1, {{1, 10, 20}}},
      {"@120 down 1 10 20 2 1014 748", CommandKind::Down, 120, {{1, 10, 20}, {2, 1014, 748}}},
      {"@7\tmove 1 0.5 767.99994", CommandKind::Move, 7, {{1, 0.5, 767.99994}}},
      {"@8 up 1 1 2 2 3 4", CommandKind::Up, 8, {{1, 1, 2}, {2, 3, 4}}},
      {"cancel 1 1 2 3 5 6", CommandKind::Cancel, 0, {{1, 1, 2}, {3, 5, 6}}},
      {"@9 back", CommandKind::Back, 9, {}},
      {"@9 background", CommandKind::Background, 9, {}},
      {"@10 foreground", CommandKind::Foreground, 10, {}},
      {"@11 gl-lost", CommandKind::GlLost, 11, {}},
      {"@12 host isAdColonyAdAvailable", CommandKind::HostAdAvailable, 12, {}},
      {"at-frame 5184000", CommandKind::AtFrame, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseScript(c.text);
    // The message may read error->text although error is empty on success: gtest evaluates what is
    // streamed only when the assertion fails.
    ASSERT_FALSE(parsed.error) << parsed.error->text;
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands[0].kind, c.kind);
    EXPECT_EQ(parsed.commands[0].inFrame, c.inFrame);
    EXPECT_EQ(parsed.commands[0].points, c.points);
    EXPECT_EQ(parsed.commands[0].source, c.text);
  }
  // The settings may come in any order. The seed is the largest unsigned 64-bit value, so a parser
  // going through a signed or floating type would fail here.
  auto session = parseScript("session size 800x600 seed 18446744073709551615 lang pt-BR");
  ASSERT_FALSE(session.error);
  const headless::SessionSettings* s = headless::sessionOf(session.commands);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seed, 18446744073709551615ull);
  EXPECT_EQ(s->language, "pt-BR");
  EXPECT_EQ(s->width, 800);
  EXPECT_EQ(s->height, 600);
  auto bare = parseScript("session");
  ASSERT_FALSE(bare.error);
  // A bare session line still yields settings, with the seed left unset and not 0, so that "no
  // seed given" can be told from a seed of zero.
  EXPECT_FALSE(headless::sessionOf(bare.commands)->seed);
}

TEST(SessionScriptParser, NamesTheProblemOfABadLine) {
  struct Case {
    const char* text;
    // A fragment of the message, searched for and not compared whole, so the wording around it may
    // change.
    const char* problem;
  };
  // Several rows sit one step past a limit: frame 0 and frame 5184001, a seed of 2^64, and an int
  // of 2^31. Others keep apart a command that does not exist (jump) and one that exists but cannot
  // be tied to a single frame (tap, wait, dump).
  const Case cases[] = {
      {"@0 back", "the frame '0' is not a whole number from 1"},
      {"@x back", "the frame 'x' is not a whole number"},
      {"@5184001 back", "is not a whole number from 1 to 5184000"},
      {"@ back", "the frame '' is not"},
      {"@5", "@5: needs an input command after the frame"},
      {"@5 @6 back", "@5: needs an input command"},
      {"@5 tap 1 2", "@5: tap is not an input of one frame"},
      {"@5 wait 1", "wait is not an input of one frame"},
      {"@5 dump", "dump is not an input of one frame"},
      {"@5 jump", "unknown command 'jump'"},
      {"@5 down 1 2", "down: needs 3 arguments, got 2"},
      {"down 1 2 3 4", "down: takes 3 arguments, got 4"},
      {"down 1 2 3 1 4 5", "down: touch 1 is given twice"},
      {"at-frame", "at-frame: needs 1 argument, got 0"},
      {"at-frame 0", "the frame '0' is not a whole number"},
      {"at-frame 1.5", "the frame '1.5' is not a whole number"},
      {"session seed", "session: expects pairs"},
      {"session seed -1", "session: the seed '-1' is not a whole number"},
      {"session seed 18446744073709551616", "the seed '18446744073709551616'"},
      {"session size 0x600", "session: the size '0x600' is not WxH"},
      {"session size 800", "the size '800' is not WxH"},
      {"session colour red", "session: unknown setting 'colour'"},
      {"session seed 1 seed 2", "session: seed is given twice"},
      {"store", "store: needs KEY TYPE VALUE"},
      {"store Key", "store: needs KEY TYPE VALUE"},
      {"store Key bool", "store: a bool needs one value, got ''"},
      {"store Key bool yes", "store: a bool is true or false, not 'yes'"},
      {"store Key int 1 2", "store: a int needs one value, got '1 2'"},
      {"store Key int 2147483648", "'2147483648' is not a whole number from -2^31"},
      {"store Key int 1.5", "'1.5' is not a whole number"},
      {"store Key float nan", "store: 'nan' is not a number"},
      {"store Key double 1", "store: unknown type 'double'"},
  };
  for (const Case& c : cases) {
    auto parsed = parseScript(std::string("wait 1\n") + c.text);
    ASSERT_TRUE(parsed.error) << c.text;
    EXPECT_EQ(parsed.error->line, 2);
    EXPECT_NE(parsed.error->text.find(c.problem), std::string::npos)
        << c.text << " gave " << parsed.error->text;
    EXPECT_NE(parsed.error->text.find("line 2: "), std::string::npos);
  }
}

// These scripts all parse; the problem lies in how their lines follow each other. checkScript
// finds it by counting the frames each command takes and keeping track of which touches are down,
// without starting the game.
TEST(SessionScriptChecks, FramesAlreadyRunAndTouchesAreFoundBeforeTheRun) {
  struct Case {
    const char* script;
    int line;  // 0: no problem
    const char* problem;
  };
  // A wait of 1 second is 60 frames, so @60 after it is too late. Lines naming the same frame
  // share it, hence @5 twice is fine, but a plain back takes a frame of its own: after "@5 back"
  // and "back" 6 frames have run and @6 is refused. Even a wait of 0 ends the part where store
  // lines are allowed.
  const Case cases[] = {
      {"session seed 2\n@3 down 1 1 1\n@3 move 1 2 2\n@4 up 1 2 2\nat-frame 4\n", 0, ""},
      {"wait 1\nsession seed 2\n", 2, "session: must come before every other command"},
      {"session\nsession\n", 2, "must come before"},
      {"wait 1\n@60 back\n", 2, "frame 60 has already run (60 frames have run)"},
      {"@5 back\n@4 back\n", 2, "frame 4 has already run (5 frames have run)"},
      {"@5 back\nback\n@6 back\n", 3, "frame 6 has already run (6 frames have run)"},
      {"@5 back\n@5 back\n@7 back\n", 0, ""},
      {"wait 1\nat-frame 59\n", 2, "at-frame: frame 59 has already run (60 frames have run)"},
      {"@2 down 1 1 1 2 3 3\n@2 up 2 3 3\n@2 up 2 3 3\n", 3, "up: touch 2 is not down"},
      {"down 1 1 1\n@2 down 2 0 0 1 5 5\n", 2, "touch 1 is already down"},
      {"@2 cancel 1 1 1\n", 1, "cancel: touch 1 is not down"},
      {"autoplay\n@2 back\n", 0, ""},  // checked while running
      {"session\nstore A int 1\nstore B string x\nwait 1\n", 0, ""},
      {"store A int 1\nsession\n", 2, "session: must come before every other command"},
      {"session\nwait 0\nstore A int 1\n", 3, "store: must come before every command but"},
  };
  for (const Case& c : cases) {
    auto parsed = parseScript(c.script);
    ASSERT_FALSE(parsed.error) << c.script;
    auto problem = checkScript(parsed.commands, {});
    if (c.line == 0) {
      EXPECT_FALSE(problem) << c.script << " gave " << problem->text;
      // There is no problem to look into for these rows, and the checks below would read an empty
      // result.
      continue;
    }
    ASSERT_TRUE(problem) << c.script;
    EXPECT_EQ(problem->line, c.line) << c.script;
    EXPECT_NE(problem->text.find(c.problem), std::string::npos)
        << c.script << " gave " << problem->text;
  }
}

// The time of each "demo: touch ..." log line.
std::vector<std::pair<double, std::string>> touchLogs(const runnertest::RunResult& r) {
  std::vector<std::pair<double, std::string>> found;
  for (const json& e : r.of("log")) {
    std::string text = e.value("text", "");
    // rfind from position 0 can match only at the start, so this is a prefix test. Events without
    // a text give an empty string and are passed over.
    if (text.rfind("demo: touch", 0) == 0) found.emplace_back(e["t"].get<double>(), text);
  }
  return found;
}

TEST(SessionScriptRun, InputsOfOneFrameReachTheGameTogetherInThatFrame) {
  runnertest::RunResult r = runHeadless(
      "session size 800x600\n"
      "@3 down 1 100 200 2 300 400\n"
      "@3 move 1 110 210\n"
      "@5 up 1 120 220 2 300 400\n"
      "dump\n"
      "@7 down 3 1 2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // One down line with two fingers gives two log lines, one for each touch in the order written,
  // so six lines are expected from four input commands.
  const std::vector<std::pair<double, std::string>> expected = {
      {3 / 60.0, "demo: touch began 1 at 100.00,200.00"},
      {3 / 60.0, "demo: touch began 2 at 300.00,400.00"},
      {3 / 60.0, "demo: touch moved 1 at 110.00,210.00"},
      {5 / 60.0, "demo: touch ended 1 at 120.00,220.00"},
      {5 / 60.0, "demo: touch ended 2 at 300.00,400.00"},
      {7 / 60.0, "demo: touch began 3 at 1.00,2.00"}};
  auto got = touchLogs(r);
  // Must stop the test on a mismatch, as the loop below indexes expected by the size of got.
  ASSERT_EQ(got.size(), expected.size()) << r.out;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1e-6) << got[i].second;
    EXPECT_EQ(got[i].second, expected[i].second);
  }
  // The dump comes after frame 5 ran; the last frame runs after the last line.
  ASSERT_EQ(r.of("dump").size(), 1u);
  EXPECT_NEAR(r.of("dump")[0]["t"].get<double>(), 5 / 60.0, 1e-6);
  EXPECT_EQ(r.logs("demo: launched").at(0), "demo: launched on a 800x600 surface");
}

// The x of the first node in the first dump that shows the demo-seed image, searched depth first.
// It serves as a visible trace of the random seed. -1 stands for no dump or no such node, so the
// sprite's x has to be zero or more.
double seedSpriteX(const runnertest::RunResult& r) {
  // A std::function and not auto, because the lambda calls itself by name.
  std::function<double(const json&)> find = [&](const json& n) -> double {
    if (n.value("image", "") == "demo-seed") return n["x"].get<double>();
    // Each node visited needs a children entry, empty for a leaf: operator[] on a const json does
    // not add a missing key.
    for (const json& c : n["children"])
      if (double x = find(c); x >= 0) return x;
    return -1;
  };
  return r.of("dump").empty() ? -1 : find(r.of("dump")[0]["tree"]);
}

TEST(SessionScriptRun, TheSessionLineSetsWhatTheCommandLineLeavesOpen) {
  const std::string script = "session seed 99 size 640x480\nwait 0.1\ndump\n";
  runnertest::RunResult fromScript = runHeadless(script);
  runnertest::RunResult fromFlags = runHeadless("wait 0.1\ndump\n", "--seed 99 --size 640x480");
  runnertest::RunResult other = runHeadless("wait 0.1\ndump\n", "--seed 98");
  ASSERT_EQ(fromScript.status, 0) << fromScript.err;
  // The whole output is compared, so setting seed and size by script or by flag must make no
  // difference anywhere in it.
  EXPECT_EQ(fromScript.out, fromFlags.out);
  // Shows that the seed moves the sprite at all; without this the equality further down would
  // prove nothing.
  EXPECT_NE(seedSpriteX(fromScript), seedSpriteX(other));

  // A flag given wins, and standard error says so.
  runnertest::RunResult overridden = runHeadless(script, "--seed 98 --size 640x480");
  ASSERT_EQ(overridden.status, 0);
  // The run called other was started without --size, so this needs the sprite's x to be the same
  // at 640x480 and at the default size.
  EXPECT_EQ(seedSpriteX(overridden), seedSpriteX(other));
  EXPECT_NE(overridden.err.find("--seed 98 is used, not the script's seed 99"), std::string::npos)
      << overridden.err;
  // The size flag agrees with the script, so no notice is due: only a flag that differs is
  // reported.
  EXPECT_EQ(overridden.err.find("--size"), std::string::npos) << overridden.err;

  // The language reaches the game: the host is told another language id.
  runnertest::RunResult fr = runHeadless("session lang fr\nwait 0.1\n", "--no-analytics", true);
  runnertest::RunResult en = runHeadless("wait 0.1\n", "--no-analytics --lang en", true);
  ASSERT_EQ(fr.status, 0) << fr.err;
  ASSERT_FALSE(fr.of("host").empty());
  EXPECT_NE(fr.of("host")[0].dump(), en.of("host")[0].dump());
}

TEST(SessionScriptRun, AFrameAlreadyRunStopsTheScriptBeforeAnythingRuns) {
  // Half a second is 30 frames, so frame 2 is long past when the second line is reached.
  runnertest::RunResult r = runHeadless("wait 0.5\n@2 back\n", "");  // found before the run
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.of("error").size(), 1u);
  EXPECT_EQ(r.of("error")[0]["line"], 2);
  EXPECT_TRUE(r.of("scene").empty());  // nothing ran

  // After a play-through the time is known only while running: the run stops at the line.
  runnertest::RunResult late =
      runHeadless("goto Phase1_Wakeup\nautoplay\n@2 back\n", "--no-analytics", true);
  EXPECT_EQ(late.status, 2);
  ASSERT_EQ(late.of("error").size(), 1u);
  EXPECT_EQ(late.of("error")[0]["line"], 3);
  EXPECT_NE(late.of("error")[0]["text"].get<std::string>().find("frame 2 has already run"),
            std::string::npos);
  // Scenes were logged, which tells this late stop from the first case, where the same status 2
  // comes with none.
  EXPECT_FALSE(late.of("scene").empty());
}

}  // namespace
