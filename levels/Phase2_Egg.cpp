#include "levels/Phase2_Egg.h"

#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr const char* kHenSound = "Ph2_hen sound.mp3";
constexpr const char* kEggInBasketSound = "Ph2_egg fall in basket.mp3";
constexpr const char* kSplatSound = "Lv12_egg splatt.mp3";
constexpr const char* kBasketPickSound = "Ph7_apple drag.mp3";

// z-orders of the scene layer.
constexpr int kBackgroundZ = 1;
constexpr int kBasketBackZ = 2;
constexpr int kCaughtEggZ = 3;  // between the basket's back and front
constexpr int kBasketFrontZ = 4;
constexpr int kEggZ = 4;
constexpr int kHenZ = 5;
constexpr int kCatchStripZ = 10;
constexpr int kArrowZ = 50;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr scaffold::SpriteRow kBackgroundRow{"Ph2_bg.png", {512, 384}, kCentre, kBackgroundZ};

// The basket and its catch strip (design units). The strip starts 18 to the right of the basket
// and follows it 10 to the right once the basket has been dragged.
constexpr scaffold::SpriteRow kBasketFrontRow{
    "Ph2_basket_front.png", {512, -30}, kBottom, kBasketFrontZ};
constexpr scaffold::SpriteRow kBasketBackRow{
    "Ph2_basket_back.png", {512, -30}, kBottom, kBasketBackZ};
constexpr scaffold::SpriteRow kCatchStripRow{
    "Ph2_basket_Touch.png", {530, 330}, kBottom, kCatchStripZ};
constexpr float kCatchStripDragDx = 10;
constexpr Vec2 kCatchStripScale{0.9f, 0.2f};

// Hens, eggs and their timing.
constexpr float kHenEvery = 10.0f;
constexpr float kWalkSeconds = 10.0f;
constexpr float kDropEarliest = 3.0f;
constexpr float kDropSpread = 6.0f;
constexpr float kFallSeconds = 3.0f;
constexpr float kFallToY = -200;
constexpr float kEggGrowSeconds = 0.2f;
constexpr float kCarefulEvery = 10.0f;

// Catching: an egg counts only while its centre is above the strip's bottom + 10. A caught egg
// keeps its x offset from the basket (within ±50) and sits 40 + 15 below where it met the strip.
constexpr float kCatchLineAbove = 10;
constexpr float kCaughtDrop = 40;
constexpr float kCaughtSink = 15;
constexpr float kCaughtMaxDx = 50;
constexpr float kCaughtEggScale = 0.99f;
constexpr float kSplatBelow = -10;
constexpr float kSplatDelay = 0.2f;
constexpr float kCompletionDelay = 0.5f;

// Hens that have walked this far off the screen are removed.
constexpr float kLeftHenGoneX = -100;
constexpr float kRightHenGoneX = 1100;

constexpr scaffold::SpriteRow kLeftArrowRow{"Ph2_Hint_L.png", {349, 141}, {1.0f, 0.5f}, kArrowZ};
constexpr scaffold::SpriteRow kRightArrowRow{"Ph2_Hint_R.png", {666, 141}, {0.0f, 0.5f}, kArrowZ};
constexpr Vec2 kArrowPulse{1.1f, 1.05f};
constexpr float kArrowPulseSeconds = 0.2f;

}  // namespace

// Kinds 1 and 2 walk from right to left with the tail on their right; kind 3 walks from left to
// right. Part places are divisors of the body's content size.
struct Phase2_Egg::HenKind {
  Vec2 part1Divisors;
  Vec2 part1Anchor;
  Vec2 part2Divisors;
  Vec2 part2Anchor;
  int part2Z;
  Vec2 eggOffset;  // from the body, design units
  Vec2 walkFrom;
  Vec2 walkTo;
  void (Phase2_Egg::*drop)();
};

const Phase2_Egg::HenKind Phase2_Egg::kLeftwardHen{
    .part1Divisors = {3.5f, 3.2f},
    .part1Anchor = {0.0f, 0.5f},
    .part2Divisors = {1.22f, 1.8f},
    .part2Anchor = {0.0f, 0.5f},
    .part2Z = -1,  // behind the body
    .eggOffset = {35, -70},
    .walkFrom = {1200, 600},
    .walkTo = {-170, 600},
    .drop = &Phase2_Egg::Drop_Egg,
};

