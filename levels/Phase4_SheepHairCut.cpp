/*
 * Builds a shearing scene and runs it from touches and timers. A touch on the trimmer or its
 * shadow moves the trim state from idle to held; each move of that finger then places the trimmer,
 * fits the shadow to its height and tests the tufts against its box, in that order. Lifting the
 * finger puts everything back and returns to idle. A per-tuft flag and a running count decide when
 * the fleece is gone; the last tuft sets the finished state and schedules the completion burst,
 * which hands over to the navigation. The sheep's blinks and expressions run on their own timers
 * beside all this.
 */
#include "levels/Phase4_SheepHairCut.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/actions/animation.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"

using namespace engine;

namespace {

// Selects this level's row for both the hint hand and the completion burst.
constexpr int kLevel = 4;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kLeftMiddle{0.0f, 0.5f};
// Everything but the far meadow stands at z-order 1, in the scene or in the sheep's layers.
constexpr int kPartZ = 1;

// --- the meadow ---

constexpr scaffold::SpriteRow kBackgroundBack{"phase4_ipad_bg02.png", {512, 384}, kCentre, 0};
constexpr scaffold::SpriteRow kBackgroundFront{"phase4_ipad_bg01.png", {512, 384}, kCentre, kPartZ};
constexpr const char* kClouds = "Cloud_Particle.plist";
constexpr Vec2 kCloudsAt{1200, 650};

// --- the trimmer ---

constexpr Vec2 kTrimmerRest{80, 143};
// At rest the shadow lies 20 below the trimmer (143 - 123); while the trimmer is held, the
// shadow's height comes from kGroundY instead.
constexpr Vec2 kShadowRest{80, 123};
// Anchored at its left middle: a drag sets this point on the finger, so the box that cuts wool
// extends to the right of the finger, not around it.
constexpr scaffold::SpriteRow kTrimmer{"phase4_hair-remover.png", kTrimmerRest, kLeftMiddle,
                                       kPartZ};
constexpr scaffold::SpriteRow kTrimmerShadow{"phase4_hair-remover-sadow.png", kShadowRest,
                                             kLeftMiddle, kPartZ};
// The shadow lies on the ground at this height while the trimmer is held.
constexpr float kGroundY = 143;
// The shadow is fully dark up to this height above the ground, whole up to the next.
constexpr float kFadeFrom = 80;
// The width factor is 100 / height, so 200 gives half the width. The floor of 0.1 would be reached
// at a height of 1000.
constexpr float kNarrowFrom = 100;
constexpr float kNarrowest = 0.1f;
// Below this height the shadow keeps this far under the trimmer.
constexpr float kShadowGap = 25;

// --- sounds ---

constexpr const char* kOpeningLine = "Lv4_you need to trim wool of the ship.mp3";
constexpr const char* kCarefulLine = "be careful.mp3";
constexpr const char* kTrimmerSound = "trimmer.mp3";
constexpr const char* kGoodJobLine = "good job.mp3";
constexpr const char* kSheepSound = "sheep sound.mp3";
constexpr const char* kSheepSound2 = "Sheep sound 2.mp3";
// The tuft whose removal is praised, whatever the count.
constexpr int kPraisedTuft = 15;

// --- the small sheep ---

struct SmallSheep {
  scaffold::SpriteRow shadow;
  scaffold::SpriteRow body;
  scaffold::SpriteRow face;
  const char* closedFace;
  bool randomBlinkWait;  // false: 3 s; true: 3 + 2v s
};

// The third sheep's shadow stands under its own body.
constexpr SmallSheep kSmallSheep[] = {
    {{"phase4_sheep1_sadow.png", {131, 260}, kCentre, kPartZ},
     {"phase4_sheep1_stomuch.png", {134, 318}, kCentre, kPartZ},
     {"phase4_sheep1_face.png", {99, 311}, kCentre, kPartZ},
     "phase4_sheep1_face_eye_close.png",
     false},
    {{"phase4_sheep2_sadow.png", {295, 269}, kCentre, kPartZ},
     {"phase4_sheep2_stomuch.png", {292, 308}, kCentre, kPartZ},
     {"phase4_sheep2_face.png", {324, 326}, kCentre, kPartZ},
     "phase4_sheep2_2face_eye_close.png",
     true},
    {{"phase4_sheep3_sadow.png", {946, 282}, kCentre, kPartZ},
     {"phase4_sheep3_body.png", {943, 330}, kCentre, kPartZ},
     {"phase4_sheep3_face.png", {967, 351}, kCentre, kPartZ},
     "phase4_sheep3_3face_eyeclose.png",
     true},
};

// The first sheep waits 3 s between blinks; the other two wait 3 to 5 s, by a draw made once when
// they are built.
constexpr float kBlinkWait = 3;
constexpr float kBlinkWaitSpread = 2;
constexpr float kBlinkFrame = 0.1f;
constexpr float kExpressionEvery = 4;
constexpr float kExpressionSpread = 3;

// --- the big sheep ---

constexpr scaffold::SpriteRow kBodyParts[] = {
    {"phase4_mainsheep_sadow-character.png", {590, 181}, kCentre, kPartZ},
    {"phase4_mainsheep_tail.png", {677, 319}, kLeftMiddle, kPartZ},
    {"phase4_mainsheep_leg01.png", {543, 260}, kCentre, kPartZ},
    {"phase4_mainsheep_leg02.png", {583, 252}, kCentre, kPartZ},
    {"phase4_mainsheep_leg03.png", {627, 262}, kCentre, kPartZ},
    {"phase4_mainsheep_leg04.png", {667, 255}, kCentre, kPartZ},
    {"phase4_mainsheep_stomuch.png", {597, 328}, kCentre, kPartZ},
};

// Both ears are anchored at the upper edge next to the head, the left one at its right side and
// the right one at its left, so the rotations in MainExp swing them from the head.
constexpr scaffold::SpriteRow kLeftEar{
    "phase4_mainsheep_ear-L.png", {496, 403}, {1.0f, 0.9f}, kPartZ};
constexpr scaffold::SpriteRow kRightEar{
    "phase4_mainsheep_ear-R.png", {535, 404}, {0.0f, 0.9f}, kPartZ};
constexpr scaffold::SpriteRow kFaceParts[] = {
    {"phase4_mainsheep_face.png", {515, 390}, kCentre, kPartZ},
    {"phase4_mainsheep_eye-L.png", {502, 392}, kCentre, kPartZ},
    {"phase4_mainsheep_eye-R.png", {528, 392}, kCentre, kPartZ},
};
constexpr const char* kClosedEye = "phase4_mainsheep_eye_close.png";
// The same points as the open eyes: the closed ones lie over them and a blink just toggles their
// visibility.
constexpr Vec2 kClosedEyesAt[] = {{502, 392}, {528, 392}};
constexpr scaffold::SpriteRow kNose{"phase4_mainsheep_nose.png", {515, 359}, kCentre, kPartZ};
constexpr float kBigBlinkWait = 5;
constexpr float kBigBlinkClosed = 0.1f;

constexpr const char* kWool1 = "phase4_mainsheep_wool01.png";
constexpr const char* kWool2 = "phase4_mainsheep_wool02.png";
constexpr const char* kWool3 = "phase4_mainsheep_wool03.png";

// In the body layer, whose coordinates equal the scene's.
constexpr scaffold::SpriteRow kTufts[Phase4_SheepHairCut::kTuftCount] = {
    {kWool1, {583, 393}, kCentre, kPartZ}, {kWool2, {567, 426}, kCentre, kPartZ},
    {kWool3, {661, 398}, kCentre, kPartZ}, {kWool3, {725, 374}, kCentre, kPartZ},
    {kWool2, {497, 326}, kCentre, kPartZ}, {kWool3, {737, 317}, kCentre, kPartZ},
    {kWool3, {453, 362}, kCentre, kPartZ}, {kWool2, {504, 297}, kCentre, kPartZ},
    {kWool3, {664, 270}, kCentre, kPartZ}, {kWool1, {475, 308}, kCentre, kPartZ},
    {kWool3, {550, 255}, kCentre, kPartZ}, {kWool3, {492, 280}, kCentre, kPartZ},
    {kWool1, {598, 379}, kCentre, kPartZ}, {kWool2, {480, 404}, kCentre, kPartZ},
    {kWool3, {676, 339}, kCentre, kPartZ}, {kWool1, {597, 389}, kCentre, kPartZ},
    {kWool3, {603, 294}, kCentre, kPartZ}, {kWool3, {725, 275}, kCentre, kPartZ},
    {kWool1, {595, 382}, kCentre, kPartZ}, {kWool3, {730, 349}, kCentre, kPartZ},
};

// --- a tuft flying off ---

constexpr const char* kPuff = "food_particle_left1.plist";
constexpr int kPuffZ = 20;
constexpr float kSpinSeconds = 1;
// A spin of 60 to 360 degrees before the scale.
constexpr float kSpinFrom = 60, kSpinSpread = 300;  // degrees, times sy
constexpr float kJumpSeconds = 3;
constexpr float kJumpPeriod = 1.0f;
constexpr float kJumpHeight = 200, kJumpHeightSpread = 300;
// The landing x is the tuft's x - 250 plus 0 to 500, so a tuft at 583 comes down between 333 and
// 833, to either side of where it grew.
constexpr float kLandLeft = 250, kLandSpread = 500;  // from the tuft's x
constexpr float kLandY = 100, kLandYSpread = 50;

// --- idle expressions ---

constexpr float kBob = 10;
constexpr float kBobStep = 0.5f;
constexpr float kTilt = 10;

// The bob: down 10 and back up, 0.5 s each.
Ptr<Sequence> bob() {
  // The two relative moves cancel out, so the node ends where it began, whatever its position;
  // this lets the small faces and the big sheep's head layer share the bob.
  return seq(moveBy(kBobStep, scaffold::designPoint(0, -kBob)),
             moveBy(kBobStep, scaffold::designPoint(0, kBob)));
}

// The small sheep's tilt: to 10°, to -10°, back to 0°.
Ptr<Sequence> tilt() {
  // These are absolute angles, so the last step leaves the face upright whatever came before. The
  // whole tilt takes 1.5 s.
  return seq(rotateTo(0.5f, kTilt), rotateTo(0.75f, -kTilt), rotateTo(0.25f, 0));
}

// A small sheep's expression: on an odd draw the bob with its sound, otherwise the tilt with the
// bleat.
void smallSheepExpression(Sprite* face, const char* bobSound) {
  if (randomU32() % 2) {
    kit::playEffect(bobSound);
    face->runAction(bob());
  } else {
    kit::playEffect(kSheepSound);
    face->runAction(tilt());
  }
}

}  // namespace

