/*
 * Turns finger moves into washing and fitting a truck. Once init has placed the sprites, a touch
 * picks a tool through toolDrag_, and each move of that finger carries it, runs the step of the
 * held tool and then tests whether the level is complete. The steps pass the turn on through
 * opacity: the soap step makes the shower available, and the shower step makes the towel
 * available. Bubble and drop opacities are the working data as well as the picture, so changing
 * how they fade changes when a stage ends. Sprite places are in design units, while touches and
 * box tests use the layer's own space.
 */
#include "levels/Phase13_Wash.h"

#include <string>

#include "app/kit/voice.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr int kLevel = 13;

// --- the tools ---

// Opacities of a tool's resting sprite: only an available tool can be picked.
constexpr uint8_t kAvailable = 255;
// The guard in buildTools compares with 255 for equality, so any lower value refuses a pick. This
// value and kUsedUp differ in look, not in effect.
constexpr uint8_t kWaiting = 157;
constexpr uint8_t kUsedUp = 125;

struct ToolRow {
  const char* name;
  Vec2 home;             // design units
  uint8_t opacity;       // at the start
  const char* prompt;    // PlayVocal on the first pick, or null
  const char* rubSound;  // PlaySFX, or null
};

// The order must match kSoap to kShower in the header: the same index picks the row here, the
// numbered images, the sprites and the step in touchesMoved.
constexpr std::array<ToolRow, Phase13_Wash::kToolCount> kTools{{
    {"soap", {137.647f, 170}, kAvailable, "wash it with soap.mp3", "soap scrub.mp3"},
    {"trolley front", {339.334f, 170}, kAvailable, nullptr, nullptr},
    {"towel", {559.990f, 170}, kWaiting, "wipe it off.mp3", "towel rubb.mp3"},
    {"wheel", {707.688f, 170}, kAvailable, "place the wheel.mp3", nullptr},
    {"shower", {892.514f, 170}, kWaiting, "oh ho shower.mp3", nullptr},
}};

constexpr float kToolShadowDrop = 30;       // a tool's shadow lies this far below its home
constexpr Vec2 kMovingStart{10000, 10000};  // off the screen until a tool is picked
constexpr Vec2 kParked{100000, 100000};     // a let-go moving tool
constexpr Vec2 kFittedAway{10000, 1000};    // the moving wheel or trolley front once fitted
constexpr Vec2 kMovingAnchor{1, 0};         // the finger holds the moving tool's bottom-right

// --- the truck ---

constexpr Vec2 kTruck{363.167f, 433.854f};
// Added to the truck's centre, which puts the shadow's centre at (513.167, 413.854).
constexpr Vec2 kTruckShadowOffset{150, -20};
// Entry 0 is the place of the missing wheel: its tyre starts at scale 0 and wheelStep tests
// against it. Reordering the entries would move the gap.
constexpr std::array<Vec2, Phase13_Wash::kWheelPlaceCount> kWheelPlaces{
    {{165.533f, 287.047f}, {553.991f, 295.073f}, {822.475f, 279.103f}}};
constexpr Vec2 kTrolley{816.476f, 333.984f};
constexpr Vec2 kTrolleyBase{781.619f, 283.075f};

// --- drops and bubbles ---

constexpr std::array<Vec2, Phase13_Wash::kDropCount> kDrops{{
    {150.617f, 398.916f}, {224.385f, 501.705f}, {253.406f, 561.611f}, {296.370f, 529.672f},
    {343.225f, 562.584f}, {394.133f, 539.643f}, {456.066f, 466.766f}, {332.200f, 463.767f},
    {548.965f, 424.856f}, {500.975f, 537.616f}, {595.820f, 522.700f}, {604.899f, 446.825f},
    {261.350f, 414.885f}, {416.182f, 410.832f}, {374.191f, 482.736f}, {213.522f, 398.916f},
    {355.222f, 424.856f}, {517.026f, 481.763f}, {454.120f, 567.610f}, {558.855f, 564.611f},
}};