// Roughly the mirror image: 1.5 puts part 1 at about 67% of the width and 5.2 puts part 2 at about
// 19%, and anchor x 1 makes both turn about their right edge.
const Phase2_Egg::HenKind Phase2_Egg::kRightwardHen{
    .part1Divisors = {1.5f, 3.2f},
    .part1Anchor = {1.0f, 0.5f},
    .part2Divisors = {5.2f, 1.8f},
    .part2Anchor = {1.0f, 0.5f},
    .part2Z = 1,  // in front of the body
    .eggOffset = {-20, -60},
    .walkFrom = {-200, 600},
    .walkTo = {1300, 600},
    .drop = &Phase2_Egg::Drop_Egg2,
};

bool Phase2_Egg::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase2_Egg");
  leftHenTag_ = kFirstLeftHenTag;
  rightHenTag_ = kFirstRightHenTag;
  eggTag_ = kFirstEggTag;

  scaffold::addRow(this, kBackgroundRow);
  basketFront_ = scaffold::addRow(this, kBasketFrontRow);
  basketBack_ = scaffold::addRow(this, kBasketBackRow);

  catchStrip_ = scaffold::addRow(this, kCatchStripRow);
  const Vec2 stretch = scaffold::fitScale(scaffold::Fit::Stretch);
  catchStrip_->setScale(kCatchStripScale.x * stretch.x, kCatchStripScale.y * stretch.y);
  catchStrip_->setColor({255, 0, 0});
  catchStrip_->setVisible(false);

  // The basket is dragged by either part and slides along the bottom; the strip rides 10 to the
  // right of it.
  const int basket = basketDrag_.add(basketBack_);
  basketDrag_.addRider(basket, basketFront_, {}, true);
  basketDrag_.addRider(basket, catchStrip_, {kCatchStripDragDx, 0});
  basketDrag_.setFollowAxis(kit::DragDrop::Axis::X);

  caughtTags_.fill(0);
  Create_Hen();
  schedule(&Phase2_Egg::Create_Hen, kHenEvery);
  schedule(&Phase2_Egg::Destroy_unUsed_Sprites);
  schedule(&Phase2_Egg::Basket_Egg_Intersect);

  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(2));
  completionBurst_ = kit::addCompletionBurst(this, kit::burstsOf(2));
  scheduleOnce(&Phase2_Egg::First_Sound, kit::kFirstPromptDelay);

  leftArrow_ = scaffold::addRow(this, kLeftArrowRow);
  rightArrow_ = scaffold::addRow(this, kRightArrowRow);
  for (Sprite* arrow : {leftArrow_, rightArrow_}) {
    arrow->runAction(forever(
        seq(scaleTo(kArrowPulseSeconds, kArrowPulse.x * stretch.x, kArrowPulse.y * stretch.y),
            scaleTo(kArrowPulseSeconds, stretch.x, stretch.y))));
  }

  schedule(&Phase2_Egg::Sound_Careful, kCarefulEvery);
  setTouchEnabled(true);
  return true;
}

// --- hens and eggs ---

void Phase2_Egg::Create_Hen() {
  if (randomU32() % 2 == 0) {
    const int kind = static_cast<int>(randomU32() & 1u) + 1;
    makeHen(kLeftwardHen, kind, leftHenTag_++);
  } else {
    makeHen(kRightwardHen, 3, rightHenTag_++);
  }
}

