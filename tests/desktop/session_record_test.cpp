/*
 * Checks that a session written by SessionRecorder is read back by the headless script parser as
 * the same input. The recorder hands finished lines to a callback: begin() writes the header,
 * input() and glLost() add frame lines, and end() closes the script. One test sends many touches
 * through the shared Director at pairs of desktop and replay sizes, where float rounding could
 * shift a point. The others check how single numbers are written and compare a complete script
 * line by line before parsing it.
 */
#include "platform/desktop/session_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "platform/headless/program.h"
#include "platform/headless/script.h"

namespace {

using desktop::SessionRecorder;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

// The surface sizes a session may start with or be resized to.
const engine::Size kSizes[] = {{1024, 768}, {800, 600}, {1366, 768}, {1920, 1080}, {333, 251}};

// Points a mouse or a touchscreen gives: whole pixels, fractions, the edges.
std::vector<Vec2> viewPoints(engine::Size surface) {
  std::vector<Vec2> points = {
      {0, 0}, {surface.width, surface.height}, {1, surface.height - 1}, {512, 384}, {0.5f, 0.25f}};
  // The fixed seed gives the same points on each run, so a failure can be repeated. With the five
  // hand-picked points this makes 505 for each pair of sizes.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, surface.width), y(0, surface.height);
  for (int i = 0; i < 400; ++i) points.push_back({x(random), y(random)});
  for (int i = 0; i < 100; ++i) points.push_back({std::floor(x(random)), std::floor(y(random))});
  return points;
}

// Whether any design point near `seen` (a few thousand float steps either way, fine and at the
// scale of the design space) reads back as `seen` through the director at its present size.
bool reachable(float seen, bool yAxis) {
  const engine::Director& d = engine::Director::instance();
  // Makes the same round trip as the replay, from a design point to the view and back. The other
  // axis is held at 0 because each axis is judged on its own.
  auto trip = [&](float g) {
    Vec2 p = yAxis ? Vec2{0, g} : Vec2{g, 0};
    Vec2 r = d.convertToGL(d.convertToUI(p));
    return yAxis ? r.y : r.x;
  };
  const float big = std::max(std::fabs(seen), 1024.0f);
  // One float step at 1024 or above, about 0.000122 at 1024 itself. Close to zero the neighbouring
  // floats are so dense that 2000 fine steps cover almost nothing, while 2000 of these cover about
  // 0.24 either way.
  const float coarse = std::nextafter(big, INFINITY) - big;
  float up = seen, down = seen;
  for (int i = 0; i <= 2000; ++i) {
    if (trip(up) == seen || trip(down) == seen) return true;
    if (trip(seen + float(i) * coarse) == seen || trip(seen - float(i) * coarse) == seen)
      return true;
    up = std::nextafter(up, INFINITY);
    down = std::nextafter(down, -INFINITY);
  }
  return false;
}

// A float step at the scale of the design space (the y axis is taken from its height).
float designStep(float v) {
  // The floor keeps the allowance from shrinking near zero: for 0.1 it is still the step at 768,
  // about 0.000061.
  float m = std::max(std::fabs(v), 768.0f);
  return std::nextafter(m, INFINITY) - m;
}

// A whole touch from the desktop to what the game reads in the replay: the desktop game reads
// the point through the director at `desktop` size; the line written for it is parsed by the
// runner's parser and mapped through the director at the recorded `replay` size.
TEST(SessionRecordTest, EveryTouchReadsTheSameInTheReplayWhereAnyPointCan) {
  engine::Director& director = engine::Director::instance();
  director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
  for (engine::Size desktop : kSizes) {
    for (engine::Size replay : kSizes) {
      for (Vec2 view : viewPoints(desktop)) {
        // This has to be set again for each point, since the previous turn left the shared
        // director at the replay size and the conversions use its present one.
        director.setFrameSize(desktop.width, desktop.height);
        const Vec2 seen = director.convertToGL(view);
        std::vector<std::string> lines;
        SessionRecorder recorder([&](std::string_view l) { lines.emplace_back(l); });
        // The header carries the replay size, and the recorder has to choose numbers that read
        // back as `seen` at that size, not at the desktop's.
        recorder.begin(1, "en", int(replay.width), int(replay.height), {});
        InputEvent down;
        down.points.push_back({1, view});
        recorder.input(1, down, {seen});
        // The last line is the touch itself; the header that begin() wrote before it is not parsed
        // here.
        headless::ParsedScript script = headless::parseScript(lines.back());
        ASSERT_FALSE(script.error) << script.error->text;
        const headless::ScriptPoint& p = script.commands.at(0).points.at(0);
        director.setFrameSize(replay.width, replay.height);
        const Vec2 read = director.convertToGL(director.convertToUI({float(p.x), float(p.y)}));
        const std::string where =
            lines.back() + " from view " + std::to_string(view.x) + "," + std::to_string(view.y);
        // At the design size on both sides no rounding excuse is accepted: the point must come
        // back bit for bit.
        if (desktop == engine::Size{1024, 768} && replay == desktop) {
          ASSERT_EQ(read.x, seen.x) << where;
          ASSERT_EQ(read.y, seen.y) << where;
        }
        // A difference is allowed just where the search finds no design point that reads back as
        // `seen`, and then by one step at most. A recorder that misses a reachable value fails
        // even if it is very close.
        if (read.x != seen.x) {
          ASSERT_FALSE(reachable(seen.x, false)) << where;
          ASSERT_LE(std::fabs(read.x - seen.x), designStep(seen.x)) << where;
        }
        if (read.y != seen.y) {
          ASSERT_FALSE(reachable(seen.y, true)) << where;
          ASSERT_LE(std::fabs(read.y - seen.y), designStep(seen.y)) << where;
        }
      }
    }
  }
  // The director is a single shared object, so the frame size is put back for tests that run after
  // this one.
  director.setFrameSize(1024, 768);
}

TEST(SessionRecordTest, NumbersAreShortAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;  // null: only the read-back is checked
  };
  // Negative zero must be written without its sign; the read-back check still passes because 0 and
  // -0 compare equal.
  const Case cases[] = {{512, "512"},
                        {0.5f, "0.5"},
                        {-3, "-3"},
                        {0, "0"},
                        {-0.0f, "0"},
                        {0.1f, "0.1"},
                        {767.99994f, nullptr},
                        {1e-7f, nullptr},
                        {123456.79f, nullptr}};
  for (const Case& c : cases) {
    std::string text = desktop::scriptNumber(c.value);
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
    headless::ParsedScript script = headless::parseScript("tap " + text + " 0");
    ASSERT_FALSE(script.error) << text;
    // The parsed number is narrowed to float before the comparison. The text therefore needs just
    // enough digits to pick out one float, and "0.1" is enough for 0.1f.
    EXPECT_EQ(float(script.commands.at(0).points.at(0).x), c.value) << text;
  }
}

