// The Runner in this process, with a probe application whose screen records what reaches it.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/services.h"
#include "platform/common/scene_dump.h"
#include "platform/headless/runner.h"

namespace {

using engine::Director;
using engine::Ptr;
using engine::TouchPhase;
using engine::Vec2;
using nlohmann::json;

// One touch as a handler received it, with the same point in design and in view coordinates. The
// frame is the director's total at that moment, which lets the tests check timing as well as
// order.
struct Seen {
  TouchPhase phase;
  int id;
  Vec2 design, view;
  uint64_t frame;
};
// Kept outside the screen because a test may replace the screen in the middle of a run, and the
// records of the old and the new one must end up in one list. The fixture's constructor empties it
// for each test.
std::vector<Seen> seen;

class ProbeScreen : public engine::Layer {
 public:
  // Gives null when init() fails; the local Ptr holds the object while init() runs.
  static Ptr<ProbeScreen> create() {
    Ptr<ProbeScreen> s(new ProbeScreen);
    return s->init() ? s : nullptr;
  }
  static Ptr<engine::Scene> scene() {
    Ptr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
  }
  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
  }
  void onExit() override {
    // Logged before the base class leaves the scene. The test that repeats a run uses this text to
    // prove that teardown adds nothing to the event log.
    engine::log("probe: exit");
    Layer::onExit();
  }
  void touchesBegan(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Began, t);
  }
  void touchesMoved(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Moved, t);
  }
  void touchesEnded(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Ended, t);
  }
  void touchesCancelled(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Cancelled, t);
  }

 private:
  ProbeScreen() = default;
  // Adds one entry for each touch in the set, so two touches delivered together would give two
  // entries with the same frame.
  static void note(TouchPhase phase, const engine::TouchSet& touches) {
    for (engine::Touch* t : touches)
      seen.push_back({phase, t->getID(), t->getLocation(), t->getLocationInView(),
                      Director::instance().getTotalFrames()});
  }
};

class ProbeApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    // Running this selector would add a log event, so the exact log counts in the host call tests
    // also show that a host message does not reach it by itself.
    engine::services().bridge->addSelector("probe", "Ping", nullptr,
                                           [](std::string_view) { engine::log("probe: ping"); });
    Director::instance().runWithScene(ProbeScreen::scene());
    return true;
  }
  void applicationDidEnterBackground() override { engine::log("probe: background"); }
  void applicationWillEnterForeground() override { engine::log("probe: foreground"); }
};

class RunnerTest : public testing::Test {
 protected:
  // The touch list outlives a test, so it is cleared here. The event log has to keep its events in
  // memory, since of() reads them back from there.
  RunnerTest() {
    seen.clear();
    events.setKeepInMemory(true);
  }
  // The registries are shared by the whole process, and a failed ASSERT leaves a test early.
  // Removing the names here keeps a factory from reaching the next test, which matters for one
  // that captured a local variable by reference.
  ~RunnerTest() override {
    engine::AutoplayRegistry::remove("ProbeScreen");
    engine::ScreenRegistry::remove("ProbeScreen");
    engine::ScreenRegistry::remove("Broken");
  }

  // Runs the script to its end (or its first failure) and tears the run down.
  int run(const std::string& text, headless::RunnerOptions options = {}) {
    auto parsed = headless::parseScript(text);
    // The streamed text is evaluated when the expectation fails, so the error is dereferenced just
    // when there is one.
    EXPECT_FALSE(parsed.error) << parsed.error->text;
    headless::Runner runner(options, events, [] { return std::make_unique<ProbeApp>(); });
    int status = runner.run(parsed.commands);
    // Comes after a failed run too, so the director and the services are torn down whatever the
    // status. The status is taken first and returned unchanged.
    runner.finish();
    return status;
  }

  // Looking up a key on a const json requires that the key exists, so this relies on each event
  // carrying an "ev".
  std::vector<json> of(const std::string& ev) const {
    std::vector<json> out;
    for (const json& e : events.events())
      if (e["ev"] == ev) out.push_back(e);
    return out;
  }
  std::vector<std::string> logTexts() const {
    std::vector<std::string> out;
    for (const json& e : of("log")) out.push_back(e["text"]);
    return out;
  }

  platform::EventLog events;
};

