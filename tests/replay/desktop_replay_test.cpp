// A desktop session recorded with --record plays again in the headless runner with the same
// events. The player runs on SDL's offscreen video driver (EGL, no display needed) and silent
// audio; its input comes from an --inject file of SDL events at known frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/headless_binary.h"
#include "shared/temp_dir.h"

namespace {

using nlohmann::json;

std::vector<json> readEvents(const std::string& path) {
  std::vector<json> events;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    events.push_back(json::parse(line, nullptr, false));
  return events;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int exitStatus(int raw) {
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The events both platforms produce: everything but the log lines of the platforms themselves
// (window, GL context, start-up figures; the runner's own notes).
std::vector<std::string> gameEvents(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const json& e : events) {
    std::string text = e.value("text", "");
    if (e.value("ev", "") == "log" &&
        (text.rfind("desktop: ", 0) == 0 || text.rfind("headless: ", 0) == 0))
      continue;
    out.push_back(e.dump());
  }
  return out;
}

class DesktopReplayTest : public ::testing::Test {
 protected:
  // Runs the desktop player with the inject file; false when it did not run to its end.
  bool recordSession(const std::string& inject, const std::string& extra = "") {
    const std::string player = std::string(PM_BUILD_DIR) + "/pellowmarn";
    if (!std::filesystem::exists(player)) {
      ADD_FAILURE() << player << " is missing: build the pellowmarn target";
      return false;
    }
    // Under the sanitizers the player is checked for every fault but leaks: SDL's offscreen
    // driver unloads the EGL and GL libraries it opened, and their few allocations still held at
    // exit are reported from unknown modules, with no way to tell them from ours.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS='" +
        std::string(asan ? asan : "") + ":detect_leaks=0' '" + player +
        "' --seed 5 --no-analytics --store '" + dir_.file("store") + "' --assets '" + PM_BUILD_DIR +
        "/assets' --inject '" + inject + "' --record '" + record() + "' --events '" +
        dir_.file("desktop.jsonl") + "' " + extra + " 2> '" + dir_.file("desktop.err") + "'";
    int status = exitStatus(std::system(command.c_str()));
    EXPECT_EQ(status, 0) << runnertest::readFile(dir_.file("desktop.err"));
    return status == 0;
  }

  std::string record() const { return dir_.file("session.script"); }

  pmtest::TempDir dir_;
};

TEST_F(DesktopReplayTest, ARecordedSessionReplaysWithTheSameEvents) {
  ASSERT_TRUE(
      recordSession(std::string(PM_SOURCE_DIR) + "/tests/replay/sessions/start_map_level1.inject"));
  const std::vector<json> desktop = readEvents(dir_.file("desktop.jsonl"));

  // The replay, with nothing but the script.
  runnertest::RunResult replay =
      runnertest::runHeadless(runnertest::readFile(record()), "--no-analytics", true);
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(gameEvents(desktop), gameEvents(replay.events));

  // The session went through the menus into a level and back, so there was much to compare.
  std::vector<std::string> scenes;
  for (const json& e : replay.of("scene")) scenes.push_back(e["name"]);
  const std::vector<std::string> expectedScenes = {"SplashScreen", "StartScreen", "LevelScreen",
                                                   "Phase1_Wakeup", "LevelScreen"};
  EXPECT_EQ(scenes, expectedScenes);
  EXPECT_FALSE(replay.of("sound").empty());
  EXPECT_FALSE(replay.of("host").empty());

  // Input reaches the game in the frame it was pushed for: the language button's touch at
  // frame 540 is logged at 9.0 s.
  bool found = false;
  for (const json& e : replay.of("log"))
    if (e["text"] == "POSX*100,POSY*620" && std::fabs(e["t"].get<double>() - 9.0) < 1e-6)
      found = true;
  EXPECT_TRUE(found);

  // The record: the session line, two fingers in one event, a point between pixels, two moves in
  // one frame, a finger down and up in one frame, the cancel before the background, the context
  // loss and the last frame.
  const std::vector<std::string> lines = readLines(record());
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("session seed 5 lang en size 1024x768"));
  EXPECT_TRUE(has("@1151 down 1 300 468 2 724 300"));
  EXPECT_TRUE(has("@1165 down 1 321.6384 559.2576"));
  EXPECT_TRUE(has("@1153 move 1 320 467 2 704 301"));
  EXPECT_TRUE(has("@1153 move 1 330 466 2 694 302"));
  EXPECT_TRUE(has("@1170 down 1 512 384"));
  EXPECT_TRUE(has("@1170 up 1 512 384"));
  EXPECT_TRUE(has("@1180 cancel 1 614.4 307.19998"));
  EXPECT_TRUE(has("@1180 background"));
  EXPECT_TRUE(has("@1210 gl-lost"));
  EXPECT_TRUE(has("@1240 back"));
  EXPECT_EQ(lines.back(), "at-frame 1299");
}

TEST_F(DesktopReplayTest, TheStoreTheSessionStartedFromIsPartOfTheRecord) {
  // A store in which a language was picked, as the pop-up leaves it.
  runnertest::RunResult setup = runnertest::runHeadless(
      "store IsLocalAppLanguage bool true\nstore MyMultiLanguageID int 3\nwait 0.1\n",
      "--no-analytics --store '" + dir_.file("store") + "'", true);
  ASSERT_EQ(setup.status, 0) << setup.err;
  std::ofstream(dir_.file("short.inject")) << "130 mouse-down 500 300\n131 mouse-up 500 300\n"
                                              "200 quit\n";
  ASSERT_TRUE(recordSession(dir_.file("short.inject")));
  const std::vector<std::string> lines = readLines(record());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "store MyMultiLanguageID int 3"), lines.end());

  runnertest::RunResult replay =
      runnertest::runHeadless(runnertest::readFile(record()), "--no-analytics", true);
  ASSERT_EQ(replay.status, 0) << replay.err;
  const std::vector<json> desktop = readEvents(dir_.file("desktop.jsonl"));
  EXPECT_EQ(gameEvents(desktop), gameEvents(replay.events));
  // The game started in the picked language, not in the device's.
  ASSERT_FALSE(replay.of("host").empty());
  EXPECT_EQ(replay.of("host")[0].value("arg", ""), "3");
}