// --- the build step ---

bool Phase4_SheepHairCut::init() {
  if (!XTLayer::init()) return false;
  scaffold::openLevel(this, "Phase4_SheepHairCut");
  setTouchEnabled(true);

  backgroundBack_ = scaffold::addRow(this, kBackgroundBack);
  backgroundFront_ = scaffold::addRow(this, kBackgroundFront);
  {
    // At z-order 0, but added after the far meadow, so the clouds drift over it and behind the
    // front meadow at z-order 1.
    ParticleSystem* clouds = addChild(ParticleSystem::create(kClouds), 0);
    scaffold::scaleToFit(clouds);
    clouds->setPositionType(PositionType::Grouped);
    clouds->setPosition(scaffold::designPoint(kCloudsAt));
  }

  // The sheep come before the trimmer: their layers share its z-order, and among equals the later
  // child is drawn on top, so the trimmer passes over the wool.
  createSheep();

  trimmerShadow_ = scaffold::addRow(this, kTrimmerShadow);
  trimmer_ = scaffold::addRow(this, kTrimmer);

  kit::playEffect(kOpeningLine);
  CreateHint();
  return true;
}

void Phase4_SheepHairCut::createSheep() {
  createSmallSheep();
  createBigSheep();
}

void Phase4_SheepHairCut::createSmallSheep() {
  using Expression = void (Phase4_SheepHairCut::*)();
  // Entry i animates sheepFaces_[i], which is filled from row i of kSmallSheep. The three must
  // stay in step: a further sheep needs a row, a method here and a larger face array.
  constexpr Expression kExpressions[] = {&Phase4_SheepHairCut::Sheep1Exp,
                                         &Phase4_SheepHairCut::Sheep2Exp,
                                         &Phase4_SheepHairCut::Sheep3Exp};
  for (size_t i = 0; i < std::size(kSmallSheep); ++i) {
    const SmallSheep& row = kSmallSheep[i];
    // Shadow, body and face share one z-order, so the order of these calls is the drawing order.
    scaffold::addRow(this, row.shadow);
    scaffold::addRow(this, row.body);
    Sprite* face = scaffold::addRow(this, row.face);
    sheepFaces_[i] = face;

    const float wait =
        row.randomBlinkWait ? kBlinkWait + kBlinkWaitSpread * randomUnitOpen() : kBlinkWait;
    // Closed, open, closed, open: a double blink that ends on the open face. The wait was drawn
    // before the loop was made, so a sheep keeps its rhythm for the whole level.
    face->runAction(forever(seq(
        delay(wait),
        animate({row.closedFace, row.face.image, row.closedFace, row.face.image}, kBlinkFrame))));
    // The interval, 4 to 7 s, is also drawn once per sheep. Even the shortest exceeds the longest
    // expression of 1.5 s, so one has ended before the next starts.
    schedule(kExpressions[i], kExpressionEvery + kExpressionSpread * randomUnitOpen());
  }
}

