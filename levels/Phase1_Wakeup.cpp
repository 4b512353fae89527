/*
 * Drives the waking of the farmer from a table: init builds the night farm and starts the snoring,
 * and each accepted tap makes wakeFarmer play the row of kWakeStages that stage_ points at. When
 * the last row has been played, control passes to bringMorning and on through MornningEffect,
 * ViewDone and the completion to Shift, with no further touch needed. The scene's objects are
 * reached through farm_, while the level itself keeps the stage, the busy flag, the hint hand and
 * the id of the snoring sound.
 */
#include "levels/Phase1_Wakeup.h"

#include <array>
#include <iterator>

#include "engine/actions/actions.h"
#include "engine/base/log.h"

using namespace engine;

namespace {

// --- waking up ---

constexpr const char* kSnoring = "snoring.mp3";
constexpr const char* kSleepy = "he is sleepy.mp3";
constexpr const char* kRooster = "rooster.mp3";

// How the head moves when the farmer is woken: a nod to 2° and back, or a shake 2°, −2°, 0°.
enum class Head : uint8_t { Still, Nod, Shake };

// One row per accepted tap. A row that names a single sound leaves the second entry of lines null,
// which wakeFarmer skips.
struct WakeStage {
  std::array<const char*, 2> lines;  // played in this order; unused entries null
  Vec2 moonTo;
  Head head;
  bool hands;  // the hanging hands fling out (left −15°, right 15°) and back
};

// What each accepted tap on the farmer does, by the stage it finds. The fourth brings the morning
// (bringMorning); after it taps on the farmer do nothing.
constexpr WakeStage kWakeStages[] = {
    {{"aww too lazy to get up.mp3", "man sleeping emotion 1.mp3"}, {323, 671}, Head::Nod, true},
    {{"man sleeping emotion 2.mp3"}, {455, 709}, Head::Shake, false},
    {{"man sleeping emotion 3.mp3", "come on it's morning wake up.mp3"},
     {605, 716},
     Head::Shake,
     true},
    {{"very good get to work now.mp3"}, {1200, 518}, Head::Still, false},
};
// wakeFarmer guards its table index with kLastStage alone, so a row added or removed without
// changing that constant must not compile.
static_assert(std::size(kWakeStages) == Phase1_Wakeup::kLastStage);

// A nod takes 2 × 0.2 = 0.4 s and a shake 3 × 0.2 = 0.6 s, so both end well within the 1.5 s
// before another tap is accepted.
constexpr float kShakeStep = 0.2f;  // seconds per head or hand turn
constexpr float kShakeAngle = 2;
constexpr float kFlingAngle = 15;

constexpr Vec2 kSunRisesTo{233, 622};
constexpr float kSunrise = 1.0f;

}  // namespace

bool Phase1_Wakeup::init() {
  if (!XTLayer::init()) return false;
  scaffold::openLevel(this, "Phase1_Wakeup");
  setTouchEnabled(true);
  farm_.build(this, farm::kNightFarm);
  schedule(&Phase1_Wakeup::shineParticle, farm::kShineEvery);
  createHen();
  createcharacter();
  setHint();
  // The id is kept because bringMorning needs it to stop this one sound.
  snoringId_ = kit::playEffect(kSnoring, true);
  kit::playEffect(kSleepy);
  return true;
}

// --- the night ---

void Phase1_Wakeup::shineParticle() {
  farm_.shineParticle();
}

void Phase1_Wakeup::createHen() {
  farm_.createHen(this, farm::kNightFarm);
}

void Phase1_Wakeup::createcharacter() {
  farm_.createcharacter(this);
}

void Phase1_Wakeup::setHint() {
  hintHand_ = kit::addGeneralHint(this, kit::generalHintOf(1));
}

void Phase1_Wakeup::ShowHint() {
  if (hintHand_) hintHand_->setVisible(true);
}

void Phase1_Wakeup::setMove() {
  busy_ = 0;
}

// --- touches ---

void Phase1_Wakeup::xtTouchesBegan(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
  if (farm_.wobbleTreeAt(touch_)) return;

  // Only the body's box counts, so a tap on the head outside it is not taken. A tap while busy is
  // dropped, not queued.
  if (!farmerBody()->boundingBox().containsPoint(touch_) || busy_) return;
  busy_ = 1;
  scheduleOnce(&Phase1_Wakeup::setMove, kBusySeconds);
  wakeFarmer();
}