TEST_F(RunnerTest, TapAndDragArriveInViewCoordinatesOneEventPerFrame) {
  headless::RunnerOptions options;
  options.width = 1920;
  options.height = 1080;
  ASSERT_EQ(run("tap 100 200\ndrag 0 768 1024 0 0.05", options), headless::kRunOk);
  // A tap is a down and an up. At 60 frames a second the drag's 0.05 s makes three moves, and with
  // its down and up that is five.
  ASSERT_EQ(seen.size(), 2u + 5u);
  // The tap: down in frame 1, up in frame 2, at the view point of (100, 200) on 1920 x 1080.
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].frame, 1u);
  EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[1].frame, 2u);
  // Each axis is scaled on its own: x is 100 * 1920 / 1024 = 187.5. View y runs downwards while
  // design y runs upwards, so y is (768 - 200) * 1080 / 768 = 798.75.
  EXPECT_FLOAT_EQ(seen[0].view.x, 100.0f * 1920 / 1024);
  EXPECT_FLOAT_EQ(seen[0].view.y, (768.0f - 200) * 1080 / 768);
  EXPECT_NEAR(seen[0].design.x, 100, 1e-3);
  EXPECT_NEAR(seen[0].design.y, 200, 1e-3);
  // The drag: down, three moves (0.05 s), up, from the top-left corner to the bottom-right one.
  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                               TouchPhase::Moved, TouchPhase::Ended};
  // Each move covers a third of the way, 640 across and 360 down. The last move already reaches
  // the end point, so the up repeats it.
  const Vec2 views[] = {{0, 0}, {640, 360}, {1280, 720}, {1920, 1080}, {1920, 1080}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Seen& s = seen[2 + i];
    EXPECT_EQ(s.phase, phases[i]);
    EXPECT_EQ(s.id, 1);
    // The tap used frames 1 and 2, so the drag follows without a gap in frames 3 to 7.
    EXPECT_EQ(s.frame, 3u + i);
    EXPECT_NEAR(s.view.x, views[i].x, 1e-3);
    EXPECT_NEAR(s.view.y, views[i].y, 1e-3);
  }
}

TEST_F(RunnerTest, HostCallsWithoutAHandlerAreLogged) {
  ASSERT_EQ(run("host ScaleMyView 90\nhost isAdColonyAdAvailable\nhost AdColonyVideoShown\n"
                "host message {\"calling_method_name\":\"Ping\"}"),
            headless::kRunOk);
  auto logs = of("log");
  ASSERT_EQ(logs.size(), 4u);
  const char* names[] = {"ScaleMyView", "isAdColonyAdAvailable", "AdColonyVideoShown", "message"};
  // Each host line takes one frame, and times are rounded to microseconds: 0.016667, 0.033333,
  // 0.05 and 0.066667.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(logs[i]["text"],
              "host call \"" + std::string(names[i]) + "\": no handler is installed");
    // Each is delivered in the frame after the command, through the engine thread's queue.
    EXPECT_DOUBLE_EQ(logs[i]["t"].get<double>(), std::round((i + 1) / 60.0 * 1e6) / 1e6);
  }
}

TEST_F(RunnerTest, AnInstalledHandlerGetsEachCallInTheNextFrame) {
  std::vector<std::pair<std::string, uint64_t>> calls;
  // Installed before the runner exists, so starting a run must leave a present handler in place.
  // It captures the local list by reference and so must not outlive this test.
  engine::HostCalls::setHandler([&calls](std::string_view name, std::string_view text) {
    // A call without text is stored as the bare name, with no trailing space, which keeps it
    // distinct from a call that carries an argument.
    calls.emplace_back(std::string(name) + (text.empty() ? "" : " " + std::string(text)),
                       Director::instance().getTotalFrames());
    return true;
  });
  ASSERT_EQ(
      run("wait 1\nhost ScaleMyView 75.5\nhost AdColonyVideoShown\nhost isAdColonyAdAvailable\n"
          "host message {\"a\": 1}"),
      headless::kRunOk);
  EXPECT_FALSE(engine::HostCalls::hasHandler());  // the run ends with no handler installed
  // The wait takes 60 frames, so the four calls land in frames 61 to 64. The argument texts arrive
  // exactly as written in the script, including the space inside the JSON.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, uint64_t>>{{"ScaleMyView 75.5", 61},
                                                                  {"AdColonyVideoShown", 62},
                                                                  {"isAdColonyAdAvailable", 63},
                                                                  {"message {\"a\": 1}", 64}}));
}

