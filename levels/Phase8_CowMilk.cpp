/*
 * Runs a cow-milking level in which a child taps four teats, each filling its own bottle. A touch
 * goes to milk, which counts the tap and restarts that teat's squash, stream and milk-rise
 * animations. The tap that fills a bottle schedules a small burst, and the check after the burst
 * compares the tap counts of all the teats. Once they are all full, the closing line, the big
 * burst and Navigate follow in that order. The cows' idle motions run beside this on separate
 * group layers and never touch the counts.
 */
#include "levels/Phase8_CowMilk.h"

#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr int kLevel = 8;
// Anchors are fractions of a sprite's size with y pointing up. The anchor stays put when a sprite
// is scaled or turned, so it decides which way the milk and the streams grow and where the tails
// pivot.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};

// --- the scene layer ---

constexpr int kZBackground = 1;
// The back cow, the front cow's body and her head are separate groups, so wandering or breathing
// moves one of them whole without disturbing the others.
constexpr int kZBackCow = 2;
constexpr int kZBody = 3;
constexpr int kZHead = 4;

constexpr scaffold::SpriteRow kBackground{"Ph8_bg.png", {512, 384}, kCentre, kZBackground};

// --- sounds ---

constexpr const char* kMilkSound = "Ph8_cow milk.mp3";
constexpr const char* kMoo = "Ph8_cow sound.mp3";
constexpr const char* kAllFullLine = "Ph8_wow all the bottles are full.mp3";

// --- the back cow ---

constexpr scaffold::SpriteRow kBackCowBody{"backCow_body.png", {561, 467}, kBottom, 2};
constexpr scaffold::SpriteRow kBackCowFace{"backCow_face.png", {501, 570}, kTop, 3};
constexpr scaffold::SpriteRow kBackCowShadow{"backCow_shedow.png", {568, 472}, kCentre, 1};
constexpr scaffold::SpriteRow kBackCowTail{"backCow_tail.png", {621, 548}, kTopLeft, 1};

// The wander: after 8 + 4r s to the left in 0.8 s with five little hops, after 5 + 5r s back.
constexpr float kWanderWait = 8, kWanderWaitSpread = 4;
constexpr float kStayWait = 5, kStayWaitSpread = 5;
constexpr Vec2 kWanderTo{-100, 0};
constexpr float kWanderSeconds = 0.8f;
constexpr float kHopHeight = 7;
constexpr int kHops = 5;

// The moo: the face nods, the tail swings and the body breathes, twice each.
constexpr float kMooStep = 0.2f;
constexpr float kNodAngle = -5, kNodDrop = 5;
constexpr float kMooTailAngle = -10;
constexpr float kMooBodySquash = 0.95f;

// --- the front cow ---

constexpr scaffold::SpriteRow kBody{"Cow_body.png", {501, 545}, kCentre, 5};
constexpr scaffold::SpriteRow kBackLeg{"Cow_back-leg.png", {682, 549}, kCentre, 1};
constexpr scaffold::SpriteRow kTail{"Cow_tail.png", {913, 670}, kTop, 2};
constexpr scaffold::SpriteRow kShadow{"Ph8_cow_Shedow.png", {446, 262}, kCentre, 1};
constexpr scaffold::SpriteRow kUdder{"Cow_MIlk_Obj.png", {853, 696}, kTop, 3};
// The bucket is two pictures at one point. Its front at z 4 and its inside at z 1 enclose the
// bottles at z 3 and their milk at z 2, so the bottles appear to stand in it.
constexpr scaffold::SpriteRow kBucketFront{"ph8_Milk_bucket.png", {799, 200}, kBottom, 4};
constexpr scaffold::SpriteRow kBucketInside{"ph8_Milk_bucket_cut.png", {799, 200}, kBottom, 1};

// Teat i squirts stream i into bottle i, filled by bottle milk i. Teats 1 and 2 hang in front of
// the udder, 3 and 4 behind it; the third bottle leans a little.
struct Teat {
  scaffold::SpriteRow teat;
  Vec2 bottleAt;  // the bottle and its milk
  float bottleTurn;
  Vec2 streamAt;
};