void Phase2_Egg::makeHen(const HenKind& kind, int imageKind, int tag) {
  latestHen_ =
      addChild(Sprite::create(scaffold::imageName("Ph2_Hen_%d.png", imageKind)), kHenZ, tag);
  scaffold::scaleToFit(latestHen_);
  kit::park(latestHen_);
  latestHen_->runAction(forever(seq(rotateTo(0.5f, -5), delay(0), rotateTo(0.3f, 0))));
  const Size body = latestHen_->getContentSize();

  // The wing and the tail sit in the body's own content space and scale with it.
  henPart1_ =
      latestHen_->addChild(Sprite::create(scaffold::imageName("Ph2_Hen_%d_obj1.png", imageKind)));
  henPart1_->setAnchorPoint(kind.part1Anchor);
  henPart1_->setPosition(body.width / kind.part1Divisors.x, body.height / kind.part1Divisors.y);
  henPart1_->runAction(forever(seq(rotateTo(0.5f, 8), rotateTo(0.3f, 0))));

  henPart2_ = latestHen_->addChild(
      Sprite::create(scaffold::imageName("Ph2_Hen_%d_obj2.png", imageKind)), kind.part2Z);
  henPart2_->setAnchorPoint(kind.part2Anchor);
  henPart2_->setPosition(body.width / kind.part2Divisors.x, body.height / kind.part2Divisors.y);

  // The egg travels hidden (scale 0) along the same walk until the hen drops it.
  latestEgg_ = addChild(Sprite::create(scaffold::imageName("Ph2_Hen_%d_egg.png", imageKind)), kEggZ,
                        eggTag_);
  latestEgg_->setScale(0);
  latestEgg_->setPosition(latestHen_->getPosition() + scaffold::designPoint(kind.eggOffset));

  const Vec2 from = scaffold::designPoint(kind.walkFrom);
  const Vec2 to = scaffold::designPoint(kind.walkTo);
  latestHen_->runAction(seq(jumpTo(0, from, 0, 1), moveTo(kWalkSeconds, to)));
  latestEgg_->runAction(seq(jumpTo(0, from, 0, 1), moveTo(kWalkSeconds, to)));

  currentEggTag_ = eggTag_;
  ++eggTag_;
  scheduleOnce(kind.drop, kDropEarliest + kDropSpread * randomUnit());
}

void Phase2_Egg::Drop_Egg() {
  dropCurrentEgg();
}

void Phase2_Egg::Drop_Egg2() {
  dropCurrentEgg();
}

void Phase2_Egg::dropCurrentEgg() {
  kit::playEffect(kHenSound);
  Node* egg = getChildByTag(currentEggTag_);
  if (!egg) {
    log("Phase2_Egg: egg %d is gone before its drop", currentEggTag_);
    return;
  }
  const auto [sx, sy, b] = scaffold::screenScale();
  egg->stopAllActions();
  egg->runAction(forever(seq(rotateTo(0.5f, 10), delay(0.1f), rotateTo(0.5f, -10))));
  egg->runAction(seq(delay(0), spawn(scaleTo(kEggGrowSeconds, b),
                                     moveTo(kFallSeconds, {egg->getPositionX(), kFallToY * sy}))));
}

void Phase2_Egg::Egg_Splatt() {
  kit::playEffect(kSplatSound);
}

bool Phase2_Egg::isCaught(int tag) const {
  return std::find(caughtTags_.begin(), caughtTags_.end(), tag) != caughtTags_.end();
}

int Phase2_Egg::firstEmptySlot() const {
  const auto it = std::find(caughtTags_.begin(), caughtTags_.end(), 0);
  return it == caughtTags_.end() ? -1 : static_cast<int>(it - caughtTags_.begin());
}

void Phase2_Egg::Basket_Egg_Intersect() {
  const auto [sx, sy, b] = scaffold::screenScale();
  for (int tag = kFirstEggTag; tag < eggTag_; ++tag) {
    Node* egg = getChildByTag(tag);
    if (!egg) continue;
    if (catchStrip_->boundingBox().intersectsRect(egg->boundingBox()) &&
        egg->getPositionY() > catchStrip_->getPositionY() + kCatchLineAbove * sy) {
      if (isCaught(tag)) continue;
      const int slot = firstEmptySlot();
      if (slot < 0) continue;  // the basket is full: the egg falls on and splats
      catchEgg(egg, tag, slot);
      if (firstEmptySlot() < 0) {
        setTouchEnabled(false);
        kit::stopLastVoice(voice_);
        unschedule(&Phase2_Egg::Create_Hen);
        unschedule(&Phase2_Egg::Sound_Careful);
        scheduleOnce(&Phase2_Egg::View_Done_Particle, kCompletionDelay);
      }
    } else if (egg->getPositionY() < kSplatBelow * sy) {
      removeChild(egg);
      scheduleOnce(&Phase2_Egg::Egg_Splatt, kSplatDelay);
    }
  }
}