TEST_F(RunnerTest, BackgroundAndForegroundReachTheApplication) {
  ASSERT_EQ(run("wait 0.5\nbackground\nwait 2\nforeground"), headless::kRunOk);
  auto logs = of("log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["text"], "probe: background");
  // The wait ends after frame 30 and the command acts in frame 31: 31 / 60 = 0.516667.
  EXPECT_DOUBLE_EQ(logs[0]["t"].get<double>(), 0.516667);
  EXPECT_EQ(logs[1]["text"], "probe: foreground");
  // The clock goes on while the application is in the background: 31 frames, 120 more for the wait
  // and one for the command make 152 / 60 = 2.533333.
  EXPECT_DOUBLE_EQ(logs[1]["t"].get<double>(), 2.533333);
}

TEST_F(RunnerTest, APlayThroughThatNeverFinishesFailsAtTheLimit) {
  // Never replaces the scene, so nothing but the time limit can end the autoplay.
  struct Idle : engine::PlayThrough {
    void step(engine::PlayContext&) override {}
  };
  engine::AutoplayRegistry::add("ProbeScreen", [] { return std::make_unique<Idle>(); });
  EXPECT_EQ(run("wait 1\nautoplay\ndump"), headless::kRunScriptError);
  auto errors = of("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 2);
  EXPECT_NE(errors[0]["text"].get<std::string>().find("ProbeScreen was still running after 600 s"),
            std::string::npos);
  // The limit counts from the start of the autoplay, not of the run: 1 s of waiting plus 600 s.
  EXPECT_DOUBLE_EQ(errors[0]["t"].get<double>(), 601.0);
  EXPECT_TRUE(of("dump").empty());  // the run stopped at the failing line
}

TEST_F(RunnerTest, AutoplayEndsWithTheSceneChangeAndCancelsTouchesLeftDown) {
  // Puts touch 5 down, then replaces the screen half a second later with its touch still down.
  struct Leaver : engine::PlayThrough {
    void step(engine::PlayContext& ctx) override {
      EXPECT_NE(dynamic_cast<ProbeScreen*>(ctx.screen()), nullptr);
      if (ctx.elapsed() == 0) ctx.touchDown(5, {10, 20});
      // The first step sees an elapsed time of 0, so 0.5 is reached in step 31, which is frame 31.
      // The flag keeps a further step from replacing the scene again.
      if (ctx.elapsed() >= 0.5 && !replaced) {
        Director::instance().replaceScene(ProbeScreen::scene());
        replaced = true;
      }
    }
    bool replaced = false;
  };
  engine::AutoplayRegistry::add("ProbeScreen", [] { return std::make_unique<Leaver>(); });
  ASSERT_EQ(run("autoplay\nwait 0.1\nat 0.2"), headless::kRunScriptError);
  auto scenes = of("scene");
  // The first scene event belongs to the launch, the second to the replacement.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "ProbeScreen");
  EXPECT_DOUBLE_EQ(scenes[1]["t"].get<double>(), 0.516667);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[1].phase, TouchPhase::Cancelled);  // reaches the new screen in the next frame
  EXPECT_EQ(seen[1].id, 5);
  EXPECT_EQ(seen[1].frame, 32u);
  // Known only while running: after the play-through, 0.2 s lies in the past.
  auto errors = of("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 3);
}

TEST_F(RunnerTest, APlayThroughPlayedInPiecesGoesOnWhereItStopped) {
  // Taps on every tenth step and replaces the screen at its 25th.
  struct Counter : engine::PlayThrough {
    // Counts the instances built, which shows whether a later call resumed the play-through or
    // made a new one.
    explicit Counter(int* made) { ++*made; }
    void step(engine::PlayContext& ctx) override {
      // Tests the count before it is raised, so the taps fall on steps 0, 10 and 20. The step
      // number serves as the tap's x, so a recorded touch tells which step sent it.
      if (steps % 10 == 0) ctx.tap({float(steps), 1});
      if (++steps == 25) Director::instance().replaceScene(ProbeScreen::scene());
    }
    int steps = 0;
  };
  int made = 0;
  engine::AutoplayRegistry::add("ProbeScreen",
                                [&made] { return std::make_unique<Counter>(&made); });
  headless::Runner runner({}, events, [] { return std::make_unique<ProbeApp>(); });
  int before = 0, after = 0;
  // The two hooks must alternate strictly: both counters are equal before a frame, and equal again
  // once the frame has ended. A skipped or doubled hook breaks one of the checks.
  runner.beforeFrame = [&] { EXPECT_EQ(before++, after); };
  runner.afterFrame = [&] { EXPECT_EQ(++after, before); };
  ASSERT_TRUE(runner.autoplayFrames(12));
  EXPECT_EQ(runner.frames(), 12);
  EXPECT_FALSE(runner.autoplayFinished());
  runner.runFrames(3);  // the play-through waits meanwhile
  ASSERT_TRUE(runner.autoplayFrames(5));
  // Plays the remaining steps: 12 and 5 are done, so 8 are left until the 25th replaces the
  // screen.
  ASSERT_TRUE(runner.execute(headless::parseScript("autoplay").commands.at(0)));
  EXPECT_TRUE(runner.autoplayFinished());
  EXPECT_EQ(made, 1);
  // The 3 frames in the middle count as frames but not as steps; 13 is the 5 and the 8 steps
  // played after them.
  EXPECT_EQ(runner.frames(), 12 + 3 + 13);
  EXPECT_EQ(after, 28);
  // The taps of steps 0, 10 and 20, each a down and an up.
  ASSERT_EQ(seen.size(), 6u);
  // Downs sit at the even indexes, so entry 2 is the tap of step 10 and entry 4 that of step 20.
  EXPECT_FLOAT_EQ(seen[2].design.x, 10);
  EXPECT_FLOAT_EQ(seen[4].design.x, 20);
  // A new screen gets a new play-through.
  ASSERT_TRUE(runner.autoplayFrames(1));
  EXPECT_EQ(made, 2);
  runner.finish();
}

TEST_F(RunnerTest, DrawingEveryFrameDrawsWithoutAShot) {
  engine::ScreenRegistry::add("Colour", [] {
    Ptr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({40, 80, 120, 255}));
    return scene;
  });
  // Rendering is on in both rounds, so the difference in the counts comes from drawEveryFrame
  // alone.
  for (bool every : {false, true}) {
    SCOPED_TRACE(every);
    headless::RunnerOptions options;
    options.render = true;
    options.drawEveryFrame = every;
    headless::Runner runner(options, events, [] { return std::make_unique<ProbeApp>(); });
    std::vector<int> quads;
    runner.afterFrame = [&] { quads.push_back(engine::Renderer::instance().quadsLastFrame()); };
    ASSERT_TRUE(runner.execute(headless::parseScript("goto Colour").commands.at(0)));
    runner.runFrames(2);
    // One frame for the goto and two more give three counts. The colour layer is a single quad,
    // and the goto's own frame already shows it.
    EXPECT_EQ(quads, std::vector<int>(3, every ? 1 : 0));
    runner.finish();
  }
  engine::ScreenRegistry::remove("Colour");
}

TEST_F(RunnerTest, GotoReplacesTheSceneAtTheEndOfItsFrame) {
  engine::ScreenRegistry::add("ProbeScreen", [] { return ProbeScreen::scene(); });
  // A registered name whose factory returns null: the script is valid, so the run ends with
  // kRunFailed and not with kRunScriptError.
  engine::ScreenRegistry::add("Broken", [] { return Ptr<engine::Scene>(); });
  EXPECT_EQ(run("wait 1\ngoto ProbeScreen\ngoto Broken"), headless::kRunFailed);
  auto scenes = of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  // Frame 61, the one after the 60 of the wait: 61 / 60 = 1.016667.
  EXPECT_DOUBLE_EQ(scenes[1]["t"].get<double>(), 1.016667);
  auto errors = of("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 3);
  EXPECT_NE(errors[0]["text"].get<std::string>().find("Broken could not be built"),
            std::string::npos);
}

TEST_F(RunnerTest, ARunCanBeRepeatedInOneProcessAndLeavesNothingBehind) {
  const std::string script =
      "tap 10 10\nwait 0.3\ndump\nhost message {\"calling_method_name\":\"Ping\"}";
  ASSERT_EQ(run(script), headless::kRunOk);
  std::vector<json> first = events.events();
  EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
  EXPECT_EQ(engine::services().store, nullptr);
  EXPECT_EQ(engine::services().bridge, nullptr);
  // The teardown's "probe: exit" is not an event of the run.
  for (const json& e : first) EXPECT_NE(e.value("text", ""), "probe: exit");

  platform::EventLog second;
  second.setKeepInMemory(true);
  // run() and of() work on the fixture's log, so an empty one is swapped in for the second run.
  std::swap(events, second);
  ASSERT_EQ(run(script), headless::kRunOk);
  // The events are compared whole, times and scene dump included, so a clock, a frame count or a
  // node state carried over from the first run would show here.
  EXPECT_EQ(events.events(), first);
}

TEST_F(RunnerTest, ARunWithoutAnApplicationFailsAtLineZero) {
  headless::Runner runner({}, events, nullptr);
  EXPECT_FALSE(runner.start());
  EXPECT_EQ(runner.status(), headless::kRunFailed);
  runner.finish();
  auto errors = of("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 0);
}

// --- scene dumps ---

class Farmer : public engine::Node {
 public:
  // The class lives in an unnamed namespace, yet the dump is expected to give the bare name.
  static Ptr<Farmer> create() { return Ptr<Farmer>(new Farmer); }
};

TEST(SceneDump, GameClassesRoundedFloatsAndChildrenInDrawingOrder) {
  Ptr<engine::Node> root = engine::Node::create();
  Ptr<Farmer> farmer = Farmer::create();
  // Values are rounded to four decimals. The tiny negative ones would round to a negative zero,
  // which must be written as plain 0.0.
  farmer->setPosition(1.0f / 3.0f, -0.00001f);
  farmer->setRotation(-0.00002f);
  farmer->setTag(4);
  root->addChild(farmer, 2);
  Ptr<engine::Sprite> sprite = engine::Sprite::create();
  // Added second but with the lower z, so insertion order and drawing order differ.
  root->addChild(sprite, -1);

  nlohmann::ordered_json tree = platform::dumpNode(*root);
  EXPECT_EQ(tree["type"], "Node");
  EXPECT_FALSE(tree.contains("class"));
  ASSERT_EQ(tree["children"].size(), 2u);
  EXPECT_EQ(tree["children"][0]["type"], "Sprite");  // z -1 before z 2
  const auto& f = tree["children"][1];
  EXPECT_EQ(f["type"], "Node");
  EXPECT_EQ(f["class"], "Farmer");
  EXPECT_EQ(f["z"], 2);
  EXPECT_EQ(f["tag"], 4);
  EXPECT_EQ(f.dump().find("-0"), std::string::npos);
  // Compares the written text, since a numeric comparison would treat -0.0 and 0.0 as equal.
  EXPECT_EQ(f["x"].dump(), "0.3333");
  EXPECT_EQ(f["y"].dump(), "0.0");
  EXPECT_EQ(f["rotation"].dump(), "0.0");
  // Fields in a fixed order, children last.
  std::vector<std::string> keys;
  for (auto& [key, value] : f.items()) keys.push_back(key);
  // The order can be checked because ordered_json keeps insertion order, where plain json would
  // sort the keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "class", "x", "y", "anchor", "size", "scaleX",
                                            "scaleY", "rotation", "opacity", "visible", "z", "tag",
                                            "actions", "box", "children"}));
}

TEST(SceneDump, TheScreenClassIsTheSceneChildOfAGameClass) {
  Ptr<engine::Scene> scene = engine::Scene::create();
  // With no child of a game class, the scene's own class name is the answer.
  EXPECT_EQ(platform::screenClassOf(scene.get()), "Scene");
  scene->addChild(engine::Layer::create());
  scene->addChild(Farmer::create());
  // The plain engine layer comes first among the children and is passed over.
  EXPECT_EQ(platform::screenClassOf(scene.get()), "Farmer");
  EXPECT_EQ(platform::gameClassOf(*scene), "");
  // typeid on a reference to a polymorphic class gives the type of the object itself. Unlike the
  // screen class, the demangled name keeps its namespace.
  engine::Scene& plain = *scene;
  EXPECT_EQ(platform::demangledName(typeid(plain)), "engine::Scene");
}

}  // namespace