// The row index is shared by teats_, bottles_, milk_, streams_ and tapCounts_, so reordering rows
// moves a teat together with its bottle and stream.
constexpr Teat kTeats[Phase8_CowMilk::kTeatCount] = {
    {{"Cow_MIlk_Obj_1.png", {895, 523}, kTop, 4}, {883, 304}, 0, {891, 441}},
    {{"Cow_MIlk_Obj_2.png", {786, 536}, kTop, 4}, {778, 299}, 0, {785, 455}},
    {{"Cow_MIlk_Obj_3.png", {737, 564}, kTop, 2}, {712, 304}, 3, {733, 478}},
    {{"Cow_MIlk_Obj_4.png", {840, 508}, kTop, 2}, {832, 296}, 0, {836, 426}},
};
constexpr const char* kBottle = "ph8_Milk_Bottle.png";
constexpr const char* kBottleMilk = "ph8_Milk_Bottle_Milk.png";
constexpr const char* kStream = "Cow_MIlk.png";
constexpr int kBottleZ = 3;
constexpr int kBottleMilkZ = 2;
constexpr int kStreamZ = 1;

// The milk's height after each tap, as a fraction of the full bottle.
constexpr float kFill[Phase8_CowMilk::kFull + 1] = {0, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
// Equal to kStreamGrow, so the milk starts to rise when the stream has reached full length. Both
// the rise and the stream end 0.7 s after the tap: 0.2 + 0.5.
constexpr float kFillAfter = 0.2f;
constexpr float kFillSeconds = 0.5f;

constexpr float kSquashStep = 0.1f;
constexpr float kStreamGrow = 0.2f;
constexpr float kStreamLength = 1.2f;
constexpr float kStreamHold = 0.5f;

// The front cow's tail flicks twice every 5 + 2r s.
constexpr float kTailWait = 5, kTailWaitSpread = 2;
constexpr float kFlick = 0.1f;

// --- the head ---

constexpr Vec2 kHeadAnchor{1, 1};
constexpr scaffold::SpriteRow kFace{"Cow_face.png", {131, 584}, kCentre, 6};
// The eyes and their pupils are scaled uniformly by b.
constexpr scaffold::SpriteRow kEyes[] = {
    {"Cow_eye-L.png", {203, 462}, kCentre, 7, scaffold::Fit::Even},
    {"Cow_eye-R.png", {126, 365}, kCentre, 7, scaffold::Fit::Even},
    {"Cow_eye-L-1.png", {210, 458}, kCentre, 7, scaffold::Fit::Even},
    {"Cow_eye-R-1.png", {132, 358}, kCentre, 7, scaffold::Fit::Even},
};
constexpr const char* kBreathFile = "Cow_Breath_Particle.plist";
constexpr Vec2 kBreathAt{282, 236};
constexpr int kBreathZ = 10;
constexpr float kBreathFirst = 1.0f;
constexpr Vec2 kBreathLift{0, 2};
constexpr float kBreathTurn = 1;
constexpr float kBreathHold = 0.1f;

// The group sits at the origin, so children placed in screen coordinates land where they would on
// the parent itself. Moving the group later shifts them all together.
Layer* addGroup(Node* parent, int z) {
  Layer* group = parent->addChild(Layer::create(), z);
  group->setPosition(0, 0);
  return group;
}

}  // namespace

// --- the build step ---

bool Phase8_CowMilk::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase8_CowMilk");

  scaffold::addRow(this, kBackground);
  Create_BackCow();
  Create_Cow_Front();
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));
  bigBurst_ = kit::addCompletionBurst(this, kit::burstsOf(kLevel));
  hintHand_ = kit::addLittleKidsHand(this);

  // These calls wait for their delays, so a child may already have milked a teat when the first
  // prompt and the hint come due.
  scheduleOnce(&Phase8_CowMilk::Cow_Breath, kBreathFirst);
  setTouchEnabled(true);
  scheduleOnce(&Phase8_CowMilk::First_Sound, kit::kFirstPromptDelay);
  scheduleOnce(&Phase8_CowMilk::Indication_Milk, kit::kFirstPromptDelay);
  schedule(&Phase8_CowMilk::Expression_BackCow, kMooEvery);
  return true;
}

