/*
 * Runs blinks and breathing in stepped time and checks when each change shows. The swap blink goes
 * through a small level of its own, whose repeating timer closes the eye and whose second member
 * opens it again. Frame blinks are read off the image names one frame at a time, and breathing is
 * checked by recording when a part arrives at each end of its movement. The tables' own rows
 * supply the timings, so a new row in a table that a test loops over is covered without further
 * code.
 */
#include "app/kit/idle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
    level->eye = level->addChild(engine::Sprite::create(kit::kEyeSwapBlink.open));
    return level;
  }
  // Hands eye_blink1 over as the member to call later. That pending call belongs to the level,
  // which is why removing the level cancels it.
  void eye_blink() { kit::closeEye(this, &BlinkingLevel::eye_blink1, eye, kit::kEyeSwapBlink); }
  void eye_blink1() { kit::openEye(eye, kit::kEyeSwapBlink); }
  engine::Sprite* eye = nullptr;
};

TEST_F(IdleTest, TheSwapBlinkClosesTheEyeEveryIntervalAndOpensItALittleLater) {
  BlinkingLevel* level = scene->addChild(BlinkingLevel::create());
  level->schedule(&BlinkingLevel::eye_blink, kit::kEyeSwapBlink.every);
  const double first = kit::kEyeSwapBlink.every, open = kit::kEyeSwapBlink.openAfter;
  // If the eye stayed closed for a whole interval or longer, blinks would overlap and the checks
  // below would mean nothing.
  ASSERT_LT(open, first);
  for (int blink = 0; blink < 2; ++blink) {
    SCOPED_TRACE(blink);
    const double at = first * (blink + 1);
    // Measured from the current time, so rounding to whole frames does not pile up from blink to
    // blink. This stops 0.05 s before the eye closes; the next two waits land 0.05 s after it
    // closes and 0.05 s after it opens.
    seconds(at - kittest::now() - 0.05);
    EXPECT_EQ(level->eye->getImageName(), kit::kEyeSwapBlink.open);
    seconds(0.1);
    EXPECT_EQ(level->eye->getImageName(), kit::kEyeSwapBlink.closed);
    seconds(open);
    EXPECT_EQ(level->eye->getImageName(), kit::kEyeSwapBlink.open);
  }
  // A blink pending when the level goes is cancelled with it.
  seconds(first - 2 * open);
  // Called directly so that an opening is still due when the level is removed; the wait of twice
  // openAfter then passes the time at which it would have run.
  level->eye_blink();
  level->removeFromParent();
  seconds(open * 2);
}

TEST_F(IdleTest, FrameBlinksShowTheirFramesOnOneOrTwoSprites) {
  for (const kit::FrameBlink& row : kit::kFrameBlinks) {
    SCOPED_TRACE(row.level);
    engine::Sprite* first = scene->addChild(engine::Sprite::create("eye.png"));
    engine::Sprite* second = scene->addChild(engine::Sprite::create("eye.png"));
    kit::blink(row, first, second);
    int shown = 0;
    // A row has room for four frames and a null ends it early. One frame is stepped before each
    // check, then the rest of perFrame: at 0.1 s, that would be 1 frame and then 5.
    for (int k = 0; k < 4 && row.first[size_t(k)]; ++k, ++shown) {
      frames(1);
      EXPECT_EQ(first->getImageName(), row.first[size_t(k)]) << k;
      if (row.second[size_t(k)]) {
        EXPECT_EQ(second->getImageName(), row.second[size_t(k)]) << k;
      }
      frames(int(std::lround(row.perFrame * 60)) - 1);
    }
    EXPECT_GE(shown, 2);
    if (!row.second[0]) {
      EXPECT_EQ(second->getImageName(), "eye.png") << "a one-sprite blink leaves the second alone";
    }
    first->removeFromParent();
    second->removeFromParent();
  }
}

// One way of breathing together with the tests for its two ends, so that a single loop can time
// scaling, moving and turning alike.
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
         // The width is checked too, since breathing in height must leave it at kSx.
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
  for (const kit::BreathRow& row : kit::kBreaths) {
    for (const BreathForm& form : forms) {
      SCOPED_TRACE(std::string(row.member) + ", " + form.name);
      engine::Sprite* part = scene->addChild(engine::Sprite::create("part.png"));
      part->setScale(kSx, kSy);
      part->setPosition(200, 300);
      part->runAction(engine::rotateBy(100.0f, 0));  // left running
      form.run(part, row);
      // The earlier action must survive, so breathing counts as one more beside it.
      EXPECT_EQ(part->getNumberOfRunningActions(), 2u);
      const double period = row.before + row.in + row.out + row.rest;
      // The times, from the call, at which the part arrives breathed in and back at rest.
      std::vector<double> inAt, outAt;
      const double start = kittest::now();
      bool wasIn = false;
      while (kittest::now() - start < 2 * period + 0.1) {
        frames(1);
        const double t = kittest::now() - start;
        // wasIn makes the two ends alternate, so a part resting at one end for many frames is
        // recorded once. It starts false, so the rest before the first breath is not taken for a
        // return.
        if (!wasIn && form.in(part)) inAt.push_back(t), wasIn = true;
        if (wasIn && form.out(part)) outAt.push_back(t), wasIn = false;
      }
      ASSERT_EQ(inAt.size(), 2u);
      ASSERT_EQ(outAt.size(), 2u);
      for (size_t k = 0; k < 2; ++k) {
        // The wait before the breath is part of every round. With before 0.5, in 1, out 1 and rest
        // 0.5, the second breath would be full at 3 + 0.5 + 1 = 4.5 s.
        const double t0 = double(k) * period + row.before;
        EXPECT_NEAR(inAt[k], t0 + row.in, 2.5 / 60) << k;
        EXPECT_NEAR(outAt[k], t0 + row.in + row.out, 2.5 / 60) << k;
      }
      part->removeFromParent();
    }
  }
}

TEST_F(IdleTest, MissingPartsAreIgnored) {
  const kit::BreathRow& row = kit::breathOf(8, "Cow_Breath");
  kit::breatheScaleY(nullptr, row, 0.9f);
  kit::breatheMove(nullptr, row, {1, 1});
  kit::breatheTurn(nullptr, row, 3);
  kit::openEye(nullptr, kit::kEyeSwapBlink);
  kit::blink(kit::frameBlinkOf(1), nullptr, nullptr);
  frames(2);
}

}  // namespace
