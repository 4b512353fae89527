// The headless runner's program from the outside: the command line, the event stream and the
// script, on the runner tests' own application (tests/runner/fixture), and the game and the
// examples that build/pellowmarn-headless hosts.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "headless_binary.h"

namespace {

using nlohmann::json;
using runnertest::runHeadless;

// The first event named `ev` at or after time t, or null.
json firstAt(const runnertest::RunResult& r, const std::string& ev, double t = 0) {
  // The 1e-9 margin lets an event count as "at t" although its time went through decimal text and
  // a division by 60. Events are tried in stream order, and the match is handed back as a copy.
  for (const json& e : r.of(ev))
    if (e["t"].get<double>() >= t - 1e-9) return e;
  // Converts to a JSON null, so a caller has to test is_null() before it reads a key from the
  // result.
  return nullptr;
}

// A node of the dumped tree by its image name, or null.
json findImage(const json& node, const std::string& image) {
  // A node without an image reads as the empty string here, so nodes such as scenes and layers
  // pass through without matching.
  if (node.value("image", "") == image) return node;
  // Depth first, parents before children: of two nodes with the same image, the one met first in
  // child order wins. Each visited node must have a "children" key, leaves included, because
  // operator[] on a const object may not be given a missing key.
  for (const json& child : node["children"]) {
    json found = findImage(child, image);
    // A null from one subtree means "not in here", so the search goes on with the next sibling
    // instead of returning it.
    if (!found.is_null()) return found;
  }
  return nullptr;
}

struct Point {
  double x, y;
};

// "demo: touch began 1 at 100.00,200.00" -> phase, id, point.
bool parseTouchLog(const std::string& text, std::string* phase, int* id, Point* p) {
  // Room for the 15 characters that %15s may store, plus the terminating zero. The two sizes have
  // to change together.
  char word[16];
  // Stays 0 when sscanf stops before it reaches %n, so a partial match cannot leave an undefined
  // length behind.
  int consumed = 0;
  // %n stores how far the scan got but does not count as a conversion, hence 4 and not 5.
  // Comparing that length with the text's refuses a line with anything after the second
  // coordinate.
  if (std::sscanf(text.c_str(), "demo: touch %15s %d at %lf,%lf%n", word, id, &p->x, &p->y,
                  &consumed) != 4 ||
      size_t(consumed) != text.size())
    return false;
  *phase = word;
  // The phase is written on success alone, while id and p may already hold values when the match
  // fails. Callers use them only after a true result.
  return true;
}

// The longest run of digits after a decimal point in the text.
size_t longestFraction(const std::string& text) {
  size_t longest = 0;
  // Each point in the text starts a count of its own: "1.25,30.1234" gives 2, then 4, and the
  // result is 4. A point followed by a letter, as in a file name, counts 0.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.') continue;
    size_t n = 0;
    // The bound is tested before the character is read, so a point at the very end is fine. The
    // cast is needed because isdigit is undefined for negative char values.
    while (i + 1 + n < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1 + n])))
      ++n;
    longest = std::max(longest, n);
  }
  return longest;
}

// The first dump stands before `back`, so it shows the opening DemoScreen; tests that read dump 0
// rely on that order.
const char* kBusyScript = R"(# a bit of everything that takes time
wait 0.5
tap 100 200
drag 100 100 400 300 0.25
down 2 500 500
move 2 520 510
up 2 530 520
dump
back
wait 0.75
host ScaleMyView 90
host isAdColonyAdAvailable
background
wait 1
foreground
goto DemoScreen
wait 0.1
dump
autoplay
)";

TEST(HeadlessBinary, TheSameScriptAndSeedGiveTheSameEventsByteForByte) {
  auto a = runHeadless(kBusyScript, "--seed 3");
  auto b = runHeadless(kBusyScript, "--seed 3");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // Two nearly empty streams would also be equal, so the comparison counts for something only once
  // there is a fair number of events.
  EXPECT_GT(a.events.size(), 20u);
  EXPECT_EQ(a.out, b.out);
  // The seed is the only source of chance: another one moves the demo's seed sprite.
  auto c = runHeadless(kBusyScript, "--seed 4");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_NE(a.out, c.out);
  // A differing stream alone would not say what moved, so the sprite placed by the seed is looked
  // up in the first dump of both runs.
  json seedA = findImage(a.of("dump")[0]["tree"], "demo-seed");
  json seedC = findImage(c.of("dump")[0]["tree"], "demo-seed");
  ASSERT_FALSE(seedA.is_null());
  EXPECT_NE(seedA["x"], seedC["x"]);
}