void Phase4_SheepHairCut::createBigSheep() {
  // Body and head are separate layers so that the head can bob and tilt while the tufts stay
  // still. The body layer itself must not be moved, since trimUnderTrimmer compares tuft positions
  // with the trimmer's box in the scene directly.
  bodyLayer_ = addChild(Layer::create(), 1);
  headLayer_ = addChild(Layer::create(), 1);

  scaffold::addRows(bodyLayer_, kBodyParts);
  const std::vector<Sprite*> tufts = scaffold::addRows(bodyLayer_, kTufts);
  // The table's order becomes the tuft index, so reordering kTufts changes which tuft kPraisedTuft
  // stands for.
  std::copy(tufts.begin(), tufts.end(), tufts_.begin());

  leftEar_ = scaffold::addRow(headLayer_, kLeftEar);
  rightEar_ = scaffold::addRow(headLayer_, kRightEar);
  scaffold::addRows(headLayer_, kFaceParts);
  for (Vec2 at : kClosedEyesAt) {
    Sprite* closed = scaffold::addRow(headLayer_, {kClosedEye, at, kCentre, kPartZ});
    closed->setVisible(false);
    // Both closed eyes run the same waits, so the two blink together.
    closed->runAction(forever(seq(delay(kBigBlinkWait), show(), delay(kBigBlinkClosed), hide(),
                                  show(), delay(kBigBlinkClosed), hide())));
  }
  scaffold::addRow(headLayer_, kNose);

  schedule(&Phase4_SheepHairCut::MainExp, kExpressionEvery + kExpressionSpread * randomUnitOpen());
}

