/*
 * Runs eye blinks and breathing loops on a stepped clock and checks when each visible change
 * comes. Tests start a loop from a row of the kit's tables, advance it with frames() or seconds(),
 * then read image names, scales, positions or rotations. Expected timings are written out again
 * here and two table sizes are compared, so a row added to either table needs a matching case. The
 * last test passes null sprites.
 */
#include "app/kit/idle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

using kittest::kSx;
using kittest::kSy;

class IdleTest : public kittest::KitTest {};

// A level with the two members of the texture-swap blink.
class BlinkingLevel : public engine::Layer {
 public:
  static engine::Ptr<BlinkingLevel> create() {
    engine::Ptr<BlinkingLevel> level(new BlinkingLevel);
    level->init();
    level->eye = level->addChild(engine::Sprite::create("Char1_eye_open.png"));
    return level;
  }
  // The repeating schedule calls this member; closeEye() shows the closed picture and has the
  // level call eye_blink1() after a delay, which opens the eye again.
  void eye_blink() { kit::closeEye(this, &BlinkingLevel::eye_blink1, eye, kit::kEyeSwapBlink); }
  void eye_blink1() { kit::openEye(eye, kit::kEyeSwapBlink); }
  engine::Sprite* eye = nullptr;
};

// Level 7: closed every 3.0 s, open again 0.15 s later.
TEST_F(IdleTest, TheSwapBlinkClosesTheEyeEveryIntervalAndOpensItALittleLater) {
  BlinkingLevel* level = scene->addChild(BlinkingLevel::create());
  level->schedule(&BlinkingLevel::eye_blink, kit::kEyeSwapBlink.every);
  for (int blink = 0; blink < 2; ++blink) {
    SCOPED_TRACE(blink);
    // Waiting relative to now() keeps frame rounding from adding up. The first round reads at 2.95
    // s (open), 3.05 and 3.13 (closed) and 3.17 (open), around the closing at 3.0 and the opening
    // at 3.15.
    const double at = 3.0 * (blink + 1);
    seconds(at - kittest::now() - 0.05);
    EXPECT_EQ(level->eye->getImageName(), "Char1_eye_open.png");
    seconds(0.1);
    EXPECT_EQ(level->eye->getImageName(), "Char1_eye_close.png");
    seconds(0.08);
    EXPECT_EQ(level->eye->getImageName(), "Char1_eye_close.png") << "open 0.15 s after closing";
    seconds(0.04);
    EXPECT_EQ(level->eye->getImageName(), "Char1_eye_open.png");
  }
  // A blink pending when the level goes is cancelled with it.
  seconds(2.75);
  // The clock is near 8.92 s, before the scheduled blink at 9.0, so this direct call leaves the
  // opening pending. The 0.3 s after the removal run past both times, and level must not be used
  // by then.
  level->eye_blink();
  level->removeFromParent();
  seconds(0.3);
}

struct FrameBlinkCase {
  int level;
  double every, perFrame;
  std::vector<std::string> first, second;
};

TEST_F(IdleTest, FrameBlinksShowTheirFramesOnOneOrTwoSprites) {
  const std::vector<std::string> left = {"phase1_char1_eyecl_L.png", "phase1_char1_eyeop_L.png",
                                         "phase1_char1_eyecl_L.png", "phase1_char1_eyeop_L.png"};
  const std::vector<std::string> right = {"phase1_char1_eyecl_R.png", "phase1_char1_eyeop_R.png",
                                          "phase1_char1_eyecl_R.png", "phase1_char1_eyeop_R.png"};
  const FrameBlinkCase cases[] = {
      {1, 4.0, 0.05, left, right},
      {14, 4.0, 0.1, left, right},
      {6, 2.0, 0.2, {"phase6_char_face-02.png", "phase6_char_face-01.png"}, {}},
  };
  EXPECT_EQ(std::size(kit::kFrameBlinks), std::size(cases)) << "a level too many or few";
  for (const FrameBlinkCase& c : cases) {
    SCOPED_TRACE(c.level);
    const kit::FrameBlink* row =
        kittest::findRow(kit::kFrameBlinks, [&](const auto& r) { return r.level == c.level; });
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->every, float(c.every)) << "the level repeats the blink this often";
    engine::Sprite* first = scene->addChild(engine::Sprite::create("eye.png"));
    engine::Sprite* second = scene->addChild(engine::Sprite::create("eye.png"));
    kit::blink(*row, first, second);
    // Gives 3, 6 and 12 frames for the three rows. Rounding matters because a cast would cut a
    // product just under a whole number.
    const int perFrame = int(std::lround(c.perFrame * 60));
    // One pass takes 1 + (perFrame - 2) + 1 frames, exactly one picture's turn, so the next pass
    // begins on the next picture. perFrame must be at least 2.
    for (size_t k = 0; k < c.first.size(); ++k) {
      frames(1);
      EXPECT_EQ(first->getImageName(), c.first[k]) << k;
      EXPECT_EQ(second->getImageName(), c.second.empty() ? "eye.png" : c.second[k]) << k;
      frames(perFrame - 2);
      EXPECT_EQ(first->getImageName(), c.first[k]) << k << ": still shown at the frame's end";
      frames(1);
    }
    frames(perFrame + 1);
    EXPECT_EQ(first->getImageName(), c.first.back()) << "the last frame stays";
    first->removeFromParent();
    second->removeFromParent();
  }
}

struct BreathForm {
  const char* name;
  std::function<void(engine::Node*, const kit::BreathRow&)> run;
  // Whether the part stands as breathed in, as at rest.
  std::function<bool(const engine::Node*)> in, out;
};