TEST(HeadlessBinary, EveryLineOfTheStreamIsAnEventWithTimeAndNameFirst) {
  auto r = runHeadless(kBusyScript);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.lines.empty());
  // lines and events run in parallel: events[i] is the parsed form of lines[i], and is "discarded"
  // when the line was not valid JSON. That is asserted first, as the later checks assume an
  // object.
  for (size_t i = 0; i < r.lines.size(); ++i) {
    SCOPED_TRACE(r.lines[i]);
    ASSERT_FALSE(r.events[i].is_discarded());
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(r.lines[i].rfind("{\"t\":", 0), 0u);
    EXPECT_NE(r.lines[i].find(",\"ev\":\""), std::string::npos);
    // The prefix {"t": is 5 characters long, so the search from 5 finds the comma that ends the
    // time value. The "ev" key may start no later than that comma, which makes it the second key.
    EXPECT_LT(r.lines[i].find(",\"ev\":\""), r.lines[i].find(',', 5) + 1);
  }
  // The demo writes a line to standard output at launch: it ends up on standard error.
  EXPECT_EQ(r.out.find("a line on standard output"), std::string::npos);
  EXPECT_NE(r.err.find("demo: a line on standard output"), std::string::npos);
  // Time never runs backwards.
  for (size_t i = 1; i < r.events.size(); ++i)
    EXPECT_GE(r.events[i]["t"].get<double>(), r.events[i - 1]["t"].get<double>());
}

// An empty script still launches the application, so these events come from start-up alone, before
// any frame has advanced the clock.
TEST(HeadlessBinary, StartsTheApplicationAtTimeZero) {
  auto r = runHeadless("", "--size 800x600");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.events.size(), 4u);
  for (const json& e : r.events) EXPECT_EQ(e["t"], 0.0);
  EXPECT_EQ(r.logs("demo: launched"),
            std::vector<std::string>{"demo: launched on a 800x600 surface"});
  EXPECT_EQ(r.of("scene").at(0)["name"], "DemoScreen");
  EXPECT_EQ(r.of("music").at(0)["file"], "demo_music.mp3");
}

struct BadScript {
  const char* script;
  int line;
  const char* problem;
};

