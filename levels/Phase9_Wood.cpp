/*
 * Turns one finger's drags into saw strokes, cut pieces and a countdown at the basket. After init
 * has built the scene, control comes from the touch handlers and from scheduled calls.
 * touchesBegan sets dragMode_ and touchesMoved acts on it: sawStroke leads to cut, and moving a
 * piece leads to dropIntoBasket. Both of those set dragMode_ back to None, which makes
 * touchesMoved release the finger, and both switch touches off until Touch_On runs. Positions in
 * the tables are design coordinates and must be scaled, while touch points are already in the
 * layer's own coordinates.
 */
#include "levels/Phase9_Wood.h"

#include <string>
#include <vector>

#include "app/kit/hint_hand.h"
#include "engine/actions/actions.h"
#include "engine/base/random.h"

namespace {

using engine::Vec2;

constexpr int kLevel = 9;

// --- the scene ---

constexpr Vec2 kCountLabel{136, 450};
constexpr const char* kCountFont = "Zeve";
constexpr float kCountFontSize = 60;
constexpr Vec2 kSawdust{537, 259};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomMiddle{0.5f, 0};

constexpr int kZBackground = 1;
constexpr int kZBasketBack = 2;
constexpr int kZLog = 3;
constexpr int kZSawdust1 = 3;
constexpr int kZSaw = 4;
constexpr int kZBasketFront = 4;
constexpr int kZCountLabel = 5;
constexpr int kZCutPart = 5;
constexpr int kZWoodEnd = 6;
constexpr int kZSawdust2 = 6;
constexpr int kZPiece = 20;
// Must stay between kZBasketBack (2) and kZBasketFront (4), so that a dropped piece shows inside
// the basket.
constexpr int kZPieceInBasket = 3;

constexpr scaffold::SpriteRow kBackground{"Ph9_bg.png", {512, 384}, kCentre, kZBackground};
// Both parts of the basket stand on their bottom middle.
constexpr scaffold::SpriteRow kBasketParts[] = {
    {"Ph9_basket_back.png", {136, 389}, kBottomMiddle, kZBasketBack},
    {"Ph9_basket_front.png", {136, 389}, kBottomMiddle, kZBasketFront},
};
// The log, the part the saw cuts off, the end that stays, and the saw.
constexpr scaffold::SpriteRow kWood[] = {
    {"Ph9_Wood_part_6.png", {534, 257}, kBottomMiddle, kZLog},
    {"Ph9_Wood_part_1.png", {534, 225}, kBottomMiddle, kZCutPart},
    {"Ph9_Wood_part_main.png", {533, 206}, kBottomMiddle, kZWoodEnd},
    {"Ph9_saw.png", {540, 282}, kCentre, kZSaw},
};

// --- sawing ---

// A stroke counts only with the finger strictly between these x.
constexpr float kStrokeMinX = 450;
constexpr float kStrokeMaxX = 630;

// How deep the saw stands for the strokes since the last cut: from `fromStroke` on, the cut part
// has this y scale (times sy) and the saw this y.
struct SawDepth {
  int fromStroke;
  float cutPartScale;
  float sawY;
};
// Rows must stay in ascending order of fromStroke, as depthAt keeps the last one that matches. The
// first row is also where the saw returns after a cut.
constexpr SawDepth kSawDepths[] = {
    {1, 1.0f, 282},
    {50, 0.95f, 272},
    {100, 0.9f, 262},
    {150, 0.85f, 250},
};
// The log's y scale (times sy) after cut k = 1 to 5.
constexpr float kLogScaleAfterCut[Phase9_Wood::kMaxCuts] = {0.98f, 0.93f, 0.89f, 0.87f, 0.85f};

constexpr float kTouchRestAfterCut = 1.0f;
constexpr float kTimerInterval = 0.5f;
constexpr int kIdleTicksToStop = 2;

// --- pieces ---

constexpr Vec2 kPieceStart{532, 206};
constexpr float kGroundY = 180;
constexpr float kLandingX0 = 100;
constexpr float kLandingXSpan = 800;
constexpr float kFallSeconds = 0.3f;
constexpr float kFallHeight = 50;
constexpr int kFallJumps = 3;

constexpr Vec2 kBasketHop{148, 591};
constexpr float kBasketHopSeconds = 0.2f;
constexpr float kBasketHopHeight = 30;
constexpr Vec2 kBasketPlace0{93, 480};  // + (87 r, 20 r')
constexpr Vec2 kBasketPlaceSpan{87, 20};
constexpr float kSettleSeconds = 0.2f;
constexpr Vec2 kBasketBurst{143, 450};
constexpr float kTouchRestAfterBasket = 0.5f;
// Must stay below kTouchRestAfterBasket: Change_Wood_Order finds the dropped piece through
// currentPieceTag_, which a new touch could change.
constexpr float kReorderAfter = 0.2f;
constexpr float kBigAfter = 0.5f;

constexpr float kDropHopSeconds = 0.4f;
constexpr float kDropHopHeight = 20;
constexpr float kBounceSeconds = 1.0f;
constexpr int kBounceJumps = 2;

// The basket hint: from the landing of the first piece up to the basket.
constexpr Vec2 kBasketHintTarget{209, 420};
constexpr float kBasketHintPlaceY = 140;
constexpr float kBasketHintStartY = 120;
constexpr float kBasketHintReach = 30;

constexpr const char* kTapSound = "Lv9_tap button.mp3";
constexpr const char* kJigsawSound = "Ph9_jigsaw drag.mp3";

engine::ParticleSystem* addSawdust(engine::Node* parent, const char* file, int z) {
  engine::Ptr<engine::ParticleSystem> dust = engine::ParticleSystem::create(file);
  scaffold::scaleToFit(dust.get());
  dust->setPosition(scaffold::designPoint(kSawdust));
  return parent->addChild(dust, z);
}

// Gives the last row whose fromStroke has been reached. Stroke 120 passes rows 1, 50 and 100 but
// not 150, so the cut part gets scale 0.9 and the saw y 262.
const SawDepth& depthAt(int stroke) {
  const SawDepth* depth = &kSawDepths[0];
  for (const SawDepth& d : kSawDepths)
    if (stroke >= d.fromStroke) depth = &d;
  return *depth;
}

}  // namespace