void Phase4_SheepHairCut::CreateHint() {
  hintHand_ = kit::addGeneralHint(this, kit::generalHintOf(kLevel));
}

// --- idle expressions ---

void Phase4_SheepHairCut::Sheep1Exp() {
  smallSheepExpression(sheepFaces_[0], kSheepSound2);
}

// The middle sheep bleats the same either way.
void Phase4_SheepHairCut::Sheep2Exp() {
  smallSheepExpression(sheepFaces_[1], kSheepSound);
}

void Phase4_SheepHairCut::Sheep3Exp() {
  smallSheepExpression(sheepFaces_[2], kSheepSound2);
}

void Phase4_SheepHairCut::MainExp() {
  // One draw in three bobs the head, one tilts it, and the last flicks the ears in mirrored
  // directions without a sound.
  switch (randomU32() % 3) {
    case 0:
      kit::playEffect(kSheepSound);
      headLayer_->runAction(bob());
      break;
    case 1:
      kit::playEffect(kSheepSound2);
      headLayer_->runAction(seq(rotateTo(0.3f, 10), rotateTo(0.6f, -10), rotateTo(0.15f, 0)));
      break;
    default:
      leftEar_->runAction(seq(rotateTo(0.1f, 10), rotateTo(0.2f, -10), rotateTo(0.15f, 0)));
      rightEar_->runAction(seq(rotateTo(0.1f, -10), rotateTo(0.2f, 10), rotateTo(0.1f, 0)));
      break;
  }
}