TEST(HeadlessBinary, ABadLineStopsTheRunBeforeAnythingRunsWithStatusTwo) {
  // Most cases put a valid command before the bad one, to show that the whole script is checked
  // first. `at` takes an absolute time: after `wait 2` the clock stands at 2 s, so `at 1.5` would
  // go back.
  const BadScript cases[] = {
      {"wait 1\nfly 2 3\n", 2, "unknown command 'fly'"},
      {"wait 1\n\n# comment\ntap 5\n", 4, "tap: needs 2 arguments"},
      {"wait one\n", 1, "'one' is not a number"},
      {"wait 1\nwait -2\n", 2, "the time -2 is negative"},
      {"wait 2\nat 1.5\n", 2, "at: 1.5 s is earlier than the time reached"},
      {"tap 1 2\ngoto NoSuchScreen\n", 2, "goto: no screen class 'NoSuchScreen'"},
      {"dump\nshot frame.png\n", 2, "shot: needs --render"},
      {"up 3 1 1\n", 1, "up: touch 3 is not down"},
      {"dump\ndrag 1 2 3 4\n", 2, "drag: needs 5 arguments, got 4"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = runHeadless(c.script);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.events.size(), 1u) << r.out;  // the error, and nothing ran
    const json& e = r.events[0];
    EXPECT_EQ(e["ev"], "error");
    EXPECT_EQ(e["line"], c.line);
    EXPECT_NE(e["text"].get<std::string>().find(c.problem), std::string::npos) << e["text"];
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST(HeadlessBinary, AProblemFoundWhileRunningStopsAtItsLine) {
  // DemoFieldScreen has no play-through; it is known only once the first autoplay has run.
  auto r = runHeadless("wait 0.5\nautoplay\nwait 1\nautoplay\ndump\n");
  EXPECT_EQ(r.status, 2);
  ASSERT_FALSE(r.events.empty());
  const json& last = r.events.back();
  EXPECT_EQ(last["ev"], "error");
  EXPECT_EQ(last["line"], 4);
  EXPECT_NE(last["text"].get<std::string>().find("no play-through for DemoFieldScreen"),
            std::string::npos);
  EXPECT_TRUE(r.of("dump").empty());
  ASSERT_EQ(r.of("scene").size(), 2u);
  EXPECT_EQ(r.of("scene")[1]["name"], "DemoFieldScreen");
}

TEST(HeadlessBinary, TapAndDragReachTheScreenAtTheirDesignPointsOnAWideSurface) {
  auto r = runHeadless("wait 0.5\ntap 100 200\ndrag 100 100 400 300 0.5\n", "--size 1920x1080");
  ASSERT_EQ(r.status, 0) << r.err;
  struct Touch {
    std::string phase;
    int id;
    Point p;
    double t;
  };
  // Other log lines are skipped by the parser. A fresh Touch for each line keeps values from a
  // failed match out of the list.
  std::vector<Touch> touches;
  for (const json& e : r.of("log")) {
    Touch t;
    if (parseTouchLog(e["text"], &t.phase, &t.id, &t.p)) {
      t.t = e["t"];
      touches.push_back(t);
    }
  }
  // The tap gives began and ended, the drag gives one began, 0.5 s x 60 = 30 moves and one ended:
  // 34 in all. This has to stop the test on failure, because the checks below index into the list.
  ASSERT_EQ(touches.size(), 2u + 1u + 30u + 1u);
  // The log prints coordinates with two decimals, so the margin is a little over one hundredth of
  // a unit.
  auto near = [](Point a, Point b) {
    return std::fabs(a.x - b.x) < 0.011 && std::fabs(a.y - b.y) < 0.011;
  };
  EXPECT_EQ(touches[0].phase, "began");
  EXPECT_TRUE(near(touches[0].p, {100, 200}));
  // The wait takes frames 1 to 30, so the tap goes down in frame 31 and up in frame 32. The drag
  // then starts in frame 33, its moves fill frames 34 to 63, and it ends in frame 64.
  EXPECT_NEAR(touches[0].t, 31 / 60.0, 1e-6);
  EXPECT_EQ(touches[1].phase, "ended");
  EXPECT_TRUE(near(touches[1].p, {100, 200}));
  EXPECT_NEAR(touches[1].t, 32 / 60.0, 1e-6);
  // The drag: down at the start, one move per frame along the line, up at the end.
  EXPECT_EQ(touches[2].phase, "began");
  EXPECT_TRUE(near(touches[2].p, {100, 100}));
  for (int k = 1; k <= 30; ++k) {
    SCOPED_TRACE(k);
    // Index 2 is the drag's began, so move k sits at 2 + k. Move 15, for example, is halfway at
    // (250, 200) in frame 48.
    const Touch& m = touches[2 + k];
    EXPECT_EQ(m.phase, "moved");
    EXPECT_EQ(m.id, 1);
    EXPECT_TRUE(near(m.p, {100 + 300.0 * k / 30, 100 + 200.0 * k / 30})) << m.p.x << "," << m.p.y;
    EXPECT_NEAR(m.t, (33 + k) / 60.0, 1e-6);
  }
  EXPECT_EQ(touches.back().phase, "ended");
  EXPECT_TRUE(near(touches.back().p, {400, 300}));
  EXPECT_NEAR(touches.back().t, 64 / 60.0, 1e-6);
}

TEST(HeadlessBinary, TheDumpShowsARotatedScaledAnchoredSpriteWithItsDesignBox) {
  auto r = runHeadless("dump\n", "--size 1920x1080");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.of("dump").size(), 1u);
  const json tree = r.of("dump")[0]["tree"];
  EXPECT_EQ(tree["type"], "Scene");
  // A plain engine node is described by its type; the "class" key appears on the layer below,
  // which is the demo's own subclass.
  EXPECT_FALSE(tree.contains("class"));
  ASSERT_EQ(tree["children"].size(), 1u);
  EXPECT_EQ(tree["children"][0]["type"], "Layer");
  EXPECT_EQ(tree["children"][0]["class"], "DemoScreen");

  json box = findImage(tree, "demo-box");
  ASSERT_FALSE(box.is_null());
  EXPECT_EQ(box["type"], "Sprite");
  EXPECT_FALSE(box.contains("class"));
  EXPECT_EQ(box["x"], 300.0);
  EXPECT_EQ(box["y"], 400.0);
  EXPECT_EQ(box["anchor"], json::array({0.25, 0.75}));
  EXPECT_EQ(box["size"], json::array({100.0, 50.0}));
  EXPECT_EQ(box["scaleX"], 2.0);
  EXPECT_EQ(box["scaleY"], 0.5);
  EXPECT_EQ(box["rotation"], 30.0);
  EXPECT_EQ(box["opacity"], 255);
  EXPECT_EQ(box["visible"], true);
  EXPECT_EQ(box["z"], 3);
  EXPECT_EQ(box["tag"], 7);
  EXPECT_EQ(box["actions"], 0);
  // The content corners about the anchor, scaled, turned 30 degrees clockwise, moved to the
  // position: the axis-aligned box around them.
  const double a = 30 * std::numbers::pi / 180, ax = 25, ay = 37.5;
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (auto [cx, cy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 50.0}, {100.0, 50.0}}) {
    // The order matters: scaling comes before the turn, since unequal scales applied afterwards
    // would skew the sprite. Corner (0, 0) becomes (-50, -18.75), and after the turn and the move
    // lands at about (247.32, 408.76).
    double x = (cx - ax) * 2.0, y = (cy - ay) * 0.5;
    double wx = 300 + x * std::cos(a) + y * std::sin(a);
    double wy = 400 - x * std::sin(a) + y * std::cos(a);
    minX = std::min(minX, wx), maxX = std::max(maxX, wx);
    minY = std::min(minY, wy), maxY = std::max(maxY, wy);
  }
  ASSERT_EQ(box["box"].size(), 4u);
  // The dumped box is x, y, width, height, here about 247.32, 308.76, 185.71 and 121.65. The
  // margin of 2e-4 leaves room for values rounded to four decimals.
  EXPECT_NEAR(box["box"][0].get<double>(), minX, 2e-4);
  EXPECT_NEAR(box["box"][1].get<double>(), minY, 2e-4);
  EXPECT_NEAR(box["box"][2].get<double>(), maxX - minX, 2e-4);
  EXPECT_NEAR(box["box"][3].get<double>(), maxY - minY, 2e-4);

  json sun = findImage(tree, "demo-sun");
  ASSERT_FALSE(sun.is_null());
  // The sun is turning, so one action is running on it, against none on the still box above.
  EXPECT_EQ(sun["actions"], 1);
  // Every float has at most 4 decimals.
  EXPECT_LE(longestFraction(r.lines.back()), 4u);
}