// --- the build step ---

bool Phase9_Wood::init() {
  if (!engine::Layer::init()) return false;
  scaffold::openLevel(this, "Phase9_Wood");
  // Gives 3, 4 or 5, so kMaxCuts cuts are enough for the largest draw. It has to be set before
  // Create_Basket, which writes it on the label.
  piecesWanted_ = int32_t(engine::randomU32() % 3u) + 3;
  nextTag_ = kFirstPieceTag;

  scaffold::addRow(this, kBackground);
  Create_Basket();
  const std::vector<engine::Sprite*> wood = scaffold::addRows(this, kWood);
  log_ = wood[0];
  cutPart_ = wood[1];
  woodEnd_ = wood[2];
  saw_ = wood[3];
  sawdust1_ = addSawdust(this, "Wood_Cut_Particle_1.plist", kZSawdust1);
  sawdust2_ = addSawdust(this, "Wood_Cut_Particle_2.plist", kZSawdust2);
  // Needs both sawdust systems to exist. It keeps them stopped until the first stroke; no sound is
  // playing yet, so the id is still 0.
  Wood_Particle_Hide();
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));
  completionBurst_ = kit::addCompletionBurst(this, kit::burstsOf(kLevel));
  hand_ = kit::addLittleKidsHand(this);

  scheduleOnce(&Phase9_Wood::First_Indication, 1.0f);
  setTouchEnabled(true);
  scheduleOnce(&Phase9_Wood::First_Sound, kit::kFirstPromptDelay);
  return true;
}

void Phase9_Wood::Create_Basket() {
  const std::vector<engine::Sprite*> basket = scaffold::addRows(this, kBasketParts);
  basketBack_ = basket[0];
  basketFront_ = basket[1];
  engine::Ptr<engine::Label> label = engine::Label::create("5", kCountFont, kCountFontSize);
  scaffold::scaleToFit(label.get());
  label->setPosition(scaffold::designPoint(kCountLabel));
  countLabel_ = addChild(label, kZCountLabel);
  countLabel_->setString(std::to_string(piecesWanted_));
}