// --- touches ---

void Phase4_SheepHairCut::xtTouchesBegan(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPointIn(this, touches);
  // Turns away a second finger while the trimmer is held, and every touch once the level is
  // finished.
  if (trimState_ != kIdle) return;
  if (!trimmer_->boundingBox().containsPoint(touch_) &&
      !trimmerShadow_->boundingBox().containsPoint(touch_))
    return;
  hintHand_->setVisible(false);
  trimState_ = kHeld;
  // The finger that took the trimmer holds it alone until it lifts or its touch is cancelled.
  finger_.take(touches);
  // One id is kept for the buzz. Starting it again while it runs would overwrite that id, and the
  // first sound could no longer be stopped.
  if (trimmerSoundOn_) return;
  trimmerSoundOn_ = 1;
  // The flag is not reset, so the warning is spoken at the first pick-up and not at later ones.
  if (!warned_) {
    warned_ = 1;
    kit::playEffect(kCarefulLine);
  }
  trimmerSoundId_ = kit::playEffect(kTrimmerSound, true);
}

void Phase4_SheepHairCut::xtTouchesMoved(const TouchSet& touches, Event* event) {
  if (trimState_ != kHeld) return;
  // Only the holding finger moves the trimmer.
  const Touch* finger = finger_.in(touches);
  if (!finger) return;
  touch_ = kit::Finger::pointIn(nullptr, finger);
  // The trimmer moves first: both the shadow's height and the cutting box are read from its new
  // position.
  trimmer_->setPosition(touch_);
  shadowFollowsTrimmer();
  trimUnderTrimmer();
}

void Phase4_SheepHairCut::shadowFollowsTrimmer() {
  const auto [sx, sy, b] = scaffold::screenScale();
  trimmerShadow_->setPosition(trimmer_->getPositionX(), kGroundY * sy);

  const float h = trimmer_->getPositionY() - trimmerShadow_->getPositionY();
  // Example: a height of 160 gives 255 / 2 = 127. Below 80 the result exceeds 255, at 0 it is
  // infinite and under the ground it is negative; the guard skips all of these, which also keeps
  // the cast within uint8_t.
  const float a = 255 / (h / kFadeFrom);
  if (a > 0 && a <= 255) trimmerShadow_->setOpacity(uint8_t(a));
  float e = 1 / (h / kNarrowFrom);
  if (e > 0) {
    if (e < kNarrowest) e = kNarrowest;
    if (e <= 1) trimmerShadow_->setScaleX(sx * e);
  }

  // Near or below the ground line the shadow would meet or pass the trimmer, so here it leaves the
  // ground and hangs 25 beneath it.
  if (h < kShadowGap)
    trimmerShadow_->setPosition(trimmer_->getPositionX(),
                                trimmer_->getPositionY() - kShadowGap * sy);
}

