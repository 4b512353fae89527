/*
 * Exercises the helpers that screens are built with: creation and scenes, scaling and sprite
 * tables, image names, level opening, navigation, and touch points. Small probe classes stand in
 * for real screens, and their type and build counter reveal what a helper created. The level map
 * registry and the level panel factory are process-wide, so the fixture saves them, clears the map
 * entry and restores both afterwards. Scene changes take effect when a frame runs, which is why
 * tests call frames() between asking for a new scene and checking it.
 */
#include "app/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/google_analytics.h"
#include "app_fixture.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"

namespace {

using apptest::HostCall;

// A screen whose build step succeeds or fails as told.
class ProbeScreen : public engine::Layer {
 public:
  // Supplies the static create() and scene() that the tests call; init() is the build step they
  // run.
  PM_SCREEN(ProbeScreen)
  bool init() override {
    if (!engine::Layer::init()) return false;
    // Counted before the outcome is decided, so a build that is told to fail is counted too.
    ++builds;
    return buildSucceeds;
  }
  // Static, so both values carry over from test to test unless the fixture's SetUp resets them.
  static inline bool buildSucceeds = true;
  static inline int builds = 0;
  int counter;  // no initialiser: value-initialisation zero-fills it
  bool flag;
  engine::Node* node;

 protected:
  // Must stay defaulted here. With a constructor body written by hand, value-initialisation would
  // no longer zero the object first, and counter, flag and node would hold indeterminate values.
  ProbeScreen() = default;
};

// Stands in for the settings panel and for the level map.
class ProbePanel : public engine::Layer {
 public:
  // A type of its own lets dynamic_cast tell the panel or map apart from the other nodes in a
  // scene.
  PM_SCREEN(ProbePanel)

 protected:
  ProbePanel() = default;
};

class ScaffoldTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ProbeScreen::buildSucceeds = true;
    ProbeScreen::builds = 0;
    // The factory is copied before the entry is removed, since find() only returns a pointer to
    // it.
    if (const auto* map = engine::ScreenRegistry::find("LevelScreen")) savedMap = *map;
    engine::ScreenRegistry::remove("LevelScreen");
    savedPanel = scaffold::levelPanel();
  }
  void TearDown() override {
    scaffold::setLevelPanel(savedPanel);
    // Drops whatever a test registered. The original entry is then put back if there was one;
    // otherwise the name stays unregistered.
    engine::ScreenRegistry::remove("LevelScreen");
    if (savedMap) engine::ScreenRegistry::add("LevelScreen", *savedMap);
    AppTest::TearDown();
  }
  std::optional<engine::ScreenRegistry::Factory> savedMap;
  scaffold::PanelFactory savedPanel;
};

TEST_F(ScaffoldTest, CreateRunsTheBuildStepOnAZeroFilledScreen) {
  engine::Ptr<ProbeScreen> screen = ProbeScreen::create();
  ASSERT_TRUE(screen);
  EXPECT_EQ(ProbeScreen::builds, 1);
  EXPECT_EQ(screen->counter, 0);
  EXPECT_FALSE(screen->flag);
  EXPECT_EQ(screen->node, nullptr);
}

TEST_F(ScaffoldTest, AFailedBuildStepGivesNullAndAnEmptyScene) {
  ProbeScreen::buildSucceeds = false;
  // Comparing the count of live objects before and after shows that the half-built screen was
  // released and not merely left unreturned.
  const long live = engine::Ref::liveObjects();
  EXPECT_FALSE(ProbeScreen::create());
  EXPECT_EQ(engine::Ref::liveObjects(), live) << "the failed screen is destroyed";
  // scene() still returns a valid scene after a failed build, only without a child, so a caller
  // cannot take a non-null scene as proof that the screen was built.
  engine::Ptr<engine::Scene> scene = ProbeScreen::scene();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ScaffoldTest, SceneHoldsOneNewScreen) {
  // Both scenes stay alive during the comparison, so different child addresses really mean two
  // separate screens.
  engine::Ptr<engine::Scene> a = ProbeScreen::scene();
  engine::Ptr<engine::Scene> b = ProbeScreen::scene();
  ASSERT_EQ(a->getChildrenCount(), 1u);
  ASSERT_EQ(b->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<ProbeScreen*>(a->getChildren()[0].get()), nullptr);
  EXPECT_NE(a->getChildren()[0], b->getChildren()[0]);
  EXPECT_EQ(ProbeScreen::builds, 2);
}