// --- kit members ---

void Phase9_Wood::First_Sound() {
  kit::firstPrompt(this, &Phase9_Wood::reset_Vocal, voice_, kit::firstPromptOf(kLevel));
}

void Phase9_Wood::First_Indication() {
  // A saw taken before the hint's first round has already sent the hand away for good.
  if (sawTaken_) return;
  kit::runGestureHint(hand_, kit::gestureHintOf(kLevel, "First_Indication"));
}

void Phase9_Wood::Sound_Appriciation() {
  kit::praise(this, &Phase9_Wood::reset_Vocal, voice_, kit::praiseOf(kLevel, "Sound_Appriciation"));
}

void Phase9_Wood::reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase9_Wood::particle_Small() {
  kit::stepFeedback(smallBurst_);
}

void Phase9_Wood::particle_Big() {
  completion_.storedBurst(this, &Phase9_Wood::Navigate, completionBurst_, kit::burstsOf(kLevel));
}

void Phase9_Wood::Navigate() {
  scaffold::Navigate();
}

void Phase9_Wood::Touch_On() {
  setTouchEnabled(true);
}

// --- sawing effects ---

void Phase9_Wood::Wood_Particle_Show() {
  // Call this only while the effects are off: a second call would overwrite the id of the looped
  // sound, and the first loop could no longer be stopped.
  jigsawSoundId_ = kit::playEffect(kJigsawSound, true);
  kit::restartBurst(sawdust1_);
  kit::restartBurst(sawdust2_);
  sawingEffectsOn_ = true;
}

void Phase9_Wood::Wood_Particle_Hide() {
  if (jigsawSoundId_) kit::stopEffect(jigsawSoundId_);
  jigsawSoundId_ = 0;
  sawdust1_->stopSystem();
  sawdust2_->stopSystem();
  sawingEffectsOn_ = false;
}

// Strokes set idleTicks_ back to 0, so the effects stop on the second tick without one, between
// 0.5 and 1.0 s after the last stroke. The next stroke starts them again through sawStroke.
void Phase9_Wood::Timer() {
  ++idleTicks_;
  if (idleTicks_ >= kIdleTicksToStop && sawingEffectsOn_) Wood_Particle_Hide();
}

// --- touches ---

void Phase9_Wood::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(touch_);
  // The finger that holds the saw or a piece holds it alone: another finger takes nothing.
  if (finger_.carrying()) return;
  if (saw_->boundingBox().containsPoint(touch_)) {
    dragMode_ = DragMode::Saw;
    sawTaken_ = true;
    kit::parkHand(hand_);
    idleTicks_ = 0;
    schedule(&Phase9_Wood::Timer, kTimerInterval);
  }
  // Runs after the saw test, so a piece lying over the saw wins. Among overlapping pieces the one
  // cut last becomes the current one. Pieces in the basket carry kInBasketTag, which lies outside
  // this range.
  for (int tag = kFirstPieceTag; tag < nextTag_; ++tag) {
    engine::Node* piece = getChildByTag(tag);
    if (!piece || !piece->boundingBox().containsPoint(touch_)) continue;
    kit::playEffect(kTapSound);
    kit::parkHand(hand_);
    currentPieceTag_ = tag;
    // A piece still falling or bouncing stops, so that it follows the finger alone.
    piece->stopAllActions();
    piece->setPosition(touch_);
    dragMode_ = DragMode::Piece;
  }
  if (dragMode_ != DragMode::None) finger_.take(touches);
}

