/*
 * Follows a text from the host through to a scaled scene: the number is parsed from the text,
 * turned into a factor that depends on the side of the banner, and applied to the running scene by
 * ScaleMyView. The scene tests share a fixture that starts a screen and empties the log. They set
 * the banner's side in the store, make the call, look at the globals, the store, the log and the
 * scene, and step frames where the animation has to move. The parsing and factor tests need none
 * of that and call the functions directly.
 */
#include "app/view_scale.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/globals.h"
#include "app/host_callbacks.h"
#include "app_fixture.h"
#include "engine/core/director.h"

namespace {

struct ParseCase {
  const char* text;
  int expected;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheLeadingDecimalNumber) {
  EXPECT_EQ(parseViewScaleNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

// Leading white space and a single sign are accepted, reading stops at the first character that is
// not a digit, and a text without a number gives 0. Values beyond int are clamped, so 2147483648
// gives 2147483647 instead of wrapping. Leading zeros must not count as overflow: the long run of
// zeros before 42 still gives 42.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"89", 89}, ParseCase{"  -5x", -5}, ParseCase{"+12", 12},
                      ParseCase{"abc", 0}, ParseCase{"", 0}, ParseCase{"\t\n\v\f\r 7", 7},
                      ParseCase{"0089", 89}, ParseCase{"12 34", 12}, ParseCase{"- 5", 0},
                      ParseCase{"+-5", 0}, ParseCase{"-", 0}, ParseCase{"x12", 0},
                      ParseCase{"2147483647", INT_MAX}, ParseCase{"-2147483648", INT_MIN},
                      ParseCase{"2147483648", INT_MAX}, ParseCase{"-2147483649", INT_MIN},
                      ParseCase{"99999999999999999999", INT_MAX},
                      ParseCase{"-99999999999999999999", INT_MIN},
                      ParseCase{"000000000000000000000000042", 42},
                      ParseCase{"999999999999999999999999999999999999999999x", INT_MAX}));

// The factor is the number plus one, over 100, and false takes 0.01 off again: 89 gives 0.90 with
// true and 0.89 with false.
TEST(ViewScaleFor, BannerAtTheTopTakesOnePercentMore) {
  EXPECT_EQ(viewScaleFor(89, true), 0.9f);
  EXPECT_EQ(viewScaleFor(99, true), 1.0f);
  EXPECT_EQ(viewScaleFor(99, false), 0.99f);
  // The comparison is exact, so the expected value repeats the float and double steps; writing
  // 0.89f could differ in the last bit.
  EXPECT_EQ(viewScaleFor(89, false), static_cast<float>(static_cast<double>(0.9f) - 0.01));
  EXPECT_EQ(viewScaleFor(-1, true), 0.0f);
  // INT_MAX + 1 does not wrap to a negative number.
  EXPECT_GT(viewScaleFor(INT_MAX, true), 2.0e7f);
}

class ScaleMyViewTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    runScreen();
    scene = engine::Director::instance().getRunningScene();
    // Emptied last, because the tests compare the whole list of lines and the start of the screen
    // must not add to it.
    logs.clear();
  }
  // Borrowed, and fixed at set-up: a test that replaces the scene has to ask the Director for the
  // new one.
  engine::Scene* scene = nullptr;
};

TEST_F(ScaleMyViewTest, BannerAtTheBottomShrinksTheSceneFromItsTopOverHalfASecond) {
  store.setBool("Ad_Gravity_Bottom", true);
  const int flushes = store.flushCount();
  ScaleMyView("89");

  EXPECT_TRUE(IsScaleWithAnimation);
  EXPECT_EQ(ScalePixels, 90.0f);
  EXPECT_EQ(scene->getAnchorPoint().x, 0.5f);
  EXPECT_EQ(scene->getAnchorPoint().y, 1.0f);
  // The height is still full right after the call, since the shrinking is an action that needs
  // frames to pass.
  EXPECT_EQ(scene->getScaleY(), 1.0f);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.9f);
  EXPECT_EQ(store.flushCount(), flushes + 1);
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Scale : 0.900000", "89 View Scale"}));

  // The scaling takes 30 frames after its first step, so 15 frames land between the two ends and
  // 31 in total reach 0.9.
  frames(15);
  EXPECT_LT(scene->getScaleY(), 1.0f);
  EXPECT_GT(scene->getScaleY(), 0.9f);
  frames(16);  // the action's first step is at time 0
  EXPECT_FLOAT_EQ(scene->getScaleY(), 0.9f);
  EXPECT_EQ(scene->getScaleX(), 1.0f);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);

  // The same call again: only the two log lines.
  logs.clear();
  ScaleMyView("89");
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Scale : 0.900000", "89 View Scale"}));
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(store.flushCount(), flushes + 1);
  EXPECT_FLOAT_EQ(scene->getScaleY(), 0.9f);
}

TEST_F(ScaleMyViewTest, BannerAtTheTopKeepsTheBottomInPlace) {
  store.setBool("Ad_Gravity_Bottom", false);
  ScaleMyView("99");
  EXPECT_EQ(scene->getAnchorPoint().x, 0.5f);
  // The anchor is the point that stays put while the scene shrinks. With y at 0 the bottom edge
  // holds and the room opens at the top, where the banner is.
  EXPECT_EQ(scene->getAnchorPoint().y, 0.0f);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.99f);
  EXPECT_EQ(logs.count("Scale : 0.990000"), 1u);
  frames(31);
  EXPECT_FLOAT_EQ(scene->getScaleY(), 0.99f);
}

