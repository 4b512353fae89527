/*
 * Builds the yard and a horse made of two breathing layers, then steps the chore along through
 * foodCount_, the stage reached, and dragIndex_, which says what a touch may do. A press picks a
 * bundle, sends the horse to the trough or lets it drink; a move carries the bundle and calls
 * eat() once it covers the mouth; a lift sends an uneaten bundle home. eat() and sendToTrough()
 * lock dragIndex_ and leave a timer to call setMove(), so a timer, not a touch, opens the next
 * step. letDrink() locks it without such a timer and schedules the end of the level.
 */
#include "levels/Phase10_HourseFeed.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/particles/particle_system.h"

using namespace engine;

namespace {

constexpr int kLevel = 10;
using Self = Phase10_HourseFeed;
using Part = Phase10_HourseFeed::Part;

constexpr Vec2 kCentre{0.5f, 0.5f};

// --- the yard ---

constexpr scaffold::SpriteRow kBackground{"phase10_bg-ipad.png", {512, 384}};
constexpr scaffold::SpriteRow kFenceBack{"phase10_win_object-01.png", {512, 530}};
constexpr scaffold::SpriteRow kBird{"phase10_bird.png", {464, 455}};
constexpr scaffold::SpriteRow kBirdBlink{"Phase11_eye_blink.png", {480, 506}};
constexpr scaffold::SpriteRow kFenceFront{"phase10_win_object-02.png", {512, 530}};
constexpr scaffold::SpriteRow kTroughBack{"phase11_water-can-back.png", {703, 331}};
// Anchored at the bottom middle, so the shrinking in letDrink() draws the surface down towards the
// base of the trough.
constexpr scaffold::SpriteRow kWater{"phase11_water.png", {708, 288}, {0.5f, 0}};
constexpr scaffold::SpriteRow kTroughFront{"phase11_water-can-front.png", {704, 330}};
constexpr scaffold::SpriteRow kPanel{"phase11_panel.png", {694, 210}};
constexpr scaffold::SpriteRow kHeap{"phase11_grass_panel.png", {437, 202}};
constexpr scaffold::SpriteRow kBoard{"phase11_number.png", {396, 218}};

constexpr float kBlinkWait = 5;
constexpr float kBlinkShut = 0.1f;
constexpr float kHopWait = 7;
constexpr float kHopHeight = 20;
constexpr float kHopSeconds = 0.2f;

constexpr const char* kBundleImage = "phase11_grass.png";
constexpr int kZBundle = 1;
struct Bundle {
  scaffold::SpriteRow row;
  float rotation;
};
// The row order numbers the bundles: row 0 is bundle 1, the one that dragIndex_ 1 stands for.
constexpr Bundle kBundleRows[Self::kBundles] = {
    {{kBundleImage, {479, 309}, kCentre, kZBundle}, 20},
    {{kBundleImage, {416, 316}, kCentre, kZBundle}, -20},
    {{kBundleImage, {365, 292}, kCentre, kZBundle}, -60},
    {{kBundleImage, {373, 281}, kCentre, kZBundle}, -90},
    {{kBundleImage, {511, 281}, kCentre, kZBundle}, 65},
    {{kBundleImage, {488, 292}, kCentre, kZBundle}, 85},
    {{kBundleImage, {466, 288}, kCentre, kZBundle}, 50},
    {{kBundleImage, {434, 296}, kCentre, kZBundle}, -45},
    {{kBundleImage, {421, 300}, kCentre, kZBundle}, 35},
    {{kBundleImage, {388, 303}, kCentre, kZBundle}, -30},
};
constexpr Vec2 kHeldBy{1, 0};  // a bundle in hand hangs from its lower-right corner

constexpr const char* kFont = "Zeve";
constexpr float kFontSize = 30;
constexpr int kZLabel = 5;

// --- the horse ---

struct HorsePart {
  Part part;
  bool head;                // in the head layer, else in the body layer
  scaffold::SpriteRow row;  // at its rest point
};
constexpr HorsePart kHorse[] = {
    {Part::BackLeg1, false, {"Phase11_leg01-back.png", {300, 165}, {0.5f, 0}}},
    {Part::Mane, false, {"Phase11_wings.png", {292, 409}}},
    {Part::Tail, false, {"Phase11_tail.png", {135, 332}, {1, 0.8f}}},
    {Part::BackLeg3, false, {"Phase11_leg03-back.png", {184, 229}}},
    {Part::Body, false, {"Phase11_body.png", {220, 328}}},
    {Part::FrontLeg4, false, {"Phase11_leg04-front.png", {147, 233}}},
    {Part::FrontLeg2, false, {"Phase11_leg02-front.png", {251, 143}, {0.5f, 0}}},
    {Part::Lips, true, {"Phase11_face01-lips.png", {354, 384}, {0, 0.7f}}},
    {Part::Face, true, {"Phase11_face01.png", {341, 409}}},
    {Part::Ear, true, {"Phase11_ear-R.png", {307, 440}, {0.5f, 0}}},
    {Part::Eye, true, {"Phase11_eye01.png", {331, 431}}},
    {Part::Pupil, true, {"Phase11_eye02.png", {330, 431}}},
    {Part::EyeBlink, true, {"Phase11_horse_eye_blink.png", {330, 431}}},
};
// A Part without a row would leave a null pointer in parts_, which part() hands out unchecked. The
// assert compares counts, so a new row must also name a Part of its own.
static_assert(std::size(kHorse) == size_t(Part::Count));

// Both layers scale about this same point, which keeps head and body together while they breathe
// and when sendToTrough() mirrors them.
constexpr Vec2 kHorsePivot{0.2f, 0.2f};
constexpr float kBreathIn = 0.99f;
constexpr float kBreathSeconds = 1;
constexpr float kTailSwish = -3;

// --- eating ---

constexpr Vec2 kMouth{354, 384};  // the lips' rest point
constexpr float kSwallowAt = 30;  // the eaten bundle goes this far right of the mouth
constexpr float kCrumbsAt = 20;
constexpr int kZEffects = 20;
constexpr float kNextMealAfter = 1.5f;
constexpr float kAfterLastMeal = 4.0f;
// Half a second longer than the lock after the last meal, so the hand appears when a tap on the
// horse is already accepted.
constexpr float kHintAfterLastMeal = 4.5f;
// Compared after the count has gone down, so the praise comes with the second meal: 5 - 2 = 3.
constexpr int kPraiseAtFood = 3;
constexpr Vec2 kFullBurstAt{392, 358};

// --- the trough ---

constexpr Vec2 kAtTroughPlace{700, 0};
constexpr Vec2 kBobAtTrough{865, 360};
constexpr float kWalkLock = 1.5f;
constexpr float kDrinkTurn = -15;
constexpr Vec2 kDrinkPivot{0.26f, 0.59f};
constexpr Vec2 kDrinkPlace{575, 0};
// The water starts to shrink after 0.5 s and takes 4 s, so ViewDone() is called half a second
// before it is gone.
constexpr float kViewDoneAfter = 4.0f;

// --- sounds ---

constexpr const char* kHorseSound = "Hprse sound.mp3";
constexpr const char* kHungryLine = "aww the horse seems to be hungry.mp3";
constexpr const char* kPickSound = "corn drag.mp3";
constexpr const char* kEatSound = "pig eat.mp3";
constexpr const char* kGoodLine = "aww good 1.mp3";
constexpr const char* kSparkle = "corn sparkle.mp3";
constexpr const char* kDrinkLine = "he needs to drink the water.mp3";
constexpr const char* kDrinkSound = "Lv10_horse drink.mp3";

// One round takes 5 + 0.1 + 0.1 = 5.2 s and ends hidden. The wait comes first, so the sprite has
// to be hidden before this is run on it, as both callers do.
Ptr<RepeatForever> blinkForever() {
  return forever(
      seq(delay(kBlinkWait), show(), delay(kBlinkShut), hide(), show(), delay(kBlinkShut), hide()));
}

// The jump has no offset, so the bird lands where it started and does not drift over many rounds.
// The height is in screen units and therefore takes the vertical scale.
Ptr<RepeatForever> hopForever() {
  const float sy = scaffold::screenScale().sy;
  return forever(seq(delay(kHopWait), jumpBy(kHopSeconds, {0, 0}, kHopHeight * sy, 1)));
}

}  // namespace