InputEvent touch(TouchPhase phase, std::vector<InputEvent::Point> points) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  e.points = std::move(points);
  return e;
}

InputEvent kind(InputEvent::Kind k) {
  InputEvent e;
  e.kind = k;
  return e;
}

TEST(SessionRecordTest, WritesAScriptTheRunnerAccepts) {
  std::vector<std::string> lines;
  SessionRecorder recorder([&](std::string_view line) { lines.emplace_back(line); });
  recorder.input(1, kind(InputEvent::Kind::BackKey), {});  // before begin(): nothing
  // The last three store entries cannot survive as one line: a value with a leading blank, a value
  // with a line break and a key with a blank. Inner double blanks and an empty value can be
  // written.
  recorder.begin(42, "fr", 800, 600, {"a comment"},
                 {{"IsLocalAppLanguage", true},
                  {"MyMultiLanguageID", int32_t(3)},
                  {"Scale_Ratio", 0.1f},
                  {"Name", std::string("two  words")},
                  {"Empty", std::string()},
                  {"Padded", std::string(" x")},
                  {"Lines", std::string("a\nb")},
                  {"a key", false}});
  // The events' own points are all 0,0, while the lines must show the coordinates passed as the
  // third argument. They are matched by position: id 1 gets 100,200 and id 2 gets 924,568.
  recorder.input(3, touch(TouchPhase::Began, {{1, {0, 0}}, {2, {0, 0}}}), {{100, 200}, {924, 568}});
  recorder.input(3, touch(TouchPhase::Moved, {{1, {0, 0}}, {2, {0, 0}}}),
                 {{100.5f, 201}, {923.5f, 567}});
  recorder.glLost(4);
  recorder.input(4, touch(TouchPhase::Ended, {{2, {0, 0}}}), {{923.5f, 567}});
  recorder.input(9, kind(InputEvent::Kind::EnterBackground), {});
  recorder.input(9, touch(TouchPhase::Cancelled, {{1, {0, 0}}}), {{100.5f, 201}});
  recorder.input(12, kind(InputEvent::Kind::EnterForeground), {});
  recorder.input(12, kind(InputEvent::Kind::BackKey), {});
  recorder.end(30);
  recorder.end(31);  // once only
  // The order matters as well: comments, the session line, the store, then the frame lines in the
  // order of the calls. Each store value that cannot be written leaves a comment in its place,
  // without quoting the value.
  const std::vector<std::string> expected = {"# a comment",
                                             "session seed 42 lang fr size 800x600",
                                             "store IsLocalAppLanguage bool true",
                                             "store MyMultiLanguageID int 3",
                                             "store Scale_Ratio float 0.1",
                                             "store Name string two  words",
                                             "store Empty string ",
                                             "# the store's value of Padded cannot be written as "
                                             "a line; the replay starts without it",
                                             "# the store's value of Lines cannot be written as a "
                                             "line; the replay starts without it",
                                             "# the store's value of a key with blanks cannot be "
                                             "written as a line; the replay starts without it",
                                             "@3 down 1 100 200 2 924 568",
                                             "@3 move 1 100.5 201 2 923.5 567",
                                             "@4 gl-lost",
                                             "@4 up 2 923.5 567",
                                             "@9 background",
                                             "@9 cancel 1 100.5 201",
                                             "@12 foreground",
                                             "@12 back",
                                             "at-frame 30"};
  EXPECT_EQ(lines, expected);

  std::string text;
  // The recorder hands over lines without an ending, so the newline is added here.
  for (const std::string& l : lines) text += l + "\n";
  headless::ParsedScript script = headless::parseScript(text);
  ASSERT_FALSE(script.error) << script.error->text;
  // Parsing is not enough for a script to be accepted; checkScript must find nothing to object to
  // either.
  EXPECT_FALSE(headless::checkScript(script.commands, {}));
  const headless::SessionSettings* session = headless::sessionOf(script.commands);
  // Stops the test on a null pointer, which the next lines would otherwise follow.
  ASSERT_TRUE(session);
  EXPECT_EQ(session->seed, 42u);
  EXPECT_EQ(session->language, "fr");
  EXPECT_EQ(session->width, 800);
  EXPECT_EQ(session->height, 600);
  headless::ProgramOptions options;
  auto store = headless::storeAtStartOf(script.commands);
  // The entries that became comments are absent, and the others keep their order and their types:
  // 3 is still an int32_t and 0.1 still a float.
  const std::vector<std::pair<std::string, engine::StoreValue>> expectedStore = {
      {"IsLocalAppLanguage", true},
      {"MyMultiLanguageID", int32_t(3)},
      {"Scale_Ratio", 0.1f},
      {"Name", std::string("two  words")},
      {"Empty", std::string()}};
  EXPECT_EQ(store, expectedStore);
}

}  // namespace