void Phase2_Egg::catchEgg(Node* egg, int tag, int slot) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const size_t i = static_cast<size_t>(slot);
  caughtTags_[i] = tag;
  kit::playEffect(kEggInBasketSound);
  egg->stopAllActions();
  egg->setScale(kCaughtEggScale * b);
  reorderChild(egg, kCaughtEggZ);

  const Vec2 basket = basketFront_->getPosition();
  const float dx =
      std::clamp(egg->getPositionX() - basket.x, -kCaughtMaxDx * sx, kCaughtMaxDx * sx);
  const float h = egg->getPositionY() - basket.y - kCaughtDrop * sy;
  caughtOffsets_[i] = {dx, h};

  egg->setPosition(basket.x + dx, h - kCaughtSink * sy);
  smallBurst_->setPosition(basket.x + dx, h);
  kit::stepFeedback(smallBurst_);
  Sound_Appriciation();
}

void Phase2_Egg::Destroy_unUsed_Sprites() {
  const auto [sx, sy, b] = scaffold::screenScale();
  // The latest hen of each direction (tag counter − 1) stays until the next one is made.
  for (int tag = kFirstLeftHenTag; tag < leftHenTag_ - 1; ++tag) {
    Node* hen = getChildByTag(tag);
    // A leftward walk ends at -170, past the -100 limit, so each older hen is removed in the end.
    // The loop spares the newest one, which keeps latestHen_ pointing at a live node.
    if (hen && hen->getPositionX() < kLeftHenGoneX * sx) removeChild(hen);
  }
  for (int tag = kFirstRightHenTag; tag < rightHenTag_ - 1; ++tag) {
    Node* hen = getChildByTag(tag);
    // The mirror case: the walk ends at 1300, beyond the limit of 1100.
    if (hen && hen->getPositionX() > kRightHenGoneX * sx) removeChild(hen);
  }
}

// --- voice lines and the completion ---

void Phase2_Egg::Sound_Careful() {
  kit::praise(this, &Phase2_Egg::reset_Vocal, voice_, kit::praiseOf(2, "Sound_Careful"));
}

void Phase2_Egg::First_Sound() {
  kit::firstPrompt(this, &Phase2_Egg::reset_Vocal, voice_, kit::firstPromptOf(2));
}

void Phase2_Egg::Sound_Appriciation() {
  kit::praise(this, &Phase2_Egg::reset_Vocal, voice_, kit::praiseOf(2, "Sound_Appriciation"));
}

void Phase2_Egg::reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase2_Egg::View_Done_Particle() {
  completion_.storedBurst(this, &Phase2_Egg::Navigate, completionBurst_, kit::burstsOf(2));
}

void Phase2_Egg::Navigate() {
  scaffold::Navigate();
}

// --- touches ---

void Phase2_Egg::touchesBegan(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // The basket does not move yet. The finger that takes it carries it alone: while it is held,
  // another finger takes nothing.
  if (basketDrag_.pick(
          touch_,
          {.sound = kBasketPickSound, .moveToPoint = false, .hands = {leftArrow_, rightArrow_}},
          touches) < 0)
    return;
  dragging_ = 1;
}

void Phase2_Egg::touchesMoved(const TouchSet& touches, Event*) {
  // Only the carrying finger moves the basket; the moves of other fingers only keep their point.
  const Touch* finger = basketDrag_.fingerIn(touches);
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  if (dragging_ == 1 && finger) {
    basketDrag_.follow(touch_);
    for (size_t i = 0; i < caughtTags_.size(); ++i) {
      if (caughtTags_[i] == 0) continue;
      if (Node* egg = getChildByTag(caughtTags_[i]))
        egg->setPosition(touch_.x + caughtOffsets_[i].x, caughtOffsets_[i].y);
    }
  }
  scaffold::logTouchPoint(touch_);
}

void Phase2_Egg::touchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // Only the carrying finger lets go; the basket stays where it is.
  if (!basketDrag_.fingerIn(touches)) return;
  dragging_ = 0;
  basketDrag_.drop();
}

// A touch the system takes away ends the drag like a lifted finger.
void Phase2_Egg::touchesCancelled(const TouchSet& touches, Event* event) {
  touchesEnded(touches, event);
}