// --- the build step ---

bool Phase10_HourseFeed::init() {
  if (!XTLayer::init()) return false;
  scaffold::openLevel(this, "Phase10_HourseFeed");
  setTouchEnabled(true);
  // Must be set before the label below is created, because its first text is this count.
  foodCount_ = kMeals;

  scaffold::addRow(this, kBackground);
  scaffold::addRow(this, kFenceBack);
  bird_ = scaffold::addRow(this, kBird);
  birdBlink_ = scaffold::addRow(this, kBirdBlink);
  birdBlink_->setVisible(false);
  birdBlink_->runAction(blinkForever());
  // The bird and its eyelids are separate sprites. They get equal hops started in the same step,
  // which keeps the lids over the eyes in the air.
  bird_->runAction(hopForever());
  birdBlink_->runAction(hopForever());

  scaffold::addRow(this, kFenceFront);
  scaffold::addRow(this, kTroughBack);
  water_ = scaffold::addRow(this, kWater);
  scaffold::addRow(this, kTroughFront);
  scaffold::addRow(this, kPanel);
  scaffold::addRow(this, kHeap);

  // grass_ gets the bundles in the same order as bundles_, so the index that pick() returns fits
  // both.
  for (int n = 0; n < kBundles; ++n) {
    Sprite* bundle = scaffold::addRow(this, kBundleRows[n].row);
    bundle->setRotation(kBundleRows[n].rotation);
    bundles_[size_t(n)] = bundle;
    grass_.add(bundle);
  }
  // An eaten bundle has shrunk to nothing at the mouth.
  grass_.setGuard([](int, Node* bundle) { return bundle->getScaleX() != 0; });

  board_ = scaffold::addRow(this, kBoard);
  Ptr<Label> label = Label::create(std::to_string(foodCount_), kFont, kFontSize);
  label->setColor({0, 0, 0});
  // The label is a child of the board and is placed in the board's own space, so half the content
  // size centres it without any screen scale.
  const Size board = board_->getContentSize();
  label->setPosition(board.width / 2, board.height / 2);
  label_ = board_->addChild(label, kZLabel);

  // The horse's layers go in at z 0 and the bundles have z 1, so a bundle brought to the mouth is
  // drawn over the horse.
  SetCharacter();
  createHint();
  kit::playEffect(kHorseSound);
  kit::playEffect(kHungryLine);
  return true;
}