void Phase1_Wakeup::wakeFarmer() {
  if (stage_ >= kLastStage) return;
  // The row is read before stage_ goes up: the first tap finds stage_ 0 and plays row 0.
  const WakeStage& row = kWakeStages[stage_];
  for (const char* line : row.lines)
    if (line) kit::playEffect(line);
  farm_.moveMoon(row.moonTo);

  switch (row.head) {
    case Head::Still:
      break;
    case Head::Nod:
      headGroup()->stopAllActions();
      headGroup()->runAction(seq(rotateTo(kShakeStep, kShakeAngle), rotateTo(kShakeStep, 0)));
      break;
    case Head::Shake:
      headGroup()->stopAllActions();
      headGroup()->runAction(seq(rotateTo(kShakeStep, kShakeAngle),
                                 rotateTo(kShakeStep, -kShakeAngle), rotateTo(kShakeStep, 0)));
      break;
  }
  if (row.hands) {
    // The hands turn in opposite directions, and the 0.4 s fling is over before the next tap can
    // start another.
    leftHand()->runAction(seq(rotateTo(kShakeStep, -kFlingAngle), rotateTo(kShakeStep, 0)));
    rightHand()->runAction(seq(rotateTo(kShakeStep, kFlingAngle), rotateTo(kShakeStep, 0)));
  }

  if (hintHand_) hintHand_->setVisible(false);
  // Drops the reminder left by the previous tap, so the 4 s wait starts afresh. After the last tap
  // none is scheduled and the hand stays hidden.
  unschedule(&Phase1_Wakeup::ShowHint);
  ++stage_;
  // The fourth tap raises stage_ from 3 to 4, which equals kLastStage and brings the morning.
  if (stage_ < kLastStage) {
    scheduleOnce(&Phase1_Wakeup::ShowHint, kHintAfter);
  } else {
    bringMorning();
  }
}

void Phase1_Wakeup::xtTouchesMoved(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
}

void Phase1_Wakeup::xtTouchesEnded(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
  scaffold::logTouchPoint(touch_);
}

// --- the morning ---

void Phase1_Wakeup::bringMorning() {
  kit::stopEffect(snoringId_);
  kit::playEffect(kRooster);

  const Vec2 sunrise = scaffold::designPoint(kSunRisesTo);
  // Rays and sun get the same target and duration, so they arrive together.
  sprite(Obj::SunRays)->runAction(moveTo(kSunrise, sunrise));
  sprite(Obj::Sun)->runAction(moveTo(kSunrise, sunrise));
  // The sky must be visible first, since a fade changes only opacity. The night sky fades out over
  // the same second.
  sprite(Obj::DaySky)->setVisible(true);
  sprite(Obj::DaySky)->runAction(fadeIn(kSunrise));
  sprite(Obj::NightSky)->runAction(fadeOut(kSunrise));
  MornningEffect();
}

void Phase1_Wakeup::MornningEffect() {
  farm_.setHenEyes(farm::kHenEyesOpen);
  leftRaisedHand()->setVisible(true);
  rightRaisedHand()->setVisible(true);
  leftHand()->setVisible(false);
  rightHand()->setVisible(false);
  for (Obj snore : {Obj::Snore1, Obj::Snore2, Obj::Snore3}) particles(snore)->stopSystem();
  unschedule(&Phase1_Wakeup::shineParticle);
  leftEye()->setTexture(farm::kFarmerEyesOpen[0]);
  rightEye()->setTexture(farm::kFarmerEyesOpen[1]);
  // The direct call blinks at once; the schedule then repeats it.
  EyeBlinking();
  schedule(&Phase1_Wakeup::EyeBlinking, kit::frameBlinkOf(1).every);
  scheduleOnce(&Phase1_Wakeup::ViewDone, kViewDoneDelay);
}

void Phase1_Wakeup::EyeBlinking() {
  kit::blink(kit::frameBlinkOf(1), leftEye(), rightEye());
}

void Phase1_Wakeup::ViewDone() {
  completion_.newBurst(this, &Phase1_Wakeup::Shift, kit::newBurstOf(1));
}

void Phase1_Wakeup::Shift() {
  scaffold::Navigate();
}