// The order matters: the first kShowerDecides entries are the ones that must be free of foam
// before the shower stage ends.
constexpr std::array<Vec2, Phase13_Wash::kBubbleCount> kBubbles{{
    {454.120f, 447.797f}, {220.494f, 505.677f}, {275.293f, 519.701f}, {298.315f, 566.637f},
    {360.248f, 567.610f}, {335.281f, 521.647f}, {417.155f, 568.583f}, {396.079f, 521.647f},
    {470.982f, 566.637f}, {214.495f, 354.769f}, {266.376f, 472.765f}, {329.282f, 477.791f},
    {396.241f, 477.791f}, {181.583f, 407.914f}, {125.649f, 390.890f}, {105.707f, 351.007f},
    {109.598f, 304.071f}, {164.560f, 346.954f}, {176.557f, 299.045f}, {245.462f, 297.862f},
    {226.493f, 351.980f}, {286.318f, 431.828f}, {355.222f, 270.883f}, {305.287f, 380.920f},
    {282.427f, 338.037f}, {235.410f, 299.045f}, {461.092f, 512.730f}, {619.815f, 305.044f},
    {560.963f, 312.015f}, {607.818f, 358.951f}, {610.898f, 412.859f}, {611.871f, 267.739f},
    {602.792f, 526.673f}, {548.965f, 485.735f}, {555.937f, 330.855f}, {553.018f, 372.975f},
    {507.947f, 336.983f}, {492.058f, 309.016f}, {439.205f, 312.015f}, {382.298f, 306.016f},
    {410.184f, 357.978f}, {467.091f, 373.948f}, {504.056f, 411.886f}, {501.948f, 478.764f},
    {568.907f, 567.610f}, {514.918f, 569.636f}, {418.128f, 413.832f}, {347.278f, 348.008f},
    {313.393f, 302.044f}, {374.191f, 390.890f},
}};

// Foam: each soap move over a bubble's centre raises it by a step, each touch of the spray lowers
// it by one; a bubble counts for the soap once it stands above kFoamCounts.
constexpr int kFoamStep = 25;
// Opacity starts at 0 and moves in steps of 25, so 225 is the last value to be raised and 250 the
// highest reached. That keeps the sum within uint8_t; a new step size needs this limit worked out
// again.
constexpr uint8_t kFoamMax = 234;  // a bubble above this is not raised again (250)
// With steps of 25 the first value above this is 175, which takes seven soap moves over the
// bubble's centre.
constexpr uint8_t kFoamCounts = 150;
// The 41st of the 50 bubbles to count ends the stage.
constexpr int kSoapDoneAbove = 40;  // the soap is done when more than this many bubbles count
// One foam step is 25, so a bubble with a single step left still counts as there. The limit also
// ensures that taking 25 off cannot go below zero.
constexpr uint8_t kShown = 24;      // a bubble or drop above this opacity is there
constexpr int kShowerDecides = 20;  // bubbles 0..19 decide the shower stage
constexpr int kDropsToWipe = 17;
constexpr float kDropFade = 1.0f;

// The spray washes a square below and to the left of the finger.
constexpr Rect kSprayFromTouch{-50, -100, 50, 50};
constexpr float kSprayFromShowerLeft = 30;
constexpr float kSprayStartSize = 0;
constexpr float kSprayEndSize = 10;

// --- fitting ---

constexpr float kFitSeconds = 0.5f;
constexpr float kTyreSpinSeconds = 1.0f;
// Two full turns, made in kTyreSpinSeconds after the tyre has grown to size.
constexpr float kTyreSpin = -720;

// --- bursts ---

constexpr Vec2 kSoapBurst{405, 426};
constexpr Vec2 kTrolleyBurst{810, 349};
constexpr Vec2 kTowelBurst{389, 434};
constexpr Vec2 kWheelBurst{168, 284};
constexpr Vec2 kShowerBurst{407, 422};

// --- z-orders and the truck ---

constexpr int kZBackground = 0;
constexpr int kZShadow = 0;
constexpr int kZTruck = 1;
constexpr int kZTool = 2;
constexpr int kZTyre = 2;
constexpr int kZTrolley = 1;
constexpr int kZFoam = 5;
constexpr int kZMovingTool = 10;
constexpr int kZSpray = 11;