TEST_F(ScaffoldTest, ScaleFactorsComeFromTheWindowSize) {
  auto [sx, sy, b] = scaffold::screenScale();
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  EXPECT_EQ(b, 1.0f);
  engine::Director::instance().setDesignResolutionSize(2048, 1152,
                                                       engine::ResolutionPolicy::ExactFit);
  // The factors are window size over 1024 x 768: 2048 / 1024 = 2 and 1152 / 768 = 1.5. The third
  // is their mean, (2 + 1.5) / 2 = 1.75. These values are exact in binary, so plain equality is
  // enough.
  auto [sx2, sy2, b2] = scaffold::screenScale();
  EXPECT_EQ(sx2, 2.0f);
  EXPECT_EQ(sy2, 1.5f);
  EXPECT_EQ(b2, 1.75f);
  const engine::Vec2 p = scaffold::designPoint(512, 384);
  EXPECT_EQ(p.x, 1024.0f);
  EXPECT_EQ(p.y, 576.0f);

  // A table's sprite lands at the scaled point with its anchor there, scaled by the window.
  engine::Ptr<engine::Node> parent = engine::Node::create();
  // The point (100, 50) becomes (100 * 2, 50 * 1.5) = (200, 75); the anchor and the z-order are
  // passed through unscaled.
  engine::Sprite* sprite = scaffold::addRow(parent.get(), {"tile.png", {100, 50}, {0, 1}, 7});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), parent.get());
  EXPECT_EQ(sprite->getZOrder(), 7);
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(200, 75));
  EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(sprite->getScaleX(), 2.0f);
  EXPECT_EQ(sprite->getScaleY(), 1.5f);
  EXPECT_EQ(sprite->getImageName(), "tile.png");
}

TEST_F(ScaffoldTest, ATableOfRowsIsAddedInOrderEachSizedByItsFit) {
  engine::Director::instance().setDesignResolutionSize(2048, 1152,
                                                       engine::ResolutionPolicy::ExactFit);
  using scaffold::Fit;
  // The first row relies on the defaults for all that follows its point and ends up stretched by
  // (2, 1.5). The last field multiplies the fit, so Stretch with 0.5 gives (1, 0.75) and Even with
  // 0.5 gives 0.875 on both axes.
  static constexpr scaffold::SpriteRow kRows[] = {
      {"a.png", {512, 384}},
      {"b.png", {10, 20}, {1, 0}, 3, Fit::Even},
      {"c.png", {-100, 0}, {0, 0.5f}, -2, Fit::Stretch, 0.5f},
      {"d.png", {0, 768}, {0.5f, 1}, 0, Fit::Unseen},
      {"e.png", {1, 1}, {0.5f, 0.5f}, 1, Fit::Even, 0.5f},
      {"f.png", {2, 2}, {0.5f, 0.5f}, 1, Fit::Stretch, 2},
  };
  struct Expected {
    engine::Vec2 at;
    float scaleX, scaleY;
  };
  // Matched to kRows by index, so a row added to one table needs its partner in the other.
  // Positions use the separate x and y factors whatever the fit: (10, 20) becomes (20, 30) even
  // for Even.
  const Expected expected[] = {
      {{1024, 576}, 2, 1.5f}, {{20, 30}, 1.75f, 1.75f},    {{-200, 0}, 1, 0.75f},
      {{0, 1152}, 0, 0},      {{2, 1.5f}, 0.875f, 0.875f}, {{4, 3}, 4, 3},
  };
  engine::Ptr<engine::Node> parent = engine::Node::create();
  const std::vector<engine::Sprite*> added = scaffold::addRows(parent.get(), kRows);
  // Asserted before the loop, which indexes the returned sprites by table row.
  ASSERT_EQ(added.size(), std::size(kRows));
  ASSERT_EQ(parent->getChildrenCount(), std::size(kRows));
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(kRows[i].image);
    EXPECT_EQ(added[i]->getImageName(), kRows[i].image);
    EXPECT_EQ(added[i]->getPosition(), expected[i].at);
    EXPECT_EQ(added[i]->getAnchorPoint(), kRows[i].anchor);
    EXPECT_EQ(added[i]->getZOrder(), kRows[i].z);
    EXPECT_EQ(added[i]->getScaleX(), expected[i].scaleX);
    EXPECT_EQ(added[i]->getScaleY(), expected[i].scaleY);
  }
  // Rows of one z-order arrive in table order: "e.png" is drawn below "f.png".
  const auto& children = parent->getChildren();
  // Finds a sprite by identity, so its place among the children can be compared whatever their
  // z-orders are.
  const auto at = [&](engine::Sprite* s) {
    return std::find_if(children.begin(), children.end(),
                        [s](const engine::Ptr<engine::Node>& c) { return c.get() == s; });
  };
  EXPECT_LT(at(added[4]), at(added[5]));

  // A node that is no sprite takes the same fit.
  engine::Ptr<engine::Node> layer = engine::Node::create();
  // Even uses the mean factor on both axes: 1.75 * 2 = 3.5.
  scaffold::scaleToFit(layer.get(), Fit::Even, 2);
  EXPECT_EQ(layer->getScaleX(), 3.5f);
  EXPECT_EQ(layer->getScaleY(), 3.5f);
}

