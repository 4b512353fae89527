// The game in the headless runtime: scripts in, events out, as pellowmarn-headless runs it. The
// host shell is a bridge that writes each call as a `host` event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_config.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "game/game_install.h"
#include "platform/common/event_log.h"
#include "platform/headless/runner.h"
#include "shared/temp_dir.h"

namespace {

using nlohmann::json;

// Turns each call to the host into a log event, so that host calls can be checked in one sequence
// with scene, store and sound events.
class EventHostBridge : public HostBridge {
 public:
  explicit EventHostBridge(platform::EventLog& events) : events_(events) {}
  void call(const std::string& method, const std::string& arg) override {
    json fields = {{"call", method}};
    // A call without an argument yields an event that has no "arg" key at all, rather than an
    // empty string.
    if (!arg.empty()) fields["arg"] = arg;
    events_.emit("host", fields);
  }

 private:
  platform::EventLog& events_;
};

// Plays scripts through the headless runner and reads the outcome from an in-memory event log. The
// constructor installs the game and the bridge; the destructor takes the bridge out again before
// the member it points to is destroyed.
class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() {
    events.setKeepInMemory(true);
    installGame();
    setHostBridge(&host);
    resetGlobals();
  }
  ~RuntimeTest() override {
    setHostBridge(nullptr);
    resetGlobals();
    gameConfig() = GameConfig{};
  }

  // Acts as one launch of the game: events and globals start afresh, so a test can call it twice
  // to imitate a restart. What should survive between launches has to go through options.storeDir.
  int run(const std::string& text, headless::RunnerOptions options = {}) {
    events.clear();
    events.setKeepInMemory(true);  // a finished run stops keeping them
    resetGlobals();
    auto parsed = headless::parseScript(text);
    // The message after << is evaluated only when the check fails, so error is dereferenced only
    // when it is present. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    EXPECT_FALSE(parsed.error) << parsed.error->text;
    // The factory refers to the local options, which is valid because the runner is destroyed
    // before them.
    headless::Runner runner(options, events, [&options] {
      return createGameApp({options.analyticsHost, options.analytics});
    });
    const int status = runner.run(parsed.commands);
    runner.finish();
    return status;
  }

  // Returns copies in log order, so a result stays usable after a later run clears the log.
  std::vector<json> of(const std::string& ev) const {
    std::vector<json> out;
    for (const json& e : events.events())
      if (e["ev"] == ev) out.push_back(e);
    return out;
  }
  bool logged(const std::string& text) const {
    // Compares the whole text; a fragment of a line does not match.
    for (const json& e : of("log"))
      if (e["text"] == text) return true;
    return false;
  }
  // The store events of one key, as [type, value].
  std::vector<json> writesOf(const std::string& key) const {
    std::vector<json> out;
    for (const json& e : of("store"))
      if (e["key"] == key) out.push_back(json::array({e["type"], e["value"]}));
    return out;
  }

  // Declared before the bridge, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  platform::EventLog events;
  EventHostBridge host{events};
};

TEST_F(RuntimeTest, StartUpTellsTheHostTheDeviceIndexThenRunsTheSplash) {
  headless::RunnerOptions options;
  options.language = "fr";
  ASSERT_EQ(run("wait 0.1", options), headless::kRunOk);

  const auto hosts = of("host");
  ASSERT_FALSE(hosts.empty());
  EXPECT_EQ(hosts[0]["call"], "call_multilang");
  EXPECT_EQ(hosts[0]["arg"], "19");
  EXPECT_EQ(hosts[0]["t"], 0.0);
  EXPECT_TRUE(logged("Screen Device XOLO: 1024.000000,768.000000"));

  // At t = 0, in this order: the language call, then the two view-scale settings.
  std::vector<std::string> order;
  // Stops at the first event with a later time, so only the start-up group is compared. Other
  // kinds of event at t = 0 are passed over.
  for (const json& e : events.events()) {
    if (e["t"] != 0.0) break;
    if (e["ev"] == "host") order.push_back("host " + e["call"].get<std::string>());
    if (e["ev"] == "store") order.push_back("store " + e["key"].get<std::string>());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"host call_multilang", "store Scale_Ratio",
                                             "store Ad_Gravity_Bottom"}));
  EXPECT_EQ(writesOf("Scale_Ratio"), (std::vector<json>{{"float", 1.0}}));
  EXPECT_EQ(writesOf("Ad_Gravity_Bottom"), (std::vector<json>{{"bool", true}}));

  const auto scenes = of("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0]["name"], "SplashScreen");
  EXPECT_EQ(scenes[0]["t"], 0.0);
}

TEST_F(RuntimeTest, UnknownDeviceLanguageIsIndexThirteen) {
  headless::RunnerOptions options;
  options.language = "tlh";
  ASSERT_EQ(run("wait 0.1", options), headless::kRunOk);
  const auto hosts = of("host");
  ASSERT_FALSE(hosts.empty());
  EXPECT_EQ(hosts[0]["arg"], "13");
}