TEST(HeadlessBinary, TheBackKeyFadesToTheNextScreen) {
  // The first key press falls in frame 61 and its 0.5 s fade takes 30 frames, ending in frame 91.
  // The 0.6 s wait is 36 frames, so that fade is over before the second press; 1.2 s likewise
  // covers the 1 s fade back.
  auto r = runHeadless("wait 1\nback\nwait 0.6\nback\nwait 1.2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto transitions = r.of("transition");
  ASSERT_EQ(transitions.size(), 2u);
  EXPECT_EQ(transitions[0]["kind"], "fade");
  EXPECT_EQ(transitions[0]["duration"], 0.5);
  EXPECT_EQ(transitions[0]["to"], "DemoFieldScreen");
  EXPECT_NEAR(transitions[0]["t"].get<double>(), 61 / 60.0, 1e-6);
  EXPECT_EQ(transitions[1]["duration"], 1.0);
  EXPECT_EQ(transitions[1]["to"], "DemoScreen");
  auto scenes = r.of("scene");
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[1]["name"], "DemoFieldScreen");
  EXPECT_NEAR(scenes[1]["t"].get<double>(), 91 / 60.0, 1e-6);  // after the 0.5 s fade
  EXPECT_EQ(scenes[2]["name"], "DemoScreen");
  EXPECT_EQ(r.logs("demo: back key").size(), 2u);
}