TEST_F(ScaffoldTest, ImageNamesFollowTheirPattern) {
  EXPECT_EQ(scaffold::imageName("Ph7_Stair_%d.png", 2), "Ph7_Stair_2.png");
  // The pattern follows printf rules: %02d pads 4 to "04" but leaves 12 as it is.
  EXPECT_EQ(scaffold::imageName("Phase_3_Carrot%02d.png", 4), "Phase_3_Carrot04.png");
  EXPECT_EQ(scaffold::imageName("Phase_3_Carrot%02d.png", 12), "Phase_3_Carrot12.png");
  EXPECT_EQ(scaffold::imageName("phs5_char%d_eye_%s_1.png", 3, "L"), "phs5_char3_eye_L_1.png");
  EXPECT_EQ(scaffold::imageName("plain.png"), "plain.png");
  // No fixed buffer cuts a long name short.
  const std::string stem(300, 'x');
  // %s needs a C string, hence c_str(). The result has 306 characters, and all of them must
  // survive.
  EXPECT_EQ(scaffold::imageName("%s_%d.png", stem.c_str(), 7), stem + "_7.png");
}

TEST_F(ScaffoldTest, OpenLevelHidesThePromotionSendsTheHitAndAddsTheInstalledPanel) {
  scaffold::setLevelPanel([] { return engine::Ptr<engine::Node>(ProbePanel::create()); });
  engine::Layer* screen = runScreen();
  engine::Node* panel = scaffold::openLevel(screen, "Phase4_SheepHairCut");
  // Both calls go out with empty arguments, in this order.
  EXPECT_EQ(host.calls, (std::vector<HostCall>{{"hideMore", ""}, {"mainScreenFalse", ""}}));

  // openLevel returns only the panel, so the sender has to be searched for among the children.
  GoogleAnalytics* sender = nullptr;
  for (const auto& child : screen->getChildren())
    if (auto* g = dynamic_cast<GoogleAnalytics*>(child.get())) sender = g;
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(logs.count("no HTTP client: no hit for Phase4_SheepHairCut"), 1u);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getParent(), screen);
  EXPECT_EQ(panel->getZOrder(), scaffold::kSettingPanelZ);
  EXPECT_NE(dynamic_cast<ProbePanel*>(panel), nullptr);
  // The sender comes before the panel.
  EXPECT_LT(sender->orderOfArrival(), panel->orderOfArrival());

  // An empty factory means that no panel is installed: openLevel then returns null but still adds
  // the sender, which is why the child count grows by one.
  scaffold::setLevelPanel({});
  const size_t children = screen->getChildrenCount();
  EXPECT_EQ(scaffold::openLevel(screen, "Phase4_SheepHairCut"), nullptr) << "no panel installed";
  EXPECT_EQ(screen->getChildrenCount(), children + 1) << "only the sender";
}

TEST_F(ScaffoldTest, OpenLevelWithoutPromotionCallsMakesNoHostCall) {
  engine::Layer* screen = runScreen();
  // The false turns off the host calls only; the hit is still attempted and leaves its log line.
  scaffold::openLevel(screen, "Phase6_fruitCollection", false);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(logs.count("no hit for Phase6_fruitCollection"), 1u);
}

TEST_F(ScaffoldTest, NavigateOpensTheScreenRegisteredAsTheLevelMapWithoutTransition) {
  engine::ScreenRegistry::add("LevelScreen", [] { return ProbePanel::scene(); });
  runScreen();
  engine::Scene* before = engine::Director::instance().getRunningScene();
  scaffold::Navigate();
  // Navigate only requests the change. The old scene keeps running until the next frame, so the
  // code that asked for it can finish first.
  EXPECT_EQ(engine::Director::instance().getRunningScene(), before) << "at the end of the frame";
  frames(1);
  EXPECT_FALSE(engine::Director::instance().isInTransition());
  engine::Scene* after = engine::Director::instance().getRunningScene();
  ASSERT_NE(after, before);
  ASSERT_EQ(after->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<ProbePanel*>(after->getChildren()[0].get()), nullptr);
}