void Phase8_CowMilk::Create_BackCow() {
  const auto [sx, sy, b] = scaffold::screenScale();
  backCow_ = addGroup(this, kZBackCow);
  backCowBody_ = scaffold::addRow(backCow_, kBackCowBody);
  backCowFace_ = scaffold::addRow(backCow_, kBackCowFace);
  scaffold::addRow(backCow_, kBackCowShadow);
  backCowTail_ = scaffold::addRow(backCow_, kBackCowTail);

  // Both waits are drawn once, at build time, and the endless loop repeats them unchanged. With r
  // = 0.5 for both, the cow waits 10 s, moves for 0.8 s, stays 7.5 s and returns in 0.8 s, a round
  // of 19.1 s.
  const float wander = kWanderWait + kWanderWaitSpread * randomUnit();
  const float stay = kStayWait + kStayWaitSpread * randomUnit();
  // The jump has no displacement of its own; it adds only the hops while moveTo does the
  // travelling. It is a lambda so that each spawn gets a fresh action, and sy is copied by an init
  // capture because structured bindings cannot be captured by name before C++20.
  auto hop = [sy = sy] { return jumpBy(kWanderSeconds, {0, 0}, kHopHeight * sy, kHops); };
  backCow_->runAction(forever(
      seq(delay(wander), spawn(moveTo(kWanderSeconds, scaffold::designPoint(kWanderTo)), hop()),
          delay(stay), spawn(moveTo(kWanderSeconds, {0, 0}), hop()))));
}

void Phase8_CowMilk::Create_Cow_Front() {
  body_ = addGroup(this, kZBody);
  head_ = addGroup(this, kZHead);
  // The head turns about this corner in Cow_Breath, carrying the face, eyes and breath puff with
  // it.
  head_->setAnchorPoint(kHeadAnchor);

  scaffold::addRow(body_, kBody);
  scaffold::addRow(body_, kBackLeg);
  tail_ = scaffold::addRow(body_, kTail);
  scaffold::addRow(body_, kShadow);
  scaffold::addRow(body_, kUdder);
  for (size_t i = 0; i < std::size(kTeats); ++i)
    teats_[i] = scaffold::addRow(body_, kTeats[i].teat);
  scaffold::addRow(body_, kBucketFront);
  scaffold::addRow(body_, kBucketInside);
  for (size_t i = 0; i < std::size(kTeats); ++i) {
    bottles_[i] = scaffold::addRow(body_, {kBottle, kTeats[i].bottleAt, kBottom, kBottleZ});
    // The milk below gets the same point, anchor and turn as its bottle; if one changes without
    // the other, the milk no longer lines up with the glass.
    bottles_[i]->setRotation(kTeats[i].bottleTurn);
  }
  for (size_t i = 0; i < std::size(kTeats); ++i) {
    milk_[i] = scaffold::addRow(body_, {kBottleMilk, kTeats[i].bottleAt, kBottom, kBottleMilkZ});
    // Zero height means an empty bottle. The anchor is at the bottom, so scaling up raises the
    // surface while the base stays in place.
    milk_[i]->setScaleY(0);
    milk_[i]->setRotation(kTeats[i].bottleTurn);
  }
  for (size_t i = 0; i < std::size(kTeats); ++i) {
    streams_[i] = scaffold::addRow(body_, {kStream, kTeats[i].streamAt, kTopRight, kStreamZ});
    // Flat until the first tap. The anchor is at the top, so the stream grows downwards from the
    // teat.
    streams_[i]->setScaleY(0);
  }

  // Also drawn once for the whole level. The two flicks take 0.4 s and the return to rest 0.2 s,
  // so with r = 0.5 the tail moves for 0.6 s after every 6 s of rest.
  const float wait = kTailWait + kTailWaitSpread * randomUnit();
  tail_->runAction(
      forever(seq(delay(wait), repeat(seq(rotateTo(kFlick, 10), rotateTo(kFlick, -5)), 2),
                  rotateTo(2 * kFlick, 0))));

  scaffold::addRow(head_, kFace);
  scaffold::addRows(head_, kEyes);
  {
    Ptr<ParticleSystem> puff = ParticleSystem::create(kBreathFile);
    scaffold::scaleToFit(puff.get());
    // Stopped at once so that no breath shows before particle_breath restarts it.
    puff->stopSystem();
    puff->setPosition(scaffold::designPoint(kBreathAt));
    breath_ = head_->addChild(puff, kBreathZ);
  }
}