void Phase10_HourseFeed::SetCharacter() {
  // The loop runs over the addresses of the two members so that it can fill them. The head layer
  // is added second at the same z and so lies over the body.
  for (Layer** layer : {&bodyLayer_, &headLayer_}) {
    *layer = addChild(Layer::create(), 0);
    (*layer)->setAnchorPoint(kHorsePivot);
    (*layer)->runAction(
        forever(seq(scaleTo(kBreathSeconds, kBreathIn), scaleTo(kBreathSeconds, 1))));
  }
  // A part's bounding box is in the space of the layer it is added to, which the hit tests in
  // xtTouchesBegan() have to respect.
  for (const HorsePart& horse : kHorse)
    parts_[size_t(horse.part)] = scaffold::addRow(horse.head ? headLayer_ : bodyLayer_, horse.row);
  part(Part::EyeBlink)->setVisible(false);
  part(Part::EyeBlink)->runAction(blinkForever());
  part(Part::Tail)->runAction(forever(seq(rotateTo(1, 0), rotateTo(1, kTailSwish))));

  // The parts that follow the finger a little.
  faceLean_.add(part(Part::Pupil), kit::fingerLeanOf(kLevel, "pupil"));
  faceLean_.add(part(Part::Ear), kit::fingerLeanOf(kLevel, "ear"));
  faceLean_.add(part(Part::Mane), kit::fingerLeanOf(kLevel, "mane"));
  faceLean_.add(part(Part::Lips), kit::fingerLeanOf(kLevel, "lips"));
  faceLean_.add(part(Part::Face), kit::fingerLeanOf(kLevel, "face"));
}

void Phase10_HourseFeed::createHint() {
  slideHand_ = kit::addGeneralHint(this, kit::generalHintOf(kLevel, 0));
  bobHand_ = kit::addGeneralHint(this, kit::generalHintOf(kLevel, 1));
}

// Run by a timer at two moments: after the last meal, and after the walk to the trough, when
// sendToTrough() has moved the hand to its new place.
void Phase10_HourseFeed::showHint() {
  bobHand_->setVisible(true);
}