void Phase9_Wood::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
  const engine::Touch* finger = finger_.in(touches);
  if (!finger) return;  // nothing held, or another finger than the holding one
  touch_ = kit::Finger::pointIn(this, finger);
  if (dragMode_ == DragMode::Saw) {
    sawStroke(touch_.x);
  } else if (dragMode_ == DragMode::Piece) {
    if (engine::Node* piece = currentPiece()) {
      piece->setPosition(touch_);
      // With every piece wanted in the basket (touches come back 0.2 s before the completion
      // takes them) the basket takes no more, so the number never goes below 0.
      if (piecesWanted_ > 0 && piece->boundingBox().intersectsRect(basketFront_->boundingBox()))
        dropIntoBasket(piece);
    }
  }
  // A cut or a piece in the basket ends the hold.
  if (dragMode_ == DragMode::None) finger_.letGo();
  scaffold::logTouchPoint(touch_);
}

// Counts one stroke for each move event inside the strip, whatever its direction or length. Moves
// outside it neither move the saw nor reset idleTicks_, so the effects fade out there too.
void Phase9_Wood::sawStroke(float x) {
  const auto [sx, sy, b] = scaffold::screenScale();
  if (!(x > kStrokeMinX * sx && x < kStrokeMaxX * sx)) return;
  if (!sawingEffectsOn_) Wood_Particle_Show();
  idleTicks_ = 0;
  // The count survives letting go of the saw: 120 strokes, a lift and 81 more still make a cut.
  const int n = ++strokeCount_;
  // Strokes 1 to 199 set the depth, stroke 200 meets neither condition and changes nothing, and
  // stroke 201 cuts.
  if (n <= kStrokesPerCut - 1) {
    const SawDepth& depth = depthAt(n);
    cutPart_->setScaleY(depth.cutPartScale * sy);
    saw_->setPosition(x, depth.sawY * sy);
  } else if (n > kStrokesPerCut) {
    cut(x);
  }
}

void Phase9_Wood::cut(float x) {
  const auto [sx, sy, b] = scaffold::screenScale();
  strokeCount_ = 0;
  const int k = ++cutsDone_;
  Wood_Particle_Hide();
  // Tells touchesMoved to release the finger, so the saw has to be taken anew for the next piece.
  dragMode_ = DragMode::None;
  setTouchEnabled(false);
  scheduleOnce(&Phase9_Wood::Touch_On, kTouchRestAfterCut);
  saw_->setPosition(x, kSawDepths[0].sawY * sy);
  cutPart_->setScaleY(sy);
  // k runs from 1 to kMaxCuts, the size of the table: the second cut reads entry 1 and gives 0.93
  // * sy. A sixth cut would read past its end, which is why the saw is parked at the fifth.
  log_->setScaleY(kLogScaleAfterCut[k - 1] * sy);
  if (k == kMaxCuts) {
    saw_->stopAllActions();
    kit::park(saw_);
  }

  engine::Ptr<engine::Sprite> made = engine::Sprite::create("Ph9_Wood_part_main.png");
  scaffold::scaleToFit(made.get(), scaffold::Fit::Even);
  made->setPosition(scaffold::designPoint(kPieceStart));
  made->setTag(nextTag_++);
  engine::Sprite* piece = addChild(made, kZPiece);
  Sound_Appriciation();
  // The burst is shared with the basket, so it is moved here before it is restarted.
  smallBurst_->setPosition(scaffold::designPoint(kPieceStart));
  particle_Small();
  // Lands between x 100 and 900 in design coordinates; a random value of 0.5 gives 500.
  const float landingX = kLandingX0 + kLandingXSpan * engine::randomUnitOpen();
  // The jump and the full turn last equally long, so an undisturbed piece lands upright.
  piece->runAction(
      engine::spawn(engine::jumpTo(kFallSeconds, scaffold::designPoint(landingX, kGroundY),
                                   kFallHeight * sy, kFallJumps),
                    engine::rotateBy(kFallSeconds, 360)));
  if (!basketHintShown_) {
    basketHintShown_ = true;
    startBasketHint(landingX);
  }
}

// Takes the landing x in design coordinates. For x = 500 the hand starts at (530, 120), presses at
// (530, 140) and moves to the basket.
void Phase9_Wood::startBasketHint(float x) {
  kit::GestureHint row;
  row.level = kLevel;
  row.member = "basket hint";
  row.place = Vec2(x, kBasketHintPlaceY);
  row.start = {x + kBasketHintReach, kBasketHintStartY};
  row.press = {x + kBasketHintReach, kBasketHintPlaceY};
  row.path[0] = {kBasketHintTarget, 0.5f};
  row.strokes = 1;
  row.vanish = 0.1f;
  kit::runGestureHint(hand_, row);
}