TEST_F(ScaleMyViewTest, ANewScaleStartsAgainFromFullHeight) {
  store.setBool("Ad_Gravity_Bottom", true);
  ScaleMyView("89");
  frames(10);
  ScaleMyView("49");
  // Ten frames of the first scaling have already lowered the height, so exactly 1 here shows that
  // the second call put it back before starting towards 0.5.
  EXPECT_EQ(scene->getScaleY(), 1.0f);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 1u) << "the earlier scaling is replaced";
  frames(31);
  EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.5f);
}

TEST_F(ScaleMyViewTest, JunkTextsAndScalesOutsideHalfToFullChangeNothing) {
  // The banner's side matters at the edges: 49 is refused here with the banner at the top (0.49),
  // while at the bottom it would give 0.50 and pass. -1 is a number, so it fails by its range
  // (0.0) and not as junk, and the twenty nines are clamped to 2147483647 before the range is
  // checked.
  struct Case {
    const char* text;
    bool bannerAtBottom;
    const char* logLine;
  } cases[] = {
      {"abc", true, "ScaleMyView: \"abc\" is not a number; the view keeps its scale"},
      {"", true, "ScaleMyView: \"\" is not a number; the view keeps its scale"},
      {"  -x9", false, "ScaleMyView: \"  -x9\" is not a number; the view keeps its scale"},
      {"-1", true,
       "ScaleMyView: -1 gives the scale 0.000000, outside 0.5 to 1.0; the view keeps "
       "its scale"},
      {"48", true,
       "ScaleMyView: 48 gives the scale 0.490000, outside 0.5 to 1.0; the view keeps "
       "its scale"},
      {"100", true,
       "ScaleMyView: 100 gives the scale 1.010000, outside 0.5 to 1.0; the view "
       "keeps its scale"},
      {"49", false,
       "ScaleMyView: 49 gives the scale 0.490000, outside 0.5 to 1.0; the view keeps "
       "its scale"},
      {"99999999999999999999", true,
       "ScaleMyView: 2147483647 gives the scale 21474836.000000, outside 0.5 to 1.0; the view "
       "keeps its scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store.setBool("Ad_Gravity_Bottom", c.bannerAtBottom);
    // Set anew for each case, so that the check below proves the call left the stored ratio alone.
    store.setFloat("Scale_Ratio", 1.0f);
    const int flushes = store.flushCount();
    logs.clear();
    ScaleMyView(c.text);
    EXPECT_EQ(logs.lines(), std::vector<std::string>{c.logLine});
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(store.getFloat("Scale_Ratio"), 1.0f);
    EXPECT_EQ(store.flushCount(), flushes);
    EXPECT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    // A refused text must leave the anchor in the middle too, so the refusal has to come before
    // the scene is touched.
    EXPECT_EQ(scene->getAnchorPoint().y, 0.5f);
  }
}

TEST_F(ScaleMyViewTest, TheEdgesOfTheRangeScale) {
  // Both ends of the range are included, for either side: 49 + 1 and 50 give 0.5, 99 + 1 and 100
  // give 1.0.
  struct Case {
    const char* text;
    bool bannerAtBottom;
    float scale;
  } cases[] = {{"49", true, 0.5f}, {"+99", true, 1.0f}, {" 50", false, 0.5f}, {"100", false, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new scene for each case keeps the scale and anchor of the one before out of the result;
    // the frame lets the Director switch to it.
    engine::Director::instance().replaceScene(engine::Scene::create());
    frames(1);
    store.setBool("Ad_Gravity_Bottom", c.bannerAtBottom);
    // 0.7 is none of the expected scales, so finding it again afterwards means nothing was
    // written.
    store.setFloat("Scale_Ratio", 0.7f);
    ScaleMyView(c.text);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_EQ(store.getFloat("Scale_Ratio"), c.scale == 1.0f ? 0.7f : c.scale)
        << "a full scale is the scene's own: nothing to store";
    frames(31);
    EXPECT_FLOAT_EQ(engine::Director::instance().getRunningScene()->getScaleY(), c.scale);
  }
}

TEST_F(ScaleMyViewTest, ASceneBuiltLaterStartsUnscaled) {
  store.setBool("Ad_Gravity_Bottom", true);
  ScaleMyView("89");
  frames(31);
  engine::Director::instance().replaceScene(engine::Scene::create());
  frames(1);
  engine::Scene* next = engine::Director::instance().getRunningScene();
  ASSERT_NE(next, scene);
  EXPECT_EQ(next->getScaleY(), 1.0f);
}

TEST_F(ScaleMyViewTest, NoRunningSceneOnlyLogs) {
  engine::Director::instance().reset();
  store.setBool("Ad_Gravity_Bottom", true);
  const int flushes = store.flushCount();
  ScaleMyView("89");
  EXPECT_EQ(store.flushCount(), flushes);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.0f);
  EXPECT_EQ(logs.count("89 View Scale"), 1u);
}

TEST_F(ScaleMyViewTest, ReachesTheGameByItsHostName) {
  store.setBool("Ad_Gravity_Bottom", true);
  installHostCallbacks();
  // The text arrives as the host sends it: the spaces and "px" are ignored, and 79 + 1 gives 0.8.
  EXPECT_TRUE(engine::HostCalls::deliver("ScaleMyView", "  79 px"));
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.8f);
}

}  // namespace
