/*
 * Checks the jelly effects of MyEffect and the SoundAction that plays a sound for a set time
 * inside an action sequence. The effects are started on a sprite with a known rest pose and
 * sampled frame by frame, recording peaks, end scale and duration. The sounds are checked through
 * the play and stop events that the fixture collects, matched by id and time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/actions/actions.h"
#include "kit_fixture.h"
#include "widgets/MyEffect.h"
#include "widgets/SoundAction.h"

namespace {

using kittest::kB;
using kittest::kSx;
using kittest::kSy;

class EffectsTest : public kittest::KitTest {
 protected:
  // The fixed pose is the baseline of the checks: lift is measured from y 200, and scales are
  // compared with (kSx, kSy).
  engine::Sprite* restingSprite() {
    engine::Sprite* s = scene->addChild(engine::Sprite::create("jelly.png"));
    s->setPosition(300, 200);
    s->setScale(kSx, kSy);
    return s;
  }
};

TEST_F(EffectsTest, BouncingJellyWobblesHopsOnceAndComesBackToRest) {
  engine::Sprite* s = restingSprite();
  MyEffect::BouncingJelly(s, 0.1f, 0);
  float highest = 0, widest = 0;
  int hops = 0;
  bool up = false;
  float last = 0;
  // The limit of 40 frames ends the loop if the effect never does.
  for (int k = 0; k < 40 && s->getNumberOfRunningActions() > 0; ++k) {
    frames(1);
    const float lift = s->getPositionY() - 200;
    // Counts the start of a rise, not each rising frame: up stays set until the sprite falls
    // again. The small threshold keeps rounding from counting as movement.
    if (lift > last + 1e-4f && !up) up = true, ++hops;
    if (lift < last - 1e-4f) up = false;
    last = lift;
    highest = std::max(highest, lift);
    widest = std::max(widest, s->getScaleX());
    EXPECT_FLOAT_EQ(s->getPositionX(), 300);
  }
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  EXPECT_NEAR(engine::Director::instance().getTotalTime(), 0.5, 1.5 * kittest::kFrame);
  EXPECT_EQ(hops, 1);
  // The top of the hop can fall between two frames, so the highest sample may lie a little below
  // the true peak.
  EXPECT_NEAR(highest, 25 * kSy, 0.6f);
  EXPECT_NEAR(widest, 1.2f * kSx, 1e-4f);
  EXPECT_FLOAT_EQ(s->getScaleX(), kSx);
  EXPECT_FLOAT_EQ(s->getScaleY(), kSy);
  EXPECT_FLOAT_EQ(s->getPositionY(), 200);
}

// The times show how the arguments add up: BouncingJelly takes five times 0.1 s plus its 0.3 s
// delay = 0.8 s, and SmartJelly 0.2 + 0.1 = 0.3 s. ShakingJelly takes 0.5 s although its third
// argument is 99. The last two end at kB on both axes, not at the scale they started from. A peak
// of 0 in the table means that it is not checked.
TEST_F(EffectsTest, JelliesEndAtTheirRestScaleAfterTheirTime) {
  struct Case {
    const char* name;
    std::function<void(engine::Sprite*)> run;
    double seconds;
    float endX, endY;
    float peakX, peakY;  // the largest scale on the way
  } cases[] = {
      {"BouncingJelly after a delay",
       [](engine::Sprite* s) { MyEffect::BouncingJelly(s, 0.1f, 0.3f); }, 0.8, kSx, kSy, 1.2f * kSx,
       kSy},
      {"SmartJelly", [](engine::Sprite* s) { MyEffect::SmartJelly(s, 0.2f, 0.1f); }, 0.3, kB, kB, 0,
       0},
      {"ShakingJelly", [](engine::Sprite* s) { MyEffect::ShakingJelly(s, 0.1f, 99.0f); }, 0.5, kB,
       kB, 1.2f * kSx, 1.2f * kB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Sprite* s = restingSprite();
    // An endless action runs beside the effect to show that the effect does not stop others. It is
    // also why the loop below waits for a count of 1 and not 0.
    s->runAction(engine::forever(engine::rotateBy(1.0f, 30)));
    const double start = engine::Director::instance().getTotalTime();
    c.run(s);
    EXPECT_EQ(s->getNumberOfRunningActions(), 2u) << "running actions are left alone";
    float peakX = 0, peakY = 0;
    while (s->getNumberOfRunningActions() > 1 &&
           engine::Director::instance().getTotalTime() - start < 2.0) {
      frames(1);
      peakX = std::max(peakX, s->getScaleX());
      peakY = std::max(peakY, s->getScaleY());
    }
    EXPECT_NEAR(engine::Director::instance().getTotalTime() - start, c.seconds,
                1.5 * kittest::kFrame);
    EXPECT_NEAR(s->getScaleX(), c.endX, 1e-4f);
    EXPECT_NEAR(s->getScaleY(), c.endY, 1e-4f);
    if (c.peakX > 0) {
      EXPECT_NEAR(peakX, c.peakX, 1e-4f);
    }
    if (c.peakY > 0) {
      EXPECT_NEAR(peakY, c.peakY, 1e-4f);
    }
    s->removeFromParent();
  }
}

TEST_F(EffectsTest, SmartJellySquashesFirstOverItsThirdArgument) {
  engine::Sprite* s = restingSprite();
  MyEffect::SmartJelly(s, 1.0f, 0.2f);
  // One frame beyond the 0.2 s makes sure that the squash has reached its end; x must not have
  // changed by then.
  seconds(0.2 + kittest::kFrame);
  EXPECT_NEAR(s->getScaleY(), 0.4f * kSy, 1e-4f);
  EXPECT_NEAR(s->getScaleX(), kSx, 1e-4f);
}

// A null sprite is logged once per call and does nothing else.
TEST_F(EffectsTest, AMissingSpriteIsLoggedAndIgnored) {
  MyEffect::BouncingJelly(nullptr, 0.1f, 0);
  MyEffect::ShakingJelly(nullptr, 0.1f, 0);
  EXPECT_EQ(logs.count("no sprite"), 2u);
}

// A sound action inside a sequence is cut when its time is up, in the frame the next action
// starts; a longer one waits its full time.
TEST_F(EffectsTest, SoundActionLastsItsDurationAndTheNextActionStartsAsItIsCut) {
  for (float duration : {0.5f, 3.0f}) {
    SCOPED_TRACE(duration);
    events.clear();
    engine::Node* target = scene->addChild(engine::Node::create());
    double next = -1;
    engine::Ptr<SoundAction> sound = SoundAction::create("aww the pigs are dirty.mp3", duration);
    ASSERT_TRUE(sound);
    target->runAction(
        engine::seq(engine::delay(0.25f), sound, engine::call([&] { next = kittest::now(); })));
    // The sound starts at 0.25 s and ends at 0.25 + duration, so this leaves a quarter of a second
    // for the next action to be seen.
    seconds(duration + 0.5);

    const auto plays = sounds("play");
    const auto stops = sounds("stop");
    ASSERT_EQ(plays.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(plays[0].value("file", ""), "aww the pigs are dirty.mp3");
    // The default is true, so an event without the field fails here instead of passing as not
    // looped.
    EXPECT_FALSE(plays[0].value("loop", true));
    EXPECT_EQ(stops[0].value("id", 0u), plays[0].value("id", 0u));
    EXPECT_EQ(sound->getID(), plays[0].value("id", 0u));
    EXPECT_NEAR(stops[0].value("t", 0.0) - plays[0].value("t", 0.0), duration,
                1.5 * kittest::kFrame);
    EXPECT_NEAR(next, stops[0].value("t", 0.0), 1e-6) << "the same frame";
    target->removeFromParent();
  }
}

TEST_F(EffectsTest, StoppingAllActionsOfTheTargetStopsTheSoundAtOnce) {
  engine::Node* target = scene->addChild(engine::Node::create());
  target->runAction(SoundAction::create("shower please.mp3", 1.59f));
  seconds(0.3);
  ASSERT_EQ(sounds("play").size(), 1u);
  EXPECT_TRUE(sounds("stop").empty());
  // No frame is run after this, so the stop event must come from the call itself.
  target->stopAllActions();
  ASSERT_EQ(sounds("stop").size(), 1u);
  EXPECT_EQ(sounds("stop")[0].value("id", 0u), sounds("play")[0].value("id", 0u));
  // Runs to 2.3 s, past the sound's own end at 0.3 + 1.29 s at the latest, so a second stop at
  // that time would show.
  seconds(2.0);
  EXPECT_EQ(sounds("stop").size(), 1u) << "stopped once";
}

TEST_F(EffectsTest, SoundActionCopiesAndRefusesADurationThatIsNotANumber) {
  engine::Ptr<SoundAction> a = SoundAction::create("pig jump & go.mp3", 0.35f);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getID(), 0u);
  // Both copy() and reverse() give a new action with the same file and duration; a sound has no
  // backward form.
  for (engine::Ptr<SoundAction> b : {a->copy(), a->reverse()}) {
    ASSERT_TRUE(b);
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->getFileName(), "pig jump & go.mp3");
    EXPECT_FLOAT_EQ(b->getDuration(), 0.35f);
  }
  // A NaN duration gives null and one log line, so a caller has to check the result before using
  // it.
  EXPECT_FALSE(SoundAction::create("x.mp3", std::nanf("")));
  EXPECT_EQ(logs.count("not a number"), 1u);
  a->stop();  // never started: nothing to stop
  EXPECT_TRUE(sounds("stop").empty());
}

}  // namespace