TEST_F(RuntimeTest, ViewScaleSettingsAreResetOnTheNextLaunch) {
  pmtest::TempDir dir;
  headless::RunnerOptions options;
  options.storeDir = dir.path();
  // The start writes 1.0, then the host call with 89 stores 0.9, not 0.89, while the log line
  // keeps the raw 89. The anchor (0.5, 1.0) lies in the middle of the top edge, so the scene
  // shrinks towards its top.
  ASSERT_EQ(run("wait 0.1\nhost ScaleMyView 89\nwait 1\ndump", options), headless::kRunOk);
  EXPECT_EQ(writesOf("Scale_Ratio"), (std::vector<json>{{"float", 1.0}, {"float", 0.9}}));
  EXPECT_TRUE(logged("Scale : 0.900000"));
  EXPECT_TRUE(logged("89 View Scale"));
  const auto dumps = of("dump");
  ASSERT_EQ(dumps.size(), 1u);
  const json& scene = dumps[0]["tree"];
  EXPECT_EQ(scene["scaleY"], 0.9);
  EXPECT_EQ(scene["anchor"], json::array({0.5, 1.0}));

  // The same store directory still holds 0.9 from the first run; the start must overwrite it with
  // 1.0, and the scene must be unscaled again.
  ASSERT_EQ(run("wait 0.1\ndump", options), headless::kRunOk);
  EXPECT_EQ(writesOf("Scale_Ratio"), (std::vector<json>{{"float", 1.0}}));
  EXPECT_EQ(writesOf("Ad_Gravity_Bottom"), (std::vector<json>{{"bool", true}}));
  EXPECT_EQ(of("dump").at(0)["tree"]["scaleY"], 1.0);
}

TEST_F(RuntimeTest, VideoAdCallbacks) {
  // The first call stores true and the second stores false, each with its own message box, so the
  // flag ends up cleared.
  ASSERT_EQ(run("host isAdColonyAdAvailable\nhost AdColonyVideoShown"), headless::kRunOk);
  const auto boxes = of("messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "AdColony ad Available");
  EXPECT_EQ(boxes[0]["text"], "AdColony ad Available");
  EXPECT_EQ(boxes[1]["title"], "AdColony Video Compelte");
  EXPECT_EQ(writesOf("isAdColonyAdAvailable"),
            (std::vector<json>{{"bool", true}, {"bool", false}}));
}

TEST_F(RuntimeTest, BackgroundAndForegroundPauseAndResumeTheSound) {
  ASSERT_EQ(run("wait 0.5\nbackground\nwait 1\nforeground\nwait 0.1"), headless::kRunOk);
  std::vector<std::string> ops;
  for (const json& e : events.events()) {
    // Music and sound events go into one list so that their relative order is checked too;
    // operations such as starting a track are skipped.
    if (e["ev"] != "music" && e["ev"] != "sound") continue;
    const std::string op = e["op"];
    if (op == "pause" || op == "resume" || op == "pauseAll" || op == "resumeAll")
      ops.push_back(e["ev"].get<std::string>() + " " + op);
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"music pause", "sound pauseAll", "music resume",
                                           "sound resumeAll"}));
}

// The splash hands over to the start screen after 2 s, which sends the first hit.
TEST_F(RuntimeTest, TheHitGoesToTheConfiguredHostAndFailsWithoutNetwork) {
  // The run of 2.5 s leaves half a second after the splash for the hit to be sent and to fail. The
  // full URL is spelled out below, so a change to any of its fields shows up here.
  headless::RunnerOptions options;
  options.analyticsHost = "127.0.0.1:9";
  ASSERT_EQ(run("wait 2.5", options), headless::kRunOk);
  const auto hits = of("http");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["method"], "GET");
  EXPECT_EQ(hits[0]["url"],
            "http://127.0.0.1:9/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Verizo%20Zivu"
            "&a=448166238&tid=UA-90327716-5&aid=com.quorvin.pellowmarn"
            "&cid=Verizo%20ZivuUA-90327716-5&_u=.sB&av=1.0.3&_v=ma1b3&cd=StartScreen"
            "&qt=2500&z=185");
  // A failed request is logged as completed as well; the zero status and the failure line tell it
  // from a success.
  EXPECT_TRUE(logged("POST test1 completed"));
  EXPECT_TRUE(logged("response code: 0"));
  EXPECT_TRUE(logged("response failed"));
}

TEST_F(RuntimeTest, NoAnalyticsMeansNoRequest) {
  headless::RunnerOptions options;
  options.analytics = false;
  ASSERT_EQ(run("wait 2.5", options), headless::kRunOk);
  EXPECT_TRUE(of("http").empty());
  // Shows that the run did reach the start screen, so the empty request list is due to the option
  // and not to a script that ended too early.
  EXPECT_TRUE(logged("analytics off: no hit for StartScreen"));
}

}  // namespace