constexpr Vec2 kCentre{0.5f, 0.5f};
// The background and the truck with its dust and shadow, in the order they are made.
constexpr scaffold::SpriteRow kBackground{"Phase13_bg.png", {512, 384}, kCentre, kZBackground};
constexpr scaffold::SpriteRow kTruckRow{"Phase_13_Car.png", kTruck, kCentre, kZTruck};
constexpr scaffold::SpriteRow kDirtRow{"Phase_13_Car_Dust.png", kTruck, kCentre, kZTruck};
constexpr scaffold::SpriteRow kTruckShadowRow{"Phase13_Car_Shadow.png", kTruck + kTruckShadowOffset,
                                              kCentre, kZShadow};
// The wheels and the trolley keep their proportions; what is fitted later starts unseen.
constexpr scaffold::SpriteRow kTrolleyRow{"Phase13_Troli_Close.png", kTrolley, kCentre, kZTrolley,
                                          scaffold::Fit::Even};
constexpr scaffold::SpriteRow kTrolleyBaseRow{"Phase13_Troli_Down.png", kTrolleyBase, kCentre,
                                              kZTrolley, scaffold::Fit::Even};
// Serves as a marker: trolleyFrontStep reads its position to decide whether the carried panel is
// in place, and the picture that grows there is kTrolleyFrontRow's.
constexpr scaffold::SpriteRow kTrolleyTargetRow{"Phase13_Troli_Open.png", kTrolley, kCentre,
                                                kZTrolley, scaffold::Fit::Unseen};
constexpr scaffold::SpriteRow kTrolleyFrontRow{"Phase13_Troli_Front.png", kTrolley, kCentre,
                                               kZTrolley, scaffold::Fit::Unseen};

// --- sounds ---

constexpr const char* kTapSound = "lv13_tap button.mp3";
constexpr const char* kShowerLoop = "shower.mp3";
constexpr const char* kSoapDoneLine = "good work.mp3";
constexpr const char* kTrolleyLine = "yea that's right.mp3";
constexpr const char* kTrolleySound = "lv13_trolley fix.mp3";
constexpr const char* kTyreSound = "tyre fix sound";
constexpr float kToolSoundThrottle = 0.7f;

}  // namespace

// --- the build step ---

bool Phase13_Wash::init() {
  // If the base layer fails, nothing has been built or scheduled yet, so returning here leaves
  // nothing to undo.
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  scaffold::openLevel(this, "Phase13_Wash");

  // Has the same z-order as the shadows, so it has to be added before them to lie beneath.
  scaffold::addRow(this, kBackground);
  for (int i = 0; i < kToolCount; ++i)
    toolHome_[size_t(i)] = scaffold::designPoint(kTools[size_t(i)].home);

  truck_ = scaffold::addRow(this, kTruckRow);
  // Same place and z-order as the truck, so it is added after it to cover it. soapStep hides it
  // once the soap is done.
  dirt_ = scaffold::addRow(this, kDirtRow);
  scaffold::addRow(this, kTruckShadowRow);

  buildTools();
  buildWheelsAndTrolley();
  buildDropsAndBubbles();

  {
    engine::Ptr<engine::ParticleSystem> spray =
        engine::ParticleSystem::create("Showerprtcl3.plist");
    spray->setStartSize(kSprayStartSize);
    spray->setEndSize(kSprayEndSize);
    // The spray rests until the shower is picked; touchesBegan restarts it and letGo stops it.
    spray->stopSystem();
    showerSpray_ = addChild(spray, kZSpray);
  }
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));

  scheduleOnce(&Phase13_Wash::First_Sound, kit::kFirstPromptDelay);
  return true;
}