TEST_F(DesktopReplayTest, QuitAfterAndScreenshotAtCountFramesOfGameTime) {
  std::ofstream(dir_.file("none.inject")) << "# nothing\n";
  ASSERT_TRUE(recordSession(dir_.file("none.inject"),
                            "--quit-after 1 --screenshot-at 0.5 '" + dir_.file("shot.png") + "'"));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("shot.png")));
  // Frame 1 is the first drawn; the quit comes 60 frames later, the shot 30 frames after it.
  const std::vector<std::string> lines = readLines(record());
  EXPECT_EQ(lines.back(), "at-frame 61");
  bool shotAtFrame31 = false;
  for (const json& e : readEvents(dir_.file("desktop.jsonl")))
    if (e.value("text", "").rfind("desktop: screenshot", 0) == 0)
      shotAtFrame31 = std::fabs(e["t"].get<double>() - 31 / 60.0) < 1e-6;
  EXPECT_TRUE(shotAtFrame31);
}

TEST_F(DesktopReplayTest, ABadInjectFileIsNamedAndNothingRuns) {
  std::ofstream(dir_.file("bad.inject")) << "10 mouse-down 1 2\n5 quit\n";
  const std::string command = "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '" +
                              std::string(PM_BUILD_DIR) + "/pellowmarn' --inject '" +
                              dir_.file("bad.inject") + "' --record '" + record() + "' 2> '" +
                              dir_.file("err") + "'";
  EXPECT_EQ(exitStatus(std::system(command.c_str())), 2);
  std::string err = runnertest::readFile(dir_.file("err"));
  EXPECT_NE(err.find("line 2: frame 5 comes after frame 10"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(record()));
}

}  // namespace