TEST(HeadlessBinary, BackgroundAndForegroundCallTheApplicationHandlers) {
  auto r = runHeadless("wait 1\ndump\nbackground\nwait 2\ndump\nforeground\nwait 0.5\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Starting at 1.0 s skips the launch messages, which are logged at time 0.
  json bg = firstAt(r, "log", 1.0);
  ASSERT_FALSE(bg.is_null());
  EXPECT_EQ(bg["text"], "demo: background");
  EXPECT_NEAR(bg["t"].get<double>(), 61 / 60.0, 1e-6);
  std::vector<std::string> sounds;
  // Goes through all events instead of calling of() for each name, because the order between music
  // and sound events is part of what is checked.
  for (const json& e : r.events)
    if (e["ev"] == "music" || e["ev"] == "sound")
      sounds.push_back(e["ev"].get<std::string>() + " " + e["op"].get<std::string>());
  EXPECT_EQ(sounds, (std::vector<std::string>{"music play", "music pause", "sound pauseAll",
                                              "music resume", "sound resumeAll"}));
  EXPECT_EQ(r.logs("demo: foreground").size(), 1u);
  // In the background the animation stops: the turning sun stands still, and moves again after.
  auto dumps = r.of("dump");
  ASSERT_EQ(dumps.size(), 3u);
  auto sunAngle = [&](int i) {
    return findImage(dumps[i]["tree"], "demo-sun")["rotation"].get<double>();
  };
  // The two dumps lie on either side of `wait 2`: script time goes on in the background while the
  // scene does not. The third dump, half a second after the return, must differ.
  EXPECT_EQ(sunAngle(0), sunAngle(1));
  EXPECT_NE(sunAngle(1), sunAngle(2));
}

TEST(HeadlessBinary, GotoAndAutoplayChangeTheScreen) {
  auto r = runHeadless("goto DemoFieldScreen\nwait 0.5\ngoto DemoScreen\nautoplay\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto scenes = r.of("scene");
  ASSERT_EQ(scenes.size(), 4u);
  EXPECT_EQ(scenes[1]["name"], "DemoFieldScreen");
  // With no wait before it, the goto takes effect in frame 1, and the new scene is reported there
  // without the delay of a fade.
  EXPECT_NEAR(scenes[1]["t"].get<double>(), 1 / 60.0, 1e-6);
  EXPECT_EQ(scenes[2]["name"], "DemoScreen");
  EXPECT_EQ(scenes[3]["name"], "DemoFieldScreen");  // the play-through tapped "play"
  EXPECT_EQ(r.logs("demo: play").size(), 1u);
}

TEST(HeadlessBinary, HostCallbacksReachTheApplication) {
  auto r = runHeadless(
      "host ScaleMyView 87\nhost isAdColonyAdAvailable\nhost AdColonyVideoShown\n"
      "host message {\"calling_method_name\":\"ChangeLabelSelector\"}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.logs("demo: ScaleMyView"), std::vector<std::string>{"demo: ScaleMyView 87"});
  auto boxes = r.of("messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "AdColony ad Available");
  EXPECT_EQ(boxes[1]["text"], "AdColony Video Compelte");
  std::vector<json> adWrites;
  for (const json& e : r.of("store"))
    if (e["key"] == "isAdColonyAdAvailable") adWrites.push_back(e["value"]);
  // The values appear in the order of the host lines: the flag is set when an ad becomes available
  // and cleared once the video was shown.
  EXPECT_EQ(adWrites, (std::vector<json>{true, false}));
  // No screen of the demo listens on the bridge: the bridge says so.
  EXPECT_EQ(r.logs("MessageBridge: no selector \"ChangeLabelSelector\"").size(), 1u);
}

TEST(HeadlessBinary, TheStoreDirectoryKeepsSettingsBetweenRuns) {
  pmtest::TempDir dir;
  const std::string args = "--store '" + dir.path() + "'";
  auto first = runHeadless("", args);
  auto second = runHeadless("", args);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  // The demo's first store event carries a number that grows by one per launch on the same
  // directory, so the two runs must stay in this order.
  EXPECT_EQ(first.of("store").at(0)["value"], 1);
  EXPECT_EQ(second.of("store").at(0)["value"], 2);
  // Without --store every run starts afresh.
  EXPECT_EQ(runHeadless("").of("store").at(0)["value"], 1);
}

TEST(HeadlessBinary, EventsCanGoToAFile) {
  pmtest::TempDir dir;
  auto r = runHeadless("wait 0.1\ndump\n", "--events '" + dir.file("events.jsonl") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each event line opens with a brace, so finding none means that no event went to standard
  // output.
  EXPECT_EQ(r.out.find('{'), std::string::npos);  // nothing on standard output
  std::string text = runnertest::readFile(dir.file("events.jsonl"));
  EXPECT_NE(text.find("\"ev\":\"dump\""), std::string::npos);
  EXPECT_EQ(text.rfind("{\"t\":0.0,\"ev\":\"log\"", 0), 0u);
}

TEST(HeadlessBinary, RendersShotsAndSurvivesALostContext) {
  pmtest::TempDir dir;
  // The space in the first name is deliberate: the script passes it unquoted, so `shot` has to
  // take the rest of the line as the file name.
  const std::string a = dir.file("first shot.png"), b = dir.file("second.png");
  auto r =
      runHeadless("wait 0.2\nshot " + a + "\ngl-lost\nshot " + b + "\n", "--render --size 320x240");
  ASSERT_EQ(r.status, 0) << r.err;
  auto shots = r.of("shot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]["file"], a);
  EXPECT_EQ(shots[1]["file"], b);
  for (const std::string& file : {a, b}) {
    std::string png = runnertest::readFile(file);
    ASSERT_GT(png.size(), 8u) << file;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  // No wait stands between the two shots, so the animation has not moved and any difference would
  // come from the GL state after the loss.
  EXPECT_EQ(runnertest::readFile(a), runnertest::readFile(b));  // the same frame, rebuilt GL state
  EXPECT_EQ(r.logs("headless: renderer init 320x240").size(), 1u);
  // Without --render, gl-lost has nothing to rebuild and says so.
  auto plain = runHeadless("gl-lost\n");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.logs("headless: gl-lost: there is no GL context").size(), 1u);
}

TEST(HeadlessBinary, WithoutEtc1TheGameDrawsItsPicturesFromThePngsAndPlaysTheSame) {
  // The splash picture is opaque and large, so the pack carries an ETC1 companion for it, which
  // llvmpipe takes: the two shots differ by the compression, the events by nothing but the file.
  pmtest::TempDir dir;
  std::string events[2], pngs[2];
  // Run 0 draws with the compressed textures, run 1 with --no-etc1; the scripts differ in the
  // shot's file name alone.
  for (int i = 0; i < 2; ++i) {
    const std::string file = dir.file(i ? "png.png" : "etc1.png");
    auto r = runHeadless("wait 0.5\nshot " + file + "\nwait 0.5\n",
                         i ? "--render --no-etc1" : "--render", /*game=*/true);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.of("shot").size(), 1u);
    // The file names differ between the runs, so the output is cut where the name first appears
    // and what precedes it is compared.
    events[i] = r.out.substr(0, r.out.find(file));
    pngs[i] = runnertest::readFile(file);
    ASSERT_GT(pngs[i].size(), 8u);
  }
  EXPECT_EQ(events[0], events[1]);
  // Identical shots would mean that the option had not changed which textures were drawn.
  EXPECT_NE(pngs[0], pngs[1]);
  auto bad = runHeadless("", "--no-etc1=yes");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--no-etc1: takes no value"), std::string::npos) << bad.err;
}

struct BadOption {
  const char* args;
  const char* problem;
};

TEST(HeadlessBinary, TheCommandLineIsCheckedWithStatusTwo) {
  // In "--seed -1" the -1 is taken as the seed's value in spite of its dash, then refused as a
  // number. "0x768" reads as a width of 0 and is refused, not taken for a hexadecimal number.
  const BadOption cases[] = {
      {"--speed 2", "unknown option --speed"},
      {"--seed", "--seed: needs a value"},
      {"--seed -1", "--seed: '-1' is not a whole number"},
      {"--size 1024", "--size: '1024' is not WxH"},
      {"--size 0x768", "is not WxH"},
      {"--render=yes", "--render: takes no value"},
      {"extra", "unexpected argument 'extra'"},
  };
  for (const BadOption& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = runHeadless("", c.args);
    EXPECT_EQ(r.status, 2);
    // A bad option is reported on standard error alone, whereas a bad script line also produces an
    // error event on the stream.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST(HeadlessBinary, HelpDescribesEveryOptionAndCommand) {
  auto r = runHeadless("", "--help");
  ASSERT_EQ(r.status, 0);
  // A new option or command is covered here only after its word has been added to the list.
  for (const char* word : {"--script",
                           "--events",
                           "--seed",
                           "--lang",
                           "--store",
                           "--assets",
                           "--size",
                           "--render",
                           "--no-etc1",
                           "--analytics-host",
                           "--no-analytics",
                           "wait S",
                           "at T",
                           "tap X Y",
                           "down ID X Y",
                           "up ID X Y",
                           "cancel ID X Y",
                           "move ID X Y",
                           "drag X1 Y1 X2 Y2 S",
                           "back",
                           "background",
                           "foreground",
                           "gl-lost",
                           "host ScaleMyView TEXT",
                           "host isAdColonyAdAvailable",
                           "host AdColonyVideoShown",
                           "host message JSON",
                           "goto CLASS",
                           "autoplay",
                           "dump",
                           "shot FILE",
                           "Exit status"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(HeadlessBinary, HostsTheGame) {
  // The third argument selects the program that hosts the game in place of the tests' own demo
  // application; the missing "demo:" lines at the end confirm the choice.
  auto r = runHeadless("wait 0.1\n", "", /*game=*/true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.of("scene").empty());
  EXPECT_EQ(r.of("scene")[0]["name"], "SplashScreen");
  EXPECT_EQ(r.of("scene")[0]["t"], 0.0);
  // The game's calls to the host shell are host events; start-up tells it the language.
  json language = firstAt(r, "host");
  ASSERT_FALSE(language.is_null());
  EXPECT_EQ(language["call"], "call_multilang");
  EXPECT_TRUE(language.contains("arg"));
  EXPECT_TRUE(r.logs("demo:").empty());
}

TEST(HeadlessBinary, RunsEveryExampleByNameAndRefusesAnUnknownOne) {
  for (const char* name : {"hello_scenes", "sunny_day", "busy_scene"}) {
    SCOPED_TRACE(name);
    auto r = runHeadless("wait 0.5\ndump\n", std::string("--example ") + name, /*game=*/true);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.of("dump").size(), 1u);
    EXPECT_FALSE(r.of("dump")[0]["tree"]["children"].empty());
    EXPECT_TRUE(r.of("host").empty()) << "an example is not the game";
  }
  auto bad = runHeadless("wait 0.1\n", "--example nothing", /*game=*/true);
  EXPECT_EQ(bad.status, 2);
  // The message lists the examples by name and in order, so adding one changes this text as well
  // as the loop above.
  EXPECT_NE(bad.err.find("no example 'nothing' (there are hello_scenes, sunny_day, busy_scene)"),
            std::string::npos)
      << bad.err;
}

TEST(HeadlessBinary, TheOtherOptionsAreAccepted) {
  // "--seed=9" covers the form with an equals sign next to the spaced one. The missing asset
  // directory must not keep the demo from starting, as the exit status has to be 0.
  auto r = runHeadless("wait 0.1\n",
                       "--lang fr --seed=9 --analytics-host 127.0.0.1:9 --no-analytics "
                       "--assets /nonexistent");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