// Opens the taps on the horse as well, since sendToTrough() and letDrink() are both reached with
// dragIndex_ at 0.
void Phase10_HourseFeed::setMove() {
  dragIndex_ = 0;
}

void Phase10_HourseFeed::ViewDone() {
  completion_.newBurst(this, &Self::Navigate, kit::newBurstOf(kLevel));
}

void Phase10_HourseFeed::Navigate() {
  scaffold::Navigate();
}

// --- touches ---

void Phase10_HourseFeed::xtTouchesBegan(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPoint(touches);
  // Taken through the head layer because at the trough the layers are moved and mirrored, and the
  // raw touch point no longer fits the boxes of the parts.
  const Vec2 inHead = headLayer_->convertToNodeSpace(touch_);

  if (dragIndex_ == 0 && pickBundle(touch_, touches)) return;
  // The horse has not walked yet, so its body layer differs from the screen by no more than the
  // breathing, and the touch point is tested as it is. The dragIndex_ test holds this tap back for
  // the 4 s after the last meal.
  if (foodCount_ == 0 && dragIndex_ == 0 && part(Part::Body)->boundingBox().containsPoint(touch_)) {
    sendToTrough();
    return;
  }
  // One converted point serves both boxes: sendToTrough() gave the two layers the same mirror and
  // position, and they share a pivot.
  if (foodCount_ == kAtTrough && dragIndex_ == 0 &&
      (part(Part::Face)->boundingBox().containsPoint(inHead) ||
       part(Part::Body)->boundingBox().containsPoint(inHead)))
    letDrink();
}

bool Phase10_HourseFeed::pickBundle(Vec2 point, const TouchSet& touches) {
  // The grass stays on the heap once the horse has left it.
  if (foodCount_ >= kAtTrough) return false;
  const int picked = grass_.pick(
      point, {.sound = kPickSound, .raiseZ = kZBundle, .moveToPoint = false, .holdAnchor = kHeldBy},
      touches);
  if (picked < 0) return false;
  // pick() counts from 0, while 0 in dragIndex_ means an empty hand; index 9 therefore becomes
  // bundle 10.
  dragIndex_ = picked + 1;
  slideHand_->setVisible(false);
  return true;
}

void Phase10_HourseFeed::sendToTrough() {
  kit::playEffect(kSparkle);
  kit::playEffect(kDrinkLine);
  // From here on the count marks a stage and no longer a number of meals. The label is not
  // updated, so the board goes on showing 0.
  foodCount_ = kAtTrough;
  dragIndex_ = kLocked;
  scheduleOnce(&Self::setMove, kWalkLock);
  bobHand_->setVisible(false);
  bobHand_->setPosition(scaffold::designPoint(kBobAtTrough));
  // A hint still due from the last meal would show over the horse while it cannot be touched yet.
  unschedule(&Self::showHint);
  // For example, a tap 4.2 s after the last meal would leave the old hint due in 0.3 s, while the
  // lock set here lasts 1.5 s.
  scheduleOnce(&Self::showHint, kWalkLock);
  for (Layer* layer : {bodyLayer_, headLayer_}) {
    // The breathing has to stop first: its scaleTo would drive the x scale back towards 1 and undo
    // the mirroring.
    layer->stopAllActions();
    layer->setScaleX(-1);
    layer->setPosition(scaffold::designPoint(kAtTroughPlace));
  }
}

void Phase10_HourseFeed::letDrink() {
  kit::playEffect(kSparkle);
  kit::playEffect(kDrinkSound);
  bobHand_->setVisible(false);
  foodCount_ = kDrinking;
  // No setMove() is scheduled this time. The lock must last, because foodCount_ is now 101 and the
  // tests against kAtTrough no longer hold back the face lean.
  dragIndex_ = kLocked;
  headLayer_->runAction(rotateTo(0.3f, kDrinkTurn));
  // A new anchor changes the point the head turns about and shifts the layer, so the position is
  // set again with it.
  headLayer_->setAnchorPoint(kDrinkPivot);
  headLayer_->setPosition(scaffold::designPoint(kDrinkPlace));
  water_->runAction(seq(delay(0.5f), scaleTo(4, 0)));
  // Runs beside the first turn: the head is down after 0.3 s and starts to rise at 2 s, while the
  // water is still sinking.
  headLayer_->runAction(seq(delay(2), rotateTo(0.3f, 0)));
  scheduleOnce(&Self::ViewDone, kViewDoneAfter);
}