void Phase13_Wash::buildTools() {
  for (int i = 0; i < kToolCount; ++i) {
    const Vec2 home = kTools[size_t(i)].home;
    // The image names count from 1 while the tools count from 0, so the soap uses the images
    // numbered 1.
    const int n = i + 1;
    engine::Sprite* shadow =
        scaffold::addRow(this, {scaffold::imageName("Phase_13_Tool_%d_Shadow.png", n).c_str(),
                                home - Vec2(0, kToolShadowDrop), kCentre, kZShadow});
    engine::Sprite* tool = scaffold::addRow(
        this, {scaffold::imageName("Phase_13_Tool_%d.png", n).c_str(), home, kCentre, kZTool});
    engine::Sprite* moving =
        scaffold::addRow(this, {scaffold::imageName("Phase_13_Tool_%d_Move.png", n).c_str(),
                                kMovingStart, kMovingAnchor, kZMovingTool});
    toolShadows_[size_t(i)] = shadow;
    tools_[size_t(i)] = tool;
    movingTools_[size_t(i)] = moving;
    // Tools are added in index order because hitTest and held() answer with this index, and it is
    // then used directly on tools_, movingTools_ and kTools.
    toolDrag_.add({.resting = tool, .shadow = shadow, .moving = moving});
  }
  for (int i = 0; i < kToolCount; ++i) tools_[size_t(i)]->setOpacity(kTools[size_t(i)].opacity);
  // Only a tool at full opacity can be picked: a dimmed one waits for its turn, a used-up one is
  // done.
  toolDrag_.setGuard(
      [](int, const engine::Node* resting) { return resting->getOpacity() == kAvailable; });
  toolDrag_.setParking(scaffold::designPoint(kParked));
}

void Phase13_Wash::buildWheelsAndTrolley() {
  for (int i = 0; i < kWheelPlaceCount; ++i) {
    const Vec2 place = kWheelPlaces[size_t(i)];
    // The grey tyre is made before the coloured one at the same place and z-order, so it shows
    // where the coloured one is missing.
    greyTyres_[size_t(i)] = scaffold::addRow(
        this, {"Phase13_Tyre_Gray.png", place, kCentre, kZTyre, scaffold::Fit::Even});
    tyres_[size_t(i)] =
        scaffold::addRow(this, {"Phase13_Tyre.png", place, kCentre, kZTyre, scaffold::Fit::Even});
  }
  // Scale 0 hides the tyre but keeps its position, which wheelStep uses as the fitting point
  // before growing it.
  tyres_[0]->setScale(0);  // the missing wheel

  trolley_ = scaffold::addRow(this, kTrolleyRow);
  trolleyBase_ = scaffold::addRow(this, kTrolleyBaseRow);
  trolleyTarget_ = scaffold::addRow(this, kTrolleyTargetRow);
  trolleyFront_ = scaffold::addRow(this, kTrolleyFrontRow);
  // Sets the height alone; the width keeps what the Unseen fit gave it until the scaling in
  // trolleyFrontStep.
  trolleyFront_->setScaleY(scaffold::fitScale(scaffold::Fit::Stretch).y);
}

void Phase13_Wash::buildDropsAndBubbles() {
  for (int k = 0; k < kDropCount; ++k) {
    engine::Sprite* drop = scaffold::addRow(
        this, {"Phase13_Drop.png", kDrops[size_t(k)], kCentre, kZFoam, scaffold::Fit::Even});
    // Must be exactly 0: showerStep fades in a drop at opacity 0 and passes over others.
    drop->setOpacity(0);
    drops_[size_t(k)] = drop;
  }
  for (int k = 0; k < kBubbleCount; ++k) {
    engine::Sprite* bubble = scaffold::addRow(
        this, {"Phase13_Bubbles.png", kBubbles[size_t(k)], kCentre, kZFoam, scaffold::Fit::Even});
    bubble->setOpacity(0);
    bubbles_[size_t(k)] = bubble;
  }
}

// --- voice and tool sounds ---

void Phase13_Wash::First_Sound() {
  // The id is kept so that the first pick of a tool can cut this line short.
  introVoiceId_ = kit::firstPrompt(kit::firstPromptOf(kLevel));
}

void Phase13_Wash::PlayVocal(int i) {
  if (i < 0 || i >= kToolCount) return;
  // Comes before the line is looked up, so the first pick of the trolley front, which has no
  // prompt, still silences the previous tool's prompt.
  kit::stopEffect(promptVoiceId_);
  if (const char* line = kTools[size_t(i)].prompt) promptVoiceId_ = kit::playEffect(line);
}

void Phase13_Wash::PlaySFX(int i) {
  // Tools without a rub sound leave before the throttle is claimed, so they cannot hold up another
  // tool's sound.
  if (i < 0 || i >= kToolCount || !kTools[size_t(i)].rubSound) return;
  // Soap and towel share this one throttle. soapStep asks for the sound once per bubble under the
  // soap, so a single move over ten bubbles makes ten requests and starts at most one sound.
  if (!kit::claimThrottle(this, &Phase13_Wash::ResetSFX, toolSoundThrottle_, kToolSoundThrottle))
    return;
  toolSoundId_ = kit::playEffect(kTools[size_t(i)].rubSound);
}