TEST_F(ScaffoldTest, WithoutARegisteredLevelMapNavigateLogsAndStays) {
  runScreen();
  engine::Scene* before = engine::Director::instance().getRunningScene();
  EXPECT_FALSE(scaffold::sceneOf("LevelScreen"));
  scaffold::Navigate();
  frames(1);
  EXPECT_EQ(engine::Director::instance().getRunningScene(), before);
  // One line comes from the direct sceneOf call and one from Navigate.
  EXPECT_EQ(logs.count("no screen LevelScreen is registered"), 2u);
}

TEST_F(ScaffoldTest, OnceAWayOutIsUnderWayAnotherBuildsNothing) {
  // Each row: the first way out, then a second one asked for in the same frame and, for a fade,
  // again half way through it. Only the first next screen is ever built.
  struct Case {
    const char* name;
    float fade;
  } cases[] = {{"plain", 0.0f}, {"fade", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's scene so that the next case starts with no way out pending.
    engine::Director::instance().reset();
    ProbeScreen::builds = 0;
    logs.clear();
    runScreen();
    auto make = [] { return ProbeScreen::scene(); };
    EXPECT_TRUE(scaffold::leaveTo("ProbeScreen", make, c.fade));
    // Asked for in the same frame as the first, before the scene has changed, so the refusal
    // cannot depend on the new scene already running.
    EXPECT_FALSE(scaffold::leaveTo("the second screen", make));
    frames(1);
    if (c.fade > 0) {
      // At 60 frames a second the 0.5 s fade lasts about 30 frames. Eleven have run at this point,
      // so the fade is still going; the 30 after the third request carry it past its end.
      frames(10);
      EXPECT_TRUE(engine::Director::instance().isInTransition());
      EXPECT_FALSE(scaffold::leaveTo("the third screen", make, c.fade));
      frames(30);
    }
    EXPECT_FALSE(engine::Director::instance().isInTransition());
    EXPECT_EQ(ProbeScreen::builds, 1);
    EXPECT_EQ(logs.count("way out to the second screen dropped: the screen is already being left"),
              1u);
    // The third request is made only in the fade case, so the plain case must log nothing for it.
    EXPECT_EQ(logs.count("way out to the third screen dropped"), c.fade > 0 ? 1u : 0u);
    // Over: the new screen may leave in its turn.
    EXPECT_TRUE(scaffold::leaveTo("ProbeScreen", make));
    frames(1);
    EXPECT_EQ(ProbeScreen::builds, 2);
  }
}

TEST_F(ScaffoldTest, TouchPointIsTheFirstTouchInGlCoordinates) {
  // The frame is twice the 1024 x 768 design size, so touch positions are halved. y is flipped as
  // well: (1024, 0) at the top edge becomes (512, 768).
  engine::Director::instance().setFrameSize(2048, 1536);
  engine::Ptr<engine::Touch> t = engine::Touch::create(3);
  t->setStart({1024, 0});
  engine::Ptr<engine::Touch> other = engine::Touch::create(4);
  // The second touch would give (0, 768); it is there to show that only the first one counts.
  other->setStart({0, 0});
  const engine::TouchSet set{t.get(), other.get()};
  const engine::Vec2 gl = scaffold::touchPoint(set);
  EXPECT_EQ(gl.x, 512.0f);
  EXPECT_EQ(gl.y, 768.0f);

  engine::Ptr<engine::Node> node = engine::Node::create();
  node->setPosition(100, 100);
  // Relative to a node at (100, 100), the point (512, 768) becomes (412, 668).
  const engine::Vec2 local = scaffold::touchPointIn(node.get(), set);
  EXPECT_FLOAT_EQ(local.x, 412.0f);
  EXPECT_FLOAT_EQ(local.y, 668.0f);

  // An empty set gives the origin, which a caller cannot tell from a real touch at (0, 0).
  const engine::Vec2 none = scaffold::touchPoint({});
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
}

TEST_F(ScaffoldTest, TouchPointLogLines) {
  logs.clear();
  // Coordinates are rounded, not cut: 512.4 gives 512 and 383.6 gives 384. The splash variant also
  // pads to two places, so 5 is printed with a leading space. Each line is followed by its own
  // rule of 44 signs.
  scaffold::logTouchPoint({512.4f, 383.6f});
  scaffold::logSplashTouchPoint({5.0f, 700.0f});
  const std::string rule(44, '=');
  EXPECT_EQ(logs.lines(),
            (std::vector<std::string>{"POSX*512,POSY*384", rule, "ccp(POSX* 5,POSY*700)", rule}));
}

}  // namespace