// The piece hops above the basket in 0.2 s and then sinks to a random place in it, x 93 to 180 and
// y 480 to 500. Change_Wood_Order is due as the hop ends, so the piece goes behind the basket's
// front before it sinks.
void Phase9_Wood::dropIntoBasket(engine::Node* piece) {
  const auto [sx, sy, b] = scaffold::screenScale();
  dragMode_ = DragMode::None;
  piece->stopAllActions();
  const float r = engine::randomUnitOpen(), r2 = engine::randomUnitOpen();
  const Vec2 place(kBasketPlace0.x + kBasketPlaceSpan.x * r,
                   kBasketPlace0.y + kBasketPlaceSpan.y * r2);
  piece->runAction(engine::seq(engine::jumpTo(kBasketHopSeconds, scaffold::designPoint(kBasketHop),
                                              kBasketHopHeight * sy, 1),
                               engine::moveTo(kSettleSeconds, scaffold::designPoint(place))));
  smallBurst_->setPosition(scaffold::designPoint(kBasketBurst));
  particle_Small();
  setTouchEnabled(false);
  // Drops a Touch_On that may still be waiting, so that the rest is counted from this drop.
  unschedule(&Phase9_Wood::Touch_On);
  scheduleOnce(&Phase9_Wood::Touch_On, kTouchRestAfterBasket);
  scheduleOnce(&Phase9_Wood::Change_Wood_Order, kReorderAfter);
}

void Phase9_Wood::Change_Wood_Order() {
  const auto [sx, sy, b] = scaffold::screenScale();
  if (engine::Node* piece = currentPiece()) {
    reorderChild(piece, kZPieceInBasket);
    // From here on currentPiece() no longer finds this piece, and touchesBegan passes over it.
    piece->setTag(kInBasketTag);
  }
  --piecesWanted_;
  countLabel_->setString(std::to_string(piecesWanted_));
  // Two pulses of 0.2 s that end at scale b, so the label does not grow from one piece to the
  // next.
  countLabel_->runAction(
      engine::repeat(engine::seq(engine::scaleTo(0.1f, 1.1f * b), engine::scaleTo(0.1f, b)), 2));
  if (piecesWanted_ == 0) scheduleOnce(&Phase9_Wood::particle_Big, kBigAfter);
}

void Phase9_Wood::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
  const engine::Touch* finger = finger_.in(touches);
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(touch_);
  // Only the holding finger lets go; the lifts of other fingers change nothing.
  if (!finger) return;
  finger_.letGo();
  idleTicks_ = 0;
  unschedule(&Phase9_Wood::Timer);
  if (dragMode_ == DragMode::Saw) {
    dragMode_ = DragMode::None;
    Wood_Particle_Hide();
  } else if (dragMode_ == DragMode::Piece) {
    dragMode_ = DragMode::None;
    if (engine::Node* piece = currentPiece()) {
      const auto [sx, sy, b] = scaffold::screenScale();
      const float x = piece->getPositionX();
      // Between 20 and 40 before scaling: a random value of 0.5 gives 30.
      const float bounce = kDropHopHeight + kDropHopHeight * engine::randomUnit();
      piece->stopAllActions();
      // x is already a position in the layer and stays unscaled, while the ground height is a
      // design value and needs sy. The piece can be caught again during this, as touches stay on.
      piece->runAction(engine::seq(
          engine::jumpTo(kDropHopSeconds, Vec2(x, kGroundY * sy), kDropHopHeight * sy, 1),
          engine::jumpTo(kBounceSeconds, Vec2(x, kGroundY * sy), bounce * sy, kBounceJumps)));
    }
  }
}

// A touch the system takes away lets go like a lifted finger: the saw stops sawing, a piece
// falls back to the ground.
void Phase9_Wood::touchesCancelled(const engine::TouchSet& touches, engine::Event* event) {
  touchesEnded(touches, event);
}