void Phase13_Wash::ResetSFX() {
  toolSoundThrottle_ = false;
}

void Phase13_Wash::Navigate() {
  // Rub sounds and spoken lines may still be playing when the completion burst hands over to this
  // callback.
  kit::stopAllEffects();
  scaffold::Navigate();
}

// --- touches ---

void Phase13_Wash::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
  // One tool at a time, carried by the finger that took it: another finger picks nothing and
  // leaves the carried tool alone.
  if (toolDrag_.holding() || touches.empty()) return;
  touch_ = scaffold::touchPointIn(this, touches);
  const int i = toolDrag_.hitTest(touch_);
  if (i < 0) return;

  kit::stopEffect(introVoiceId_);
  kit::playEffect(kTapSound);
  // The finger's id goes with the pick, so that fingerIn can later tell the carrying finger from
  // others.
  toolDrag_.pick(i, touch_, touches.front()->getID());
  if (i == kShower) {
    // Loops until letGo stops it through toolSoundId_. The shower has no rub sound, so PlaySFX
    // does not overwrite the id in the meantime.
    toolSoundId_ = kit::playEffect(kShowerLoop, true);
    // Read after the pick, when the moving sprite is at the finger; before it, the box is far off
    // the screen. The spray is placed here because showerStep does not run until the finger moves.
    const Rect box = movingTools_[kShower]->boundingBox();
    showerSpray_->setPosition(box.minX(), box.midY());
    kit::restartBurst(showerSpray_);
  }
  // Each tool's prompt is tried at its first pick and not again, even if the tool is put back
  // unused.
  if (!promptPlayed_[size_t(i)]) {
    promptPlayed_[size_t(i)] = true;
    PlayVocal(i);
  }
}

void Phase13_Wash::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
  if (toolDrag_.holding()) {
    const engine::Touch* finger = toolDrag_.fingerIn(touches);
    if (!finger) return;  // another finger than the one carrying the tool
    touch_ = convertToNodeSpace(finger->getLocation());
    toolDrag_.follow(touch_);
    switch (toolDrag_.held()) {
      case kSoap:
        soapStep();
        break;
      case kTrolleyFront:
        trolleyFrontStep();
        break;
      case kTowel:
        towelStep();
        break;
      case kWheel:
        wheelStep();
        break;
      case kShower:
        showerStep();
        break;
      default:
        break;
    }
    // Runs after the step, since the step may have just set the last flag. The level therefore
    // completes on a move, not when the finger lifts.
    completionTest();
  } else {
    // With no tool held a move only records the point; no step runs.
    touch_ = scaffold::touchPointIn(this, touches);
  }
  engine::log("%f,%f", double(touch_.x), double(touch_.y));
}

void Phase13_Wash::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
  const engine::Touch* finger = toolDrag_.fingerIn(touches);
  // With a tool held, a second finger lifting changes nothing. With none held, the code goes on to
  // letGo, which then just stops the tool sound.
  if (toolDrag_.holding() && !finger) return;  // another finger
  touch_ =
      finger ? convertToNodeSpace(finger->getLocation()) : scaffold::touchPointIn(this, touches);
  letGo();
}

void Phase13_Wash::touchesCancelled(const engine::TouchSet& touches, engine::Event*) {
  if (toolDrag_.holding() && !toolDrag_.fingerIn(touches)) return;
  letGo();
}

void Phase13_Wash::letGo() {
  // Done before the holding test, so a tool sound is also cut when no tool is in the hand any
  // more.
  kit::stopEffect(toolSoundId_);
  if (!toolDrag_.holding()) return;
  // Ends the stroke's count only; wipedDrops_ and wiped_ carry on into the next stroke.
  towelCount_ = 0;
  // Asked before release(), after which held() no longer names the shower.
  if (toolDrag_.held() == kShower) showerSpray_->stopSystem();
  toolDrag_.release();
}

// --- the steps ---

void Phase13_Wash::burstAt(float x, float y) {
  // The stages share one burst node, so it is moved first and then played. The point is given in
  // design units.
  smallBurst_->setPosition(scaffold::designPoint(x, y));
  kit::stepFeedback(smallBurst_);
}