// --- idle life ---

void Phase8_CowMilk::Cow_Breath() {
  const kit::BreathRow& row = kit::breathOf(kLevel, "Cow_Breath");
  // The first sequence lifts and tilts the head, holds it briefly and then releases the puff; the
  // second brings it back. Both use absolute targets, so repeated breaths cannot make the head
  // drift.
  kit::breathe(
      head_, row,
      seq(spawn(moveTo(row.in, scaffold::designPoint(kBreathLift)), rotateTo(row.in, kBreathTurn)),
          delay(kBreathHold), call(this, &Phase8_CowMilk::particle_breath)),
      spawn(moveTo(row.out, {0, 0}), rotateTo(row.out, 0)));
}

void Phase8_CowMilk::particle_breath() {
  kit::restartBurst(breath_);
}

// Animates only the parts inside the group, so a moo can play while the group itself is wandering.
// The whole moo lasts 0.8 s: two rounds of 0.2 s out and 0.2 s back.
void Phase8_CowMilk::Expression_BackCow() {
  const auto [sx, sy, b] = scaffold::screenScale();
  kit::playEffect(kMoo);

  backCowFace_->stopAllActions();
  // The nod moves by relative steps, so the face must start from its rest place; a nod cut off
  // halfway would otherwise leave it displaced for good.
  backCowFace_->setPosition(scaffold::designPoint(kBackCowFace.at));
  backCowFace_->runAction(repeat(
      seq(spawn(rotateTo(kMooStep, kNodAngle),
                moveBy(kMooStep, scaffold::designPoint(0, -kNodDrop))),
          spawn(rotateTo(kMooStep, 0), moveBy(kMooStep, scaffold::designPoint(0, kNodDrop)))),
      2));

  backCowTail_->stopAllActions();
  backCowTail_->setRotation(0);
  backCowTail_->runAction(repeat(seq(rotateTo(kMooStep, kMooTailAngle), rotateTo(kMooStep, 0)), 2));

  backCowBody_->stopAllActions();
  // The body is anchored at its bottom edge, so the squash lowers its back and leaves its feet on
  // the ground.
  backCowBody_->runAction(
      repeat(seq(scaleTo(kMooStep, sx, kMooBodySquash * sy), scaleTo(kMooStep, sx, sy)), 2));
}

// --- voice and hint ---

void Phase8_CowMilk::First_Sound() {
  // The first prompt, the praise and the closing line share voice_, and reset_Vocal is the
  // callback that resets it.
  kit::firstPrompt(this, &Phase8_CowMilk::reset_Vocal, voice_, kit::firstPromptOf(kLevel));
}

void Phase8_CowMilk::Sound_Appriciation() {
  kit::praise(this, &Phase8_CowMilk::reset_Vocal, voice_,
              kit::praiseOf(kLevel, "Sound_Appriciation"));
}

void Phase8_CowMilk::reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase8_CowMilk::Indication_Milk() {
  // A teat milked before the hint's first round has already sent the hand away for good.
  if (milked_) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(kLevel, "Indication_Milk"));
}

// --- touches ---