void Phase10_HourseFeed::xtTouchesMoved(const TouchSet& touches, Event*) {
  // While a bundle is carried, the finger that took it is the one the bundle and the face follow;
  // other fingers move nothing.
  const bool carrying = dragIndex_ >= 1 && dragIndex_ <= kBundles;
  const Touch* finger = carrying ? grass_.fingerIn(touches) : nullptr;
  if (carrying && !finger) return;
  touch_ = finger ? kit::Finger::pointIn(nullptr, finger) : scaffold::touchPoint(touches);
  if (carrying && foodCount_ != kAtTrough) {
    grass_.follow(touch_);
    // Five bundles are left over after the last meal and can still be carried until the horse
    // walks off. The count test stops them from being eaten, which would take foodCount_ below 0.
    if (grass_.covers(scaffold::designPoint(kMouth)) && foodCount_ > 0) eat(bundle(dragIndex_));
  }
  // After a meal in this same call dragIndex_ is already kLocked, so the face does not lean while
  // the chewing starts.
  if (dragIndex_ != kLocked && foodCount_ != kAtTrough) faceLean_.towards(touch_);
}

void Phase10_HourseFeed::eat(Sprite* b) {
  const auto [sx, sy, bs] = scaffold::screenScale();
  grass_.drop();
  // The bundle was held by its lower-right corner; with the centre as anchor again it shrinks into
  // its middle.
  b->setAnchorPoint(kCentre);
  kit::playEffect(kEatSound);
  slideHand_->setVisible(false);
  --foodCount_;

  Sprite* lips = part(Part::Lips);
  // The lips chew for 5 x 0.4 = 2 s and the ear twitches for 3 x 0.6 = 1.8 s, both a little longer
  // than the 1.5 s lock between meals.
  lips->runAction(repeat(seq(rotateTo(0.2f, 10), rotateTo(0.2f, 0)), 5));
  part(Part::Ear)->runAction(repeat(seq(rotateTo(0.3f, -5), rotateTo(0.3f, 0)), 3));

  b->setPosition(kMouth.x + kSwallowAt * sx, kMouth.y * sy);
  // Scale 0 is also the record that this bundle is eaten, which the guard on grass_ reads. The
  // shrinking takes 0.2 s and so ends well before picking is allowed again.
  b->runAction(scaleTo(0.2f, 0));
  dragIndex_ = kLocked;

  label_->setString(std::to_string(foodCount_));
  // The number is squashed to 40% of its height and springs back, leaving its width alone.
  label_->runAction(seq(scaleTo(0.1f, 1, 0.4f), elasticOut(scaleTo(0.5f, 1))));

  Ptr<ParticleSystem> crumbs = ParticleSystem::create("food_particle_left.plist");
  scaffold::scaleToFit(crumbs);
  crumbs->setPosition(kMouth.x + kCrumbsAt * sx, kMouth.y * sy);
  addChild(crumbs, kZEffects);

  if (foodCount_ == kPraiseAtFood) kit::playEffect(kGoodLine);
  if (foodCount_ > 0) {
    scheduleOnce(&Self::setMove, kNextMealAfter);
    return;
  }
  kit::playEffect("weldone.mp3");
  dragIndex_ = kLocked;
  scheduleOnce(&Self::setMove, kAfterLastMeal);
  kit::playEffect("sparticle.mp3");
  Ptr<ParticleSystem> burst = ParticleSystem::create(kit::kSmallBurstFile);
  scaffold::scaleToFit(burst);
  burst->setPosition(scaffold::designPoint(kFullBurstAt));
  addChild(burst, kZEffects);
  scheduleOnce(&Self::showHint, kHintAfterLastMeal);
}

void Phase10_HourseFeed::xtTouchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPoint(touches);
  scaffold::logTouchPoint(touch_);
  if (dragIndex_ >= 1 && dragIndex_ <= kBundles) {
    // Only the finger that carries the bundle lets it go (a cancelled touch counts as lifted).
    if (!grass_.fingerIn(touches)) return;
    grass_.sendHome();  // back where it was picked up, hanging from its centre again
    dragIndex_ = 0;
  }
  if (dragIndex_ != kLocked) faceLean_.backToRest();
}