void Phase13_Wash::soapStep() {
  const Rect soap = movingTools_[kSoap]->boundingBox();
  // Counted afresh on each move, because a bubble that stays above the limit would otherwise be
  // counted again every time.
  soapCount_ = 0;
  for (engine::Sprite* bubble : bubbles_) {
    // The soap must cover the bubble's centre; touching its edge is not enough.
    if (bubble->getOpacity() <= kFoamMax && soap.containsPoint(bubble->getPosition())) {
      PlaySFX(kSoap);
      bubble->setOpacity(uint8_t(bubble->getOpacity() + kFoamStep));
    }
    // soapDone_ is tested first, so counting stops once the stage is over. The loop itself goes
    // on, and the bubbles after the deciding one still get their foam in this move.
    if (!soapDone_ && bubble->getOpacity() > kFoamCounts && ++soapCount_ > kSoapDoneAbove) {
      soapDone_ = true;
      dirt_->setVisible(false);
      burstAt(kSoapBurst.x, kSoapBurst.y);
      kit::playEffect(kSoapDoneLine);
      // Dims the resting sprite, not the one in the hand: the soap can still foam until it is let
      // go, but the guard refuses the next pick.
      tools_[kSoap]->setOpacity(kUsedUp);
      tools_[kShower]->setOpacity(kAvailable);
    }
  }
}

void Phase13_Wash::trolleyFrontStep() {
  if (trolleyFixed_ ||
      !movingTools_[kTrolleyFront]->boundingBox().containsPoint(trolleyTarget_->getPosition()))
    return;
  // Set at once so that later moves cannot fit the panel a second time and restart its animation
  // and sounds.
  trolleyFixed_ = true;
  toolDrag_.retire(scaffold::designPoint(kFittedAway));
  trolleyFront_->stopAllActions();
  trolleyFront_->runAction(
      engine::bounceInOut(engine::scaleTo(kFitSeconds, scaffold::screenScale().b)));
  burstAt(kTrolleyBurst.x, kTrolleyBurst.y);
  kit::playEffect(kTrolleyLine);
  kit::playEffect(kTrolleySound);
}

void Phase13_Wash::towelStep() {
  const Rect towel = movingTools_[kTowel]->boundingBox();
  for (int k = 0; k < kDropCount; ++k) {
    engine::Sprite* drop = drops_[size_t(k)];
    // The check for running actions leaves a drop alone while it fades. A drop still appearing
    // cannot be wiped yet, and one already fading out is not counted twice.
    if (drop->getOpacity() > kShown && drop->boundingBox().intersectsRect(towel) &&
        drop->getNumberOfRunningActions() == 0) {
      PlaySFX(kTowel);
      drop->runAction(engine::fadeOut(kDropFade));
      ++towelCount_;
      ++wipedDrops_;
      // Marks the drop while it is still visible, because its fade lasts a second and
      // dropLeftToWipe must not take it for one left to do.
      wiped_.set(size_t(k));
      engine::log("%d", towelCount_);
    }
    // The stage counts the drops wiped over all strokes, and ends early when the towel has wiped
    // every drop there was: a stroke let go after a few drops never leaves the stage unfinishable.
    if (!towelDone_ && (wipedDrops_ >= kDropsToWipe || !dropLeftToWipe())) {
      // Drops 1 to 19 that still show fade away from where they are; a drop already wiped or
      // never shown stays gone rather than flashing back to full.
      for (int d = 1; d < kDropCount; ++d) {
        engine::Sprite* left = drops_[size_t(d)];
        if (wiped_.test(size_t(d)) ||
            (left->getOpacity() == 0 && left->getNumberOfRunningActions() == 0))
          continue;
        // A drop may still be fading in from the shower; without this, both fades would work on
        // its opacity together.
        left->stopAllActions();
        left->runAction(engine::fadeTo(kDropFade, 0));
      }
      towelDone_ = true;
      burstAt(kTowelBurst.x, kTowelBurst.y);
      tools_[kTowel]->setOpacity(kUsedUp);
    }
  }
}