void Phase4_SheepHairCut::trimUnderTrimmer() {
  const Rect reach = trimmer_->boundingBox();
  for (int i = 0; i < kTuftCount; ++i) {
    // A tuft counts as reached when its centre, not its edge, lies in the box. The removed flag is
    // needed because a flying tuft still exists and may cross the box again; without it the count
    // would reach twenty too early.
    if (removed_[size_t(i)] || !reach.containsPoint(tufts_[size_t(i)]->getPosition())) continue;
    hintHand_->setVisible(false);
    ++removedCount_;
    removed_[size_t(i)] = 1;
    flyOff(i);
    if (i == kPraisedTuft) kit::playEffect(kGoodJobLine);
    // True at the twentieth removal. The finished state set here makes the later lift of the
    // finger do nothing, so the sound and the trimmer have to be dealt with at this point.
    if (removedCount_ > kTuftCount - 1) {
      stopTrimmerSound();
      putTrimmerBack();
      trimState_ = kFinished;
      finger_.letGo();
      scheduleOnce(&Phase4_SheepHairCut::ViewDone, kViewDoneDelay);
      // The remaining tufts have all gone: nothing is left to test.
      return;
    }
  }
}

void Phase4_SheepHairCut::flyOff(int index) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* tuft = tufts_[size_t(index)];
  {
    // The puff is a child of the scene, yet takes the tuft's position unchanged, as the body
    // layer's coordinates equal the scene's.
    ParticleSystem* puff = addChild(ParticleSystem::create(kPuff), kPuffZ);
    scaffold::scaleToFit(puff);
    puff->setPosition(tuft->getPosition());
  }
  const float spin = (kSpinFrom + kSpinSpread * randomUnitOpen()) * sy;
  tuft->runAction(rotateTo(kSpinSeconds, spin));
  const float height = (kJumpHeight + kJumpHeightSpread * randomUnitOpen()) * sy;
  const float landX = tuft->getPositionX() - kLandLeft * sx + kLandSpread * sx * randomUnitOpen();
  const float landY = (kLandY + kLandYSpread * randomUnitOpen()) * sy;
  // Runs together with the spin: the tuft turns for the first second of a three-second jump. The
  // tuft is not removed afterwards and rests where it lands, 100 to 150 up the scene.
  tuft->runAction(elasticOut(jumpTo(kJumpSeconds, {landX, landY}, height, 1), kJumpPeriod));
}

void Phase4_SheepHairCut::xtTouchesEnded(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
  // Only the holding finger lets go; the lifts of other fingers leave the trimmer in its hand.
  if (trimState_ == kHeld && finger_.liftedIn(touches)) {
    finger_.letGo();
    trimState_ = kIdle;
    stopTrimmerSound();
    putTrimmerBack();
  }
  scaffold::logTouchPoint(touch_);
}

void Phase4_SheepHairCut::stopTrimmerSound() {
  // The flag lets both the lift and the last tuft call this without stopping an old id twice.
  if (!trimmerSoundOn_) return;
  trimmerSoundOn_ = 0;
  kit::stopEffect(trimmerSoundId_);
}

void Phase4_SheepHairCut::putTrimmerBack() {
  trimmer_->stopAllActions();
  trimmerShadow_->stopAllActions();
  trimmer_->setPosition(scaffold::designPoint(kTrimmerRest));
  trimmerShadow_->setPosition(scaffold::designPoint(kShadowRest));
  // The drag has narrowed and faded the shadow, so its scale and opacity must be restored along
  // with its place; the trimmer's own scale is untouched by a drag.
  scaffold::scaleToFit(trimmerShadow_);
  trimmerShadow_->setOpacity(255);
}

// --- completion ---

void Phase4_SheepHairCut::ViewDone() {
  completion_.newBurst(this, &Phase4_SheepHairCut::Navigate, kit::newBurstOf(kLevel));
}

void Phase4_SheepHairCut::Navigate() {
  scaffold::Navigate();
}