TEST_F(IdleTest, EveryBreathingRowBreathesInOutAndRestsForEver) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  const BreathForm forms[] = {
      {"scale", [](engine::Node* n, const kit::BreathRow& r) { kit::breatheScaleY(n, r, 0.9f); },
       [&](const engine::Node* n) {
         return near(n->getScaleY(), 0.9f * kSy) && near(n->getScaleX(), kSx);
       },
       [&](const engine::Node* n) { return near(n->getScaleY(), kSy); }},
      {"move",
       [](engine::Node* n, const kit::BreathRow& r) {
         kit::breatheMove(n, r, {0, -5});
       },
       [&](const engine::Node* n) { return near(n->getPositionY(), 300 - 5 * kSy); },
       [&](const engine::Node* n) { return near(n->getPositionY(), 300); }},
      {"turn", [](engine::Node* n, const kit::BreathRow& r) { kit::breatheTurn(n, r, -5); },
       [&](const engine::Node* n) { return near(n->getRotation(), -5); },
       [&](const engine::Node* n) { return near(n->getRotation(), 0); }},
  };
  const struct {
    int level;
    const char* member;
    double before, in, out, rest;
  } cases[] = {
      {8, "Cow_Breath", 3.0, 0.5, 0.2, 0.0},   {7, "Char2_Breath", 2.0, 1.0, 0.5, 0.0},
      {11, "Cat1_Breath", 0.0, 2.0, 2.0, 3.0}, {11, "Cat2_Breath", 0.0, 2.0, 2.0, 2.0},
      {11, "Cat3_Breath", 0.0, 2.0, 2.0, 1.5},
  };
  EXPECT_EQ(std::size(kit::kBreaths), std::size(cases)) << "a member too many or few";
  for (const auto& c : cases) {
    const kit::BreathRow* found = kittest::findRow(kit::kBreaths, [&](const auto& r) {
      return r.level == c.level && std::string(r.member) == c.member;
    });
    ASSERT_NE(found, nullptr) << c.member;
    const kit::BreathRow& row = *found;
    for (const BreathForm& form : forms) {
      SCOPED_TRACE(std::string(c.member) + ", " + form.name);
      engine::Sprite* part = scene->addChild(engine::Sprite::create("part.png"));
      part->setScale(kSx, kSy);
      part->setPosition(200, 300);
      // Turning by 0 degrees shows nothing but counts as an action, so the 2 below proves the loop
      // runs beside what was there.
      part->runAction(engine::rotateBy(100.0f, 0));  // left running
      form.run(part, row);
      EXPECT_EQ(part->getNumberOfRunningActions(), 2u);
      const double period = c.before + c.in + c.out + c.rest;
      // The times, from the call, at which the part arrives breathed in and back at rest.
      std::vector<double> inAt, outAt;
      const double start = kittest::now();
      bool wasIn = false;
      // The extra 0.1 s lets the second breath finish a little late and is too short for a third,
      // whose shortest intake is 0.5 s.
      while (kittest::now() - start < 2 * period + 0.1) {
        frames(1);
        const double t = kittest::now() - start;
        // The part also stands at rest before its first breath, so a return to rest is recorded
        // only after a breath in.
        if (!wasIn && form.in(part)) inAt.push_back(t), wasIn = true;
        if (wasIn && form.out(part)) outAt.push_back(t), wasIn = false;
      }
      ASSERT_EQ(inAt.size(), 2u);
      ASSERT_EQ(outAt.size(), 2u);
      for (size_t k = 0; k < 2; ++k) {
        // The wait before a breath recurs in each period. Cow_Breath has a period of 3.0 + 0.5 +
        // 0.2 = 3.7 s, so its second round has t0 = 6.7, with arrivals at 7.2 and 7.4.
        const double t0 = double(k) * period + c.before;
        EXPECT_NEAR(inAt[k], t0 + c.in, 2.5 / 60) << k;
        EXPECT_NEAR(outAt[k], t0 + c.in + c.out, 2.5 / 60) << k;
      }
      part->removeFromParent();
    }
  }
}

// A level whose part is missing (null) gets no idle loop and no crash: no action is started, and
// a blink with one sprite present runs on that sprite only.
TEST_F(IdleTest, MissingPartsAreIgnored) {
  engine::ActionManager& actions = engine::Director::instance().getActionManager();
  const kit::BreathRow& row = kit::breathOf(8, "Cow_Breath");
  kit::breatheScaleY(nullptr, row, 0.9f);
  kit::breatheMove(nullptr, row, {1, 1});
  kit::breatheTurn(nullptr, row, 3);
  kit::openEye(nullptr, kit::kEyeSwapBlink);
  kit::blink(kit::frameBlinkOf(1), nullptr, nullptr);
  // The count spans the whole action manager, so it holds only while nothing else in the test has
  // started an action.
  EXPECT_EQ(actions.targetCount(), 0u) << "no action for a missing part";

  engine::Sprite* left = scene->addChild(engine::Sprite::create("eye.png"));
  kit::blink(kit::frameBlinkOf(1), left, nullptr);
  EXPECT_EQ(actions.targetCount(), 1u);
  EXPECT_EQ(left->getNumberOfRunningActions(), 1u);
  // Level 1 keeps each picture for 3 frames, so the first is still showing after 2.
  frames(2);
  EXPECT_EQ(left->getImageName(), "phase1_char1_eyecl_L.png");
}

}  // namespace