// A drop that has just begun to appear is below kShown but has an action running, so it counts as
// left. If no drop was ever wetted the answer is false, and the first towel move ends the stage.
bool Phase13_Wash::dropLeftToWipe() const {
  for (int k = 0; k < kDropCount; ++k) {
    const engine::Sprite* drop = drops_[size_t(k)];
    if (wiped_.test(size_t(k))) continue;
    if (drop->getOpacity() > kShown || drop->getNumberOfRunningActions() > 0) return true;
  }
  return false;
}

void Phase13_Wash::wheelStep() {
  // The tyre has scale 0 at this point, so the test uses its position, which scaling does not
  // change, rather than its box.
  if (wheelFixed_ || !movingTools_[kWheel]->boundingBox().containsPoint(tyres_[0]->getPosition()))
    return;
  wheelFixed_ = true;
  toolDrag_.retire(scaffold::designPoint(kFittedAway));
  engine::Sprite* tyre = tyres_[0];
  tyre->stopAllActions();
  // In sequence: the tyre first bounces up to size in half a second, then spins for one second.
  tyre->runAction(
      engine::seq(engine::bounceInOut(engine::scaleTo(kFitSeconds, scaffold::screenScale().b)),
                  engine::rotateBy(kTyreSpinSeconds, kTyreSpin)));
  burstAt(kWheelBurst.x, kWheelBurst.y);
  kit::playEffect(kTyreSound);
}

void Phase13_Wash::showerStep() {
  const auto [sx, sy, b] = scaffold::screenScale();
  const Rect shower = movingTools_[kShower]->boundingBox();
  showerSpray_->setPosition(shower.minX() + kSprayFromShowerLeft * sx, shower.midY());
  // A square in layer space, scaled with the screen. At scale 1 a finger at (400, 500) washes x
  // from 350 to 400 and y from 400 to 450.
  const Rect spray(touch_.x + kSprayFromTouch.minX() * sx, touch_.y + kSprayFromTouch.minY() * sy,
                   kSprayFromTouch.size.width * sx, kSprayFromTouch.size.height * sy);

  for (int k = 0; k < kBubbleCount; ++k) {
    engine::Sprite* bubble = bubbles_[size_t(k)];
    // Unlike the soap, any overlap with the bubble's box is enough. A bubble at 250 needs ten such
    // moves to reach 0.
    if (bubble->getOpacity() > kShown && spray.intersectsRect(bubble->boundingBox()))
      bubble->setOpacity(uint8_t(bubble->getOpacity() - kFoamStep));
    // There are fewer drops than bubbles, so the shared loop handles drops for its first 20 rounds
    // only.
    if (k < kDropCount) {
      engine::Sprite* drop = drops_[size_t(k)];
      // Drops are wetted by the shower sprite's own box, not by the spray square. The check for
      // running actions keeps a fade that is still at opacity 0 from being started twice.
      if (drop->getOpacity() == 0 && drop->boundingBox().intersectsRect(shower) &&
          drop->getNumberOfRunningActions() == 0) {
        drop->runAction(engine::fadeIn(kDropFade));
        wiped_.reset(size_t(k));
      }
    }
    // Before any soaping there is no foam either, so the foam test alone would pass at once;
    // soapDone_ rules that out. Foam on bubbles 20 to 49 does not hold the stage up.
    if (soapDone_ && !showerDone_ && !foamLeftOnTheTruck()) {
      showerDone_ = 1;
      burstAt(kShowerBurst.x, kShowerBurst.y);
      for (int f = 0; f < kShowerDecides; ++f) bubbles_[size_t(f)]->setOpacity(0);
      tools_[kShower]->setOpacity(kUsedUp);
      tools_[kTowel]->setOpacity(kAvailable);
    }
  }
}

bool Phase13_Wash::foamLeftOnTheTruck() const {
  for (int f = 0; f < kShowerDecides; ++f)
    if (bubbles_[size_t(f)]->getOpacity() > kShown) return true;
  return false;
}

void Phase13_Wash::completionTest() {
  // These flags are not cleared once set, so the condition stays true on later carried moves. The
  // same completion_ is used each time and records that its burst has started.
  if (soapDone_ && trolleyFixed_ && towelDone_ && wheelFixed_ && showerDone_ == 1)
    completion_.newBurst(this, &Phase13_Wash::Navigate, kit::newBurstOf(kLevel));
}