void Phase8_CowMilk::touchesBegan(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPointIn(this, touches);
  // The first match wins, so where boxes overlap the lower index takes the tap. A full teat is
  // skipped rather than ending the search, which lets a neighbour under the same point still be
  // milked. The boxes are in body_'s space and the touch in this layer's; they agree because body_
  // stays at the origin.
  for (int i = 0; i < kTeatCount; ++i) {
    if (tapCounts_[size_t(i)] >= kFull || !teats_[size_t(i)]->boundingBox().containsPoint(touch_))
      continue;
    milk(i);
    return;
  }
}

// The teat must not be full yet: the new count indexes kFill, whose last entry is kFull.
// touchesBegan ensures this before calling.
void Phase8_CowMilk::milk(int i) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const size_t k = size_t(i);
  kit::parkHand(hintHand_);
  // Keeps Indication_Milk from starting the hint if its delay has not run out yet.
  milked_ = 1;
  const int n = ++tapCounts_[k];
  kit::playEffect(kMilkSound);
  Sound_Appriciation();

  Sprite* teat = teats_[k];
  // Quick taps restart the squash. Its steps scale to absolute sizes, so the teat still ends at
  // its normal size however often it is interrupted.
  teat->stopAllActions();
  teat->runAction(seq(scaleTo(kSquashStep, 0.98f * sx, 1.03f * sy),
                      scaleTo(kSquashStep, sx, 0.98f * sy),
                      bounceOut(scaleTo(kSquashStep, sx, sy))));

  Sprite* stream = streams_[k];
  stream->stopAllActions();
  // A tap during an earlier squirt starts the stream again from nothing. The sequence begins with
  // show because the previous one ended with hide.
  stream->setScale(sx, 0);
  stream->runAction(seq(show(), scaleTo(kStreamGrow, sx, kStreamLength * sy), delay(kStreamHold),
                        hide(), scaleTo(0, sx, 0)));

  Sprite* bottleMilk = milk_[k];
  bottleMilk->stopAllActions();
  // The target comes from the count, not from the present height, so interrupting a rise loses
  // nothing. A second tap during the first rise abandons the 0.3 level and goes on from the
  // current height straight to 0.5.
  bottleMilk->runAction(seq(delay(kFillAfter), scaleTo(kFillSeconds, sx, kFill[n] * sy)));

  // Reached once per teat, since a full teat takes no more taps.
  if (n == kFull) {
    smallBurst_->setPosition(bottleMilk->getPosition());
    // There is one small burst for all the bottles. If a second bottle fills before the delay
    // ends, the burst moves to it and the delay starts afresh, so the pending call runs once, with
    // both counts already in place.
    unschedule(&Phase8_CowMilk::particle_Small);
    scheduleOnce(&Phase8_CowMilk::particle_Small, kSmallBurstDelay);
  }
}

void Phase8_CowMilk::touchesMoved(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(touch_);
}

void Phase8_CowMilk::touchesEnded(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPointIn(this, touches);
}

// --- completion ---

void Phase8_CowMilk::particle_Small() {
  kit::stepFeedback(smallBurst_);
  // Checked after each filled bottle's burst. No tap can count once the last bottle is full, so
  // the closing line and the big burst are started only once.
  Check_ViewDone();
}

void Phase8_CowMilk::Check_ViewDone() {
  engine::log("View Done Call");
  if (!std::all_of(tapCounts_.begin(), tapCounts_.end(), [](int32_t n) { return n == kFull; }))
    return;
  kit::speak(voice_, kAllFullLine);
  scheduleOnce(&Phase8_CowMilk::particle_Big, kBigBurstDelay);
}

void Phase8_CowMilk::particle_Big() {
  // Navigate is passed on as the step to follow the big burst, so the level is not left directly
  // from here.
  completion_.storedBurst(this, &Phase8_CowMilk::Navigate, bigBurst_, kit::burstsOf(kLevel));
}

void Phase8_CowMilk::Navigate() {
  // The qualifier is needed: a bare Navigate would name this method and call itself without end.
  scaffold::Navigate();
}
