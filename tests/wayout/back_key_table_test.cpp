// Leaving a level at any moment: for every level, the level's play-through plays it, and at every
// 0.25 s of its timeline a copy of the process (fork) presses the back key, or opens the settings
// panel and takes its level-menu button, and lets the map come up. Nothing of the level may outlive
// it (support/way_out_watch.h): no looped sound on the map, the music still playing, no node of the
// level alive, one map shown. The play-through itself then ends the level, which is judged the
// same way.
//
// The normal run plays seed 1; PM_BACKKEY_SEEDS=N plays seeds 1 to N.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/level_table.h"
#include "tests/fixtures/game_session.h"
#include "tests/fixtures/way_out_watch.h"

namespace {

int seedCount() {
  if (const char* v = std::getenv("PM_BACKKEY_SEEDS")) {
    const int n = std::atoi(v);
    if (n > 0) return n;
  }
  return 1;
}

// Runs `probe` in a copy of this process as it is now and returns what the probe returned, or a
// line saying how the copy ended when it did not end normally.
std::string inChild(const std::function<std::string()>& probe) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed\n";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return "fork failed\n";
  if (pid == 0) {
    close(fds[0]);
    alarm(120);
    const std::string out = probe();
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    out += "the copy ended with status " + std::to_string(status) + "\n";
  return out;
}

// A level opened as a child finds it: after the splash has started the music.
struct LevelRun {
  explicit LevelRun(int level, uint64_t seed) : session(seed), hostCalls(session) {
    ok = session.started && session.run("goto SplashScreen\nwait 2.1");
    watch = std::make_unique<pmtest::WayOutWatch>(session);
    ok = ok && session.run(std::string("goto ") + levelClassName(level));
    start = session.now();
  }
  pmtest::GameSession session;
  pmtest::HostCallEvents hostCalls;
  std::unique_ptr<pmtest::WayOutWatch> watch;
  bool ok = false;
  double start = 0;
};

// One way out a child takes, as script lines; then the map has time to come up.
struct WayOut {
  const char* name;
  const char* script;
  double every;  // seconds of the timeline between two tries
};
constexpr WayOut kBackKey = {"back key", "back", 0.25};
// The gear, then the level-menu button once it has unfolded.
constexpr WayOut kLevelMenu = {"level-menu button", "tap 975 700\nwait 1.1\ntap 875 700", 1.0};

// In the child: the way out, the map's arrival, and the watch's verdict.
std::string leaveNow(LevelRun& run, const WayOut& way) {
  std::string out;
  if (!run.session.run(way.script) || !run.session.run("wait 1.5"))
    return "the script failed: " + run.session.runner->lastError() + "\n";
  if (run.session.runningScreen() != "LevelScreen")
    return std::string("after the ") + way.name + " the screen is " + run.session.runningScreen() +
           "\n";
  run.watch->finish();
  if (run.watch->mapsJudged() != 1) out += "the map's arrival was not seen\n";
  return out + run.watch->report();
}

// Plays the level, trying the way out at every step; returns the problems found.
std::string sweep(int level, uint64_t seed, const WayOut& way) {
  LevelRun run(level, seed);
  if (!run.ok) return "the level did not open: " + run.session.runner->lastError() + "\n";
  const std::string name = levelClassName(level);
  const int step = int(way.every * 60.0 + 0.5);
  std::string problems;
  int tries = 0;
  while (run.session.runningScreen() == name) {
    char when[64];
    std::snprintf(when, sizeof when, "%s at %.2f s of play: ", way.name,
                  run.session.now() - run.start);
    const std::string found = inChild([&] { return leaveNow(run, way); });
    if (!found.empty()) problems += when + found;
    ++tries;
    if (!run.session.runner->autoplayFrames(step))
      return problems + "the play-through failed: " + run.session.runner->lastError() + "\n";
  }
  // The level's own end.
  run.session.run("wait 1");
  run.watch->finish();
  if (run.watch->mapsJudged() != 1) problems += "its own end did not bring the map\n";
  problems += run.watch->report();
  if (tries < 4) problems += "the level ended after only " + std::to_string(tries) + " tries\n";
  return problems;
}

class LeavingAtAnyMoment : public ::testing::TestWithParam<int> {};

TEST_P(LeavingAtAnyMoment, NothingOfTheLevelOutlivesIt) {
  const int level = GetParam();
  for (int seed = 1; seed <= seedCount(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const WayOut& way : {kBackKey, kLevelMenu}) {
      const std::string problems = sweep(level, uint64_t(seed), way);
      EXPECT_TRUE(problems.empty()) << levelClassName(level) << ", " << way.name << ":\n"
                                    << problems;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeavingAtAnyMoment, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(levelClassName(param.param));
                         });

// The moments a review found, each a row: the back key `offset` seconds after the first play of
// `anchor` in the level (or after the level's own return to the map, for an empty anchor).
struct Moment {
  int level;
  const char* anchor;
  double offset;
  const char* what;
};
constexpr Moment kMoments[] = {
    {6, "tractor break.mp3", -0.3, "0.7 s after the tap that drove the tractor: it is to stand"},
    {12, "Lv12_car start.mp3", -0.3, "0.7 s after the last drop of a trip: the engine is due"},
    {12, "Lv12_car start.mp3", 6.9, "0.3 s before the truck comes back: the engine is due"},
    {13, "", -0.3, "0.3 s before the level's own return to the map"},
    {14, "snoring.mp3", -0.3, "just before the farmer gets sleepy: the snoring is due"},
};

// The frames of play from the level's start to the anchor.
int framesToAnchor(const Moment& m, uint64_t seed, std::string& problems) {
  LevelRun run(m.level, seed);
  if (!run.ok) {
    problems += "the level did not open\n";
    return -1;
  }
  const size_t from = run.session.mark();
  for (int frame = 0; frame < 60 * 600; ++frame) {
    if (run.session.runningScreen() != levelClassName(m.level)) return m.anchor[0] ? -1 : frame - 1;
    if (m.anchor[0] && run.session.playOf(m.anchor, from) != nullptr) return frame - 1;
    if (!run.session.runner->autoplayFrames(1)) break;
  }
  return -1;
}

TEST(LeavingAtTheMomentsFound, NothingOfTheLevelOutlivesIt) {
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(std::string(levelClassName(m.level)) + ": " + m.what);
    std::string problems;
    const int anchor = framesToAnchor(m, 1, problems);
    ASSERT_GE(anchor, 0) << "the anchor was not reached" << problems;
    const int frames = anchor + int(m.offset * 60.0 + (m.offset < 0 ? -0.5 : 0.5));
    LevelRun run(m.level, 1);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.session.runner->autoplayFrames(frames));
    ASSERT_EQ(run.session.runningScreen(), levelClassName(m.level));
    const std::string found = leaveNow(run, kBackKey);
    EXPECT_TRUE(found.empty()) << found;
  }
}

}  // namespace
