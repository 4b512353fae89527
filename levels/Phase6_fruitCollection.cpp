/*
 * Runs a tractor drive past three fruit trees. While the drive is free, a new touch moves the
 * scene one step: first the tractor in from the left, then the landscape past it. testStages
 * compares the world layer's x with a table of stops and halts at a tree by setting collecting_.
 * Fruits are then dragged into the tree's box and the full box onto the trailer, where deliver
 * clears collecting_ and the drive can go on. Tags hold the state: the world layer's tag is the
 * stage, while those of fruits and boxes say held, let go or placed.
 */
#include "levels/Phase6_fruitCollection.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "widgets/MyEffect.h"

using namespace engine;

namespace {

constexpr int kLevel = 6;
using Self = Phase6_fruitCollection;

// --- the scene layer ---

constexpr int kZIndicator = 50;
constexpr scaffold::SpriteRow kIndicator{"Ph6_Indicator.png", {612, 350}, {1, 0}, kZIndicator};
constexpr int kZSky = 1;
constexpr int kZUpper = 10;
// Higher than the tractor layer's 15, so a box dragged out of the world passes in front of the
// trailer and not behind it.
constexpr int kZWorld = 20;
constexpr int kZClouds = 2;
constexpr int kZTractor = 15;
constexpr int kZHand = 100;
// Far outside the screen, so the hand exists from the start but is not seen before the first hint.
constexpr Vec2 kHandStart{-1000, -1000};  // not scaled
constexpr float kTractorStartX = -500;

// How far each layer goes in one drive step, and where the tractor has rolled in.
constexpr float kSkyStep = 5;
// The three layers move 5, 10 and 15 in a step, which makes the nearer ones pass faster. When the
// world has gone 3072, the upper layer has gone 2048 and the sky 1024, so their four tiles are
// more than enough.
constexpr float kUpperStep = 10;
constexpr float kWorldStep = 15;
constexpr float kTractorStep = 15;
// From -500 the tractor layer has 600 to go at 15 a step, so about 40 touches pass before the
// landscape starts to move.
constexpr float kTractorInPlace = 100;
constexpr float kDriveSeconds = 1.0f;
constexpr float kWheelTurn = 30;
// As long as one drive step takes, so the sound does not change to standing while the last step is
// still moving.
constexpr float kStandAfter = 1.0f;

// --- the landscape ---

constexpr int kTiles = 4;
// Centres 1024 apart, starting at 512: the four tiles join without gaps and cover x from 0 to
// 4096.
constexpr float kTileX[kTiles] = {512, 1536, 2560, 3584};
constexpr float kTileY = 384;
constexpr int kZSkyTile = 1;
// Above the windmills (1) and the flag (2), so the tiles cover whatever part of them they overlap.
constexpr int kZUpperTile = 5;
constexpr int kZGroundTile = 1;

constexpr Vec2 kCentre{0.5f, 0.5f};
using scaffold::Fit;

constexpr scaffold::SpriteRow kClouds[] = {
    {"phase6_cloud_02.png", {200, 670}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_01.png", {800, 551}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_02.png", {1200, 680}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_01.png", {1900, 560}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_02.png", {2800, 600}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_01.png", {3000, 550}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_02.png", {800, 550}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_01.png", {1100, 600}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_02.png", {4000, 300}, kCentre, kZClouds, Fit::Even},
    {"phase6_cloud_01.png", {2000, 600}, kCentre, kZClouds, Fit::Even},
};
constexpr float kCloudTravel = 4000;
constexpr float kCloudSeconds = 200;
constexpr float kCloudJumpBack = 0.001f;

// Upper layer: the flag and three windmills.
constexpr int kZFlag = 2;
constexpr scaffold::SpriteRow kFlagStand{
    "phase6_flagStand.png", {587, 413}, kCentre, kZFlag, Fit::Even};
constexpr scaffold::SpriteRow kFlag{"phase6_flag1.png", {628, 503}, kCentre, kZFlag, Fit::Even};
constexpr float kFlagFrame = 0.1f;
constexpr int kZWindmill = 1;
// The stands first, then the fans.
constexpr scaffold::SpriteRow kWindmillStands[] = {
    {"windmill-01_stand.png", {734, 409}, kCentre, kZWindmill, Fit::Even},
    {"windmill-02_stand.png", {2562, 369}, kCentre, kZWindmill, Fit::Even},
    {"windmill-03_stand.png", {3537, 353}, kCentre, kZWindmill, Fit::Even},
};
constexpr scaffold::SpriteRow kWindmillFans[] = {
    {"windmill-01_fan.png", {735, 514}, kCentre, kZWindmill, Fit::Even},
    {"windmill-02_fan.png", {2565, 480}, kCentre, kZWindmill, Fit::Even},
    {"windmill-01_fan.png", {3521, 412}, kCentre, kZWindmill, Fit::Even},
};
constexpr float kFanRound = 20;

// --- the world: trees, fruits, boxes ---

constexpr int kZTree = 3;
constexpr int kZFruit = 3;
constexpr int kZBox = 3;
constexpr int kZBundle = 20;
constexpr scaffold::SpriteRow kBundle{
    "phase6_bundle01.png", {3959, 299}, kCentre, kZBundle, Fit::Even};
// Below the trailer's own 2, so a loaded box is drawn behind the trailer's picture.
constexpr int kZLoadedBox = 1;

// One tree with its fruits and its box. The coordinates belong to different layers: tree, homes,
// shadow, box, boxReturn and slots lie in the world layer, loaded lies in the tractor layer, and
// handFrom is a point of the scene layer, where the hint hand lives.
struct Group {
  scaffold::SpriteRow tree;
  const char* fruit;  // each at its home, at the uniform scale
  // How many entries of homes and slots are filled and how many sprites are made. Loops over a
  // group must stop here and not at kMaxFruits, because the places after it in fruits_ are never
  // set.
  int fruits;
  std::array<Vec2, Self::kMaxFruits> homes;
  scaffold::SpriteRow shadow;  // the box's, where the box starts
  scaffold::SpriteRow box;
  // The box full of fruit, on the trailer in the tractor layer; its image is also the full box's.
  scaffold::SpriteRow loaded;
  Vec2 boxReturn;  // where the box goes back to when it is let go off the trailer
  // Matched to homes by index: fruit i jumps to slot i whatever the order of dropping, so two
  // fruits never aim at the same slot.
  std::array<Vec2, Self::kMaxFruits> slots;
  Vec2 handFrom;  // the box-to-trailer hint, once the box is full
};

constexpr Group kFruitGroups[Self::kGroups] = {
    {{"phase6_tree_1.png", {921, 364}, kCentre, kZTree},
     "phase6_fruit1.png",
     7,
     {{{785, 466}, {753, 356}, {868, 385}, {949, 526}, {1042, 451}, {1083, 352}, {856, 524}}},
     {"phase6_fruit1_box-sadow.png", {1063, 156}, kCentre, kZBox},
     {"phase6_fruit_box1.png", {1063, 156}, kCentre, kZBox},
     {"phase6_fruit1_demo.png", {94, 444}, kCentre, kZLoadedBox, Fit::Even},
     {1063, 156},
     {{{1010, 201}, {1032, 194}, {1034, 209}, {1063, 202}, {1081, 214}, {1091, 199}, {1117, 197}}},
     {821, 171}},
    {{"phase6_tree_2.png", {2054, 364}, kCentre, kZTree},
     "phase6_fruit2.png",
     8,
     {{{1924, 497},
       {2011, 557},
       {2187, 480},
       {2186, 368},
       {2104, 404},
       {2101, 316},
       {1955, 342},
       {1984, 445}}},
     {"phase6_fruit2_box-sadow.png", {2267, 157}, kCentre, kZBox},
     {"phase6_fruit_box2.png", {2267, 157}, kCentre, kZBox},
     {"phase6_fruit2_demo.png", {235, 443}, kCentre, kZLoadedBox, Fit::Even},
     {2267, 167},
     {{{2223, 188},
       {2228, 171},
       {2251, 183},
       {2272, 177},
       {2270, 194},
       {2298, 189},
       {2311, 192},
       {2325, 177}}},
     {907, 171}},
    {{"phase6_tree_3.png", {3236, 347}, kCentre, kZTree},
     "phase6_fruit3.png",
     7,
     {{{3117, 506}, {3150, 331}, {3202, 437}, {3265, 555}, {3384, 452}, {3307, 379}, {3369, 332}}},
     {"phase6_fruit3_box-sadow.png", {3044, 126}, kCentre, kZBox},
     {"phase6_fruit_box3.png", {3044, 126}, kCentre, kZBox},
     {"phase6_fruit3_demo.png", {185, 488}, kCentre, kZLoadedBox, Fit::Even},
     {3044, 146},
     {{{2991, 159}, {3035, 169}, {3068, 163}, {3082, 176}, {3013, 176}, {3071, 161}, {3018, 159}}},
     {546, 148}},
};

constexpr Vec2 kHeldOffset{10, -10};  // the fruit's lower-left corner from the finger
constexpr float kFruitJump = 1.0f;
constexpr float kFruitJumpHeight = 10;
constexpr float kBackSeconds = 0.5f;
constexpr Vec2 kTrailer{309, 411};
// The delivery test: a box and its place on the trailer, each a rectangle of this size around it.
constexpr Size kDeliveryRect{174, 120};

// Where the drive stops: the world's x below which the next touch stops at the tree, and where the
// hint hand then shows the way from the tree to the box.
struct Stop {
  int stage;
  float worldX;
  int next;
  Vec2 handTo;
};
constexpr Vec2 kHandFromTree{658, 417};
// Each worldX must be lower than the one before. testStages goes on through the table after a stop
// has changed the tag, so a higher value could run through two stops in one touch. The hand points
// fit the world's place at the stop: with the world at -165, box 1 at x 1063 shows at 898, close
// to the hand's 895.
constexpr Stop kStops[] = {
    {Self::kToTree1, -150, Self::kAtTree1, {895, 145}},
    {Self::kAtTree1, -1356, Self::kAtTree2, {895, 145}},
    {Self::kAtTree2, -2472, Self::kAtTree3, {495, 145}},
};
// The last tile is centred at 3584, so its left edge is at 3072. At this x that edge has reached
// the left side of the view and the landscape must not go further.
constexpr float kEndWorldX = -3072;
constexpr float kEndTractorLimit = 2048;

// --- the tractor and the farmer ---

// At the uniform scale, times the row's factor.
constexpr scaffold::SpriteRow kEngine{"phase6_engin.png", {571, 400}, kCentre, 2, Fit::Even};
constexpr scaffold::SpriteRow kSilencer{"phase6_silancer.png", {611, 513}, kCentre, 1, Fit::Even};
constexpr scaffold::SpriteRow kSeat{"phase6_sit.png", {435, 441}, kCentre, 3, Fit::Even};
constexpr scaffold::SpriteRow kTrailerPart{"phase6_trailar.png", {157, 398}, kCentre, 2, Fit::Even};
constexpr scaffold::SpriteRow kMudguard{"phase6_gard.png", {398, 392}, kCentre, 3, Fit::Even};
constexpr scaffold::SpriteRow kWheelParts[Self::kWheels] = {
    {"Phase6_tire.png", {381, 342}, kCentre, 4, Fit::Even},
    {"Phase6_tire.png", {681, 307}, kCentre, 4, Fit::Even, 0.6f},
    {"Phase6_tire.png", {127, 308}, kCentre, 4, Fit::Even, 0.7f}};
constexpr scaffold::SpriteRow kLeftHand{
    "phase6_char_hand_L.png", {468, 462}, kCentre, 4, Fit::Even};
constexpr scaffold::SpriteRow kRightHand{
    "phase6_char_hand_R.png", {477, 485}, kCentre, 1, Fit::Even};
constexpr scaffold::SpriteRow kRightLeg{"phase6_char_leg_R.png", {485, 409}, kCentre, 1, Fit::Even};
constexpr scaffold::SpriteRow kFace{"phase6_char_face-01.png", {439, 522}, kCentre, 3, Fit::Even};
constexpr scaffold::SpriteRow kShirt{"phase6_char_shirt.png", {438, 452}, kCentre, 2, Fit::Even};
constexpr scaffold::SpriteRow kLeftLeg{"phase6_char_leg_L.png", {474, 400}, kCentre, 2, Fit::Even};
constexpr const char* kSmoke = "trick_Smoke_Particle.plist";
constexpr Vec2 kSmokeAt{610, 548};
constexpr int kZSmoke = 10;
constexpr float kBrakeAngle = 5;

// --- sounds ---

constexpr const char* kRunSound = "tractor start run.mp3";
constexpr const char* kBrakeSound = "tractor break.mp3";
constexpr const char* kStandSound = "tractor standing.mp3";
constexpr const char* kCollectLine = "collect the fruits.mp3";
constexpr const char* kTapSound = "Ph5_tap button.mp3";
constexpr const char* kBoxFullLine = "put the box on the tractor.mp3";
constexpr const char* kBurstSound = "particle_Big1.mp3";
// The praise of a delivery, by random mod 3.
constexpr const char* kDeliveryLines[] = {"good job.mp3", "such fresh fruits.mp3", "very good.mp3"};
constexpr int kZBurst = 50;

// A fruit or a box whose jelly a release or a drop cuts short: its actions stop, and it hangs from
// its middle again at its own size, the uniform scale `b` (the end of every jelly).
void atRest(Sprite* thing, float b) {
  // The actions stop first, as a jelly still running would go on changing the scale set below.
  thing->stopAllActions();
  thing->setAnchorPoint({0.5f, 0.5f});
  thing->setScale(b);
}

Layer* addLayer(Node* parent, int z) {
  return parent->addChild(Layer::create(), z);
}

// The centre becomes a lower-left corner: around (194, 444) with the size 174 x 120 the rectangle
// starts at (107, 384) and ends at (281, 504).
Rect around(Vec2 centre, Size size) {
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

}  // namespace

// --- the build step ---

bool Phase6_fruitCollection::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase6_fruitCollection", false);
  const auto [sx, sy, b] = scaffold::screenScale();

  indicator_ = scaffold::addRow(this, kIndicator);
  pulseIndicator();

  sky_ = addLayer(this, kZSky);
  upper_ = addLayer(this, kZUpper);
  world_ = addLayer(this, kZWorld);
  // The layer's tag doubles as the stage of the level; testStages, stopAtTree and endStep read or
  // change it there.
  world_->setTag(kToTree1);
  buildClouds();
  tractor_ = addLayer(this, kZTractor);
  tractor_->setPosition(kTractorStartX * sx, 0);
  hand_ = addChild(Sprite::create(kit::kLittleKidsHandImage), kZHand);
  scaffold::scaleToFit(hand_, Fit::Even);
  hand_->setPosition(kHandStart);

  buildLandscape();
  buildUpperLayer();
  buildWorldLayer();
  // Before the farmer is there: the level opens with the standing sound and no brake.
  PlayStandSound();
  buildTractor();

  // The timers and touches start after the building is done, since blinking needs the face and the
  // touch handlers read the boxes and fruits without a null check.
  scheduleOnce(&Self::Sound_First, kit::kFirstPromptDelay);
  schedule(&Self::characterEyeBlink, kit::frameBlinkOf(kLevel).every);
  setTouchEnabled(true);
  return true;
}

void Phase6_fruitCollection::buildLandscape() {
  for (int n = 1; n <= kTiles; ++n) {
    const Vec2 at{kTileX[n - 1], kTileY};
    const std::string skyTile = scaffold::imageName("phase6_SkyBg%d.png", n);
    const std::string upperTile = scaffold::imageName("phase6_UpBg%d.png", n);
    const std::string groundTile = scaffold::imageName("phase6_DowenBg%d.png", n);
    scaffold::addRow(sky_, {skyTile.c_str(), at, kCentre, kZSkyTile});
    scaffold::addRow(upper_, {upperTile.c_str(), at, kCentre, kZUpperTile});
    scaffold::addRow(world_, {groundTile.c_str(), at, kCentre, kZGroundTile});
  }
}

// Odd clouds drift right and even ones left, 4000 in 200 s or 20 a second. At the end a cloud
// hides, jumps to the opposite end (x 0 or 4000) at its own height and shows again. The clouds are
// children of the scene layer, so the drive does not move them.
void Phase6_fruitCollection::buildClouds() {
  const auto [sx, sy, b] = scaffold::screenScale();
  for (int n = 1; n <= int(std::size(kClouds)); ++n) {
    const bool odd = n % 2 == 1;
    Sprite* cloud = scaffold::addRow(this, kClouds[n - 1]);
    // The two low bits give 0 to 3, so the wait is 1 to 4 s. It is drawn once for each cloud and
    // comes back at the start of every round.
    const float wait = float((randomU32() & 3u) + 1u);
    const float y = cloud->getPositionY();
    const Vec2 travel(odd ? kCloudTravel * sx : -kCloudTravel * sx, 0);
    const Vec2 restart(odd ? 0 : kCloudTravel * sx, y);
    cloud->runAction(forever(seq(delay(wait), moveBy(kCloudSeconds, travel), hide(),
                                 moveTo(kCloudJumpBack, restart), show())));
  }
}

void Phase6_fruitCollection::buildUpperLayer() {
  scaffold::addRow(upper_, kFlagStand);
  Sprite* flag = scaffold::addRow(upper_, kFlag);
  flag->runAction(forever(animate({"phase6_flag2.png", "phase6_flag1.png"}, kFlagFrame)));
  scaffold::addRows(upper_, kWindmillStands);
  for (Sprite* fan : scaffold::addRows(upper_, kWindmillFans))
    fan->runAction(forever(rotateBy(kFanRound, 360)));
}

void Phase6_fruitCollection::buildWorldLayer() {
  for (const Group& g : kFruitGroups) scaffold::addRow(world_, g.tree);
  for (int k = 0; k < kGroups; ++k) {
    const Group& g = kFruitGroups[k];
    for (int i = 0; i < g.fruits; ++i)
      fruits_[size_t(k)][size_t(i)] =
          scaffold::addRow(world_, {g.fruit, g.homes[size_t(i)], kCentre, kZFruit, Fit::Even});
  }
  for (int k = 0; k < kGroups; ++k) {
    const Group& g = kFruitGroups[k];
    scaffold::addRow(world_, g.shadow);
    boxes_[size_t(k)] = scaffold::addRow(world_, g.box);
  }
  scaffold::addRow(world_, kBundle);
}

void Phase6_fruitCollection::buildTractor() {
  ParticleSystem* smoke = tractor_->addChild(ParticleSystem::create(kSmoke), kZSmoke);
  scaffold::scaleToFit(smoke, Fit::Even);
  smoke->setPosition(scaffold::designPoint(kSmokeAt));
  for (const scaffold::SpriteRow& part : {kEngine, kSilencer, kSeat, kTrailerPart, kMudguard})
    scaffold::addRow(tractor_, part);
  for (int n = 0; n < kWheels; ++n) wheels_[size_t(n)] = scaffold::addRow(tractor_, kWheelParts[n]);
  // The hidden pictures of the full boxes. They also mark the places that dragBoxes measures
  // against, so they must exist, with their positions set, before a box is dragged.
  for (int k = kGroups - 1; k >= 0; --k) {
    const Group& g = kFruitGroups[k];
    Sprite* loaded = scaffold::addRow(tractor_, g.loaded);
    loaded->setVisible(false);
    loadedBoxes_[size_t(k)] = loaded;
  }
  scaffold::addRow(tractor_, kLeftHand);
  scaffold::addRow(tractor_, kRightHand);
  scaffold::addRow(tractor_, kRightLeg);
  face_ = scaffold::addRow(tractor_, kFace);
  scaffold::addRow(tractor_, kShirt);
  leftLeg_ = scaffold::addRow(tractor_, kLeftLeg);
}

// Both scales are absolute, so the pulse can be stopped at any moment and started again by deliver
// without the size drifting.
void Phase6_fruitCollection::pulseIndicator() {
  const auto [sx, sy, b] = scaffold::screenScale();
  indicator_->runAction(forever(seq(scaleTo(0.5f, 1.05f * sx, 1.1f * sy), scaleTo(0.5f, sx, sy))));
}

// --- kit members and sounds ---

void Phase6_fruitCollection::Sound_First() {
  kit::firstPrompt(kit::firstPromptOf(kLevel));
}

void Phase6_fruitCollection::characterEyeBlink() {
  kit::blink(kit::frameBlinkOf(kLevel), face_);
}

// The standing loop ends before the running loop begins. driveStep calls this only when run_ is 0,
// so quick touches do not pile up several running loops.
void Phase6_fruitCollection::PlayRunSound() {
  if (leftLeg_) leftLeg_->setRotation(0);
  kit::stopEffect(standSoundId_);
  runSoundId_ = kit::playEffect(kRunSound, true);
}

// Clearing run_ lets the next drive step start the running sound again. Both loops are stopped
// before the new one starts, so a second call in a row does not leave two standing loops playing.
void Phase6_fruitCollection::PlayStandSound() {
  run_ = 0;
  if (leftLeg_) {
    kit::playEffect(kBrakeSound);
    leftLeg_->setRotation(kBrakeAngle);
  }
  kit::stopEffect(runSoundId_);
  kit::stopEffect(standSoundId_);
  standSoundId_ = kit::playEffect(kStandSound, true);
}

void Phase6_fruitCollection::IndicationMove(Vec2 from, Vec2 to) {
  kit::indicationMove(hand_, from, to);
}

// The point is in this layer's coordinates, because the burst is a child of the scene layer. A
// place inside the world or tractor layer has to go through screenPointOf first.
void Phase6_fruitCollection::PutPartical(Vec2 point) {
  kit::playEffect(kBurstSound);
  Ptr<ParticleSystem> burst = ParticleSystem::create(kit::kSmallBurstFile);
  burst->setPosition(point);
  scaffold::scaleToFit(burst.get(), Fit::Even);
  lastBurst_ = addChild(burst, kZBurst);
}

void Phase6_fruitCollection::Navigate() {
  kit::stopEffect(standSoundId_);
  kit::stopAllEffects();
  scaffold::Navigate();
}

// Boxes sit in the world layer and their places in the tractor layer, and both layers move. Only
// after this change into one common space can their positions be compared. The node must have a
// parent.
Vec2 Phase6_fruitCollection::screenPointOf(const Node* node) const {
  return convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// --- the drive ---

void Phase6_fruitCollection::driveStep(Node* a, Vec2 byA, Node* b, Vec2 byB, Node* c, Vec2 byC) {
  if (run_ == 0) {
    run_ = 1;
    PlayRunSound();
  }
  // Each step starts the wait anew, so the brake and the standing sound come 1 s after the last
  // touch of a series and not between its touches.
  unschedule(&Self::PlayStandSound);
  scheduleOnce(&Self::PlayStandSound, kStandAfter);
  for (auto [node, by] : {std::pair{a, byA}, std::pair{b, byB}, std::pair{c, byC}})
    if (node) node->runAction(moveBy(kDriveSeconds, by));
  for (Sprite* wheel : wheels_)
    if (wheel) wheel->runAction(rotateBy(kDriveSeconds, kWheelTurn));
}

// Moving the tag on first keeps this stop from firing again at the next touch. collecting_ then
// holds the landscape still and allows fruits to be picked until deliver clears it.
void Phase6_fruitCollection::stopAtTree(int nextStage, Vec2 handTo) {
  world_->setTag(nextStage);
  collecting_ = 1;
  kit::playEffect(kCollectLine);
  IndicationMove(scaffold::designPoint(kHandFromTree), scaffold::designPoint(handTo));
}

// Runs before the step of the same touch, so the landscape stops where it is and does not get one
// more step. The world must be strictly past the limit: for the first stop, -150 does not count
// but -165 does.
void Phase6_fruitCollection::testStages() {
  const float sx = scaffold::screenScale().sx;
  const float worldX = world_->getPositionX();
  for (const Stop& stop : kStops)
    if (world_->getTag() == stop.stage && worldX < stop.worldX * sx)
      stopAtTree(stop.next, stop.handTo);
  if (world_->getTag() == kAtTree3 && worldX < kEndWorldX * sx) endStep();
}

// Drives the tractor one step while the landscape stays. Setting collecting_ and the kComplete tag
// blocks further steps and keeps the closing burst, which leads to Navigate, from being started
// twice.
void Phase6_fruitCollection::endStep() {
  const float sx = scaffold::screenScale().sx;
  driveStep(tractor_, scaffold::designPoint(kTractorStep, 0));
  if (tractor_->getPositionX() >= kEndTractorLimit * sx) return;
  collecting_ = 1;
  world_->setTag(kComplete);
  completion_.newBurst(this, &Self::Navigate, kit::newBurstOf(kLevel));
}

// --- touches ---

void Phase6_fruitCollection::touchesBegan(const TouchSet& touches, Event*) {
  const float sx = scaffold::screenScale().sx;
  touch_ = scaffold::touchPoint(touches);
  // An even stage up to 6 means the indicator is showing. A touch makes the stage odd and parks
  // it, and a delivery makes it even and brings it back: 0 to 1 by touch, 1 to 2 by delivery, and
  // so on up to 7, where it stays away.
  if (indicatorStage_ % 2 == 0 && indicatorStage_ <= 6) {
    ++indicatorStage_;
    indicator_->stopAllActions();
    kit::park(indicator_);
  }
  worldTouch_ = world_->convertToNodeSpace(touch_);

  // Until the tractor has rolled in, the stages are not tested and the landscape stands still, so
  // the world's x still counts from its start when the first stop is measured.
  if (tractor_->getPositionX() < kTractorInPlace * sx) {
    driveStep(tractor_, scaffold::designPoint(kTractorStep, 0));
  } else {
    testStages();
    if (collecting_ == 0)
      driveStep(sky_, scaffold::designPoint(-kSkyStep, 0), upper_,
                scaffold::designPoint(-kUpperStep, 0), world_,
                scaffold::designPoint(-kWorldStep, 0));
  }
  // The finger that takes fruits or a box carries them alone: while it does, other fingers take
  // nothing (their touches still drive, which does nothing while the drive is stopped).
  if (finger_.carrying()) return;
  // Comes after testStages, so the very touch that stops the drive at a tree can already take a
  // fruit.
  pickAt(worldTouch_);
  if (holdsAny()) finger_.take(touches);
}

// The kHeld tags are the single record of what is being carried; the finger is taken and freed
// according to this answer.
bool Phase6_fruitCollection::holdsAny() const {
  for (int k = 0; k < kGroups; ++k) {
    if (boxes_[size_t(k)]->getTag() == kHeld) return true;
    for (int i = 0; i < kFruitGroups[k].fruits; ++i)
      if (fruits_[size_t(k)][size_t(i)]->getTag() == kHeld) return true;
  }
  return false;
}

// The point must be in the world layer's space, the same one the boxes and fruits are placed in. A
// box can be taken once its count has reached the group's number of fruits and until it is placed.
void Phase6_fruitCollection::pickAt(Vec2 point) {
  for (int k = 0; k < kGroups; ++k) {
    Sprite* box = boxes_[size_t(k)];
    if (boxCounts_[size_t(k)] != kFruitGroups[k].fruits || box->getTag() == kPlaced ||
        !box->boundingBox().containsPoint(point))
      continue;
    // A box still flying back from a failed delivery is caught where it is.
    box->stopAllActions();
    MyEffect::SmartJelly(box, 0.1f, 0);
    kit::playEffect(kTapSound);
    box->setTag(kHeld);
  }
  // Fruits need the drive to be stopped at a tree; the boxes above are held back by their counts
  // instead.
  if (collecting_ != 1) return;
  for (int k = 0; k < kGroups; ++k)
    for (int i = 0; i < kFruitGroups[k].fruits; ++i) {
      Sprite* fruit = fruits_[size_t(k)][size_t(i)];
      // The loop does not end at the first hit, so overlapping fruits under the finger are taken
      // together.
      if (fruit->getTag() == kPlaced || !fruit->boundingBox().containsPoint(point)) continue;
      // Like a box, a fruit still flying home from a release is caught where it is.
      fruit->stopAllActions();
      MyEffect::BouncingJelly(fruit, 0.1f, 0);
      kit::playEffect(kTapSound);
      fruit->setTag(kHeld);
      // From here the fruit's position means its lower-left corner, which is what kHeldOffset is
      // measured to. atRest puts the anchor back before the fruit flies anywhere.
      fruit->setAnchorPoint({0, 0});
    }
}

void Phase6_fruitCollection::touchesMoved(const TouchSet& touches, Event*) {
  const engine::Touch* finger = finger_.in(touches);
  // What is held follows only the finger that holds it.
  if (finger_.carrying() && !finger) return;
  touch_ = finger ? kit::Finger::pointIn(nullptr, finger) : scaffold::touchPoint(touches);
  worldTouch_ = world_->convertToNodeSpace(touch_);
  dragFruits();
  dragBoxes();
  engine::log("Y = %f", double(touch_.y));
  // Everything it held is in its box or on the trailer: the finger holds nothing any more.
  if (!holdsAny()) finger_.letGo();
}

void Phase6_fruitCollection::dragFruits() {
  const auto [sx, sy, b] = scaffold::screenScale();
  for (int k = 0; k < kGroups; ++k) {
    const Group& g = kFruitGroups[k];
    Sprite* box = boxes_[size_t(k)];
    for (int i = 0; i < g.fruits; ++i) {
      Sprite* fruit = fruits_[size_t(k)][size_t(i)];
      if (fruit->getTag() != kHeld) continue;
      // The hint goes away as soon as something is really dragged. This comes before the test for
      // a full box, so the next hint, started below, is not hidden at once.
      hand_->stopAllActions();
      hand_->setVisible(false);
      fruit->setPosition(worldTouch_ + scaffold::designPoint(kHeldOffset));
      // The point tested is the fruit's lower-left corner and not the finger: with the finger at
      // (1040, 170) the corner is at (1050, 160), and that has to lie in the box. The fruit drops
      // in during the drag, without waiting for the finger to lift.
      if (!box->boundingBox().containsPoint(fruit->getPosition())) continue;
      // Counts each fruit once, since the kPlaced tag set below makes this loop and pickAt pass
      // over it from then on.
      ++boxCounts_[size_t(k)];
      atRest(fruit, b);
      fruit->setTag(kPlaced);
      fruit->runAction(
          jumpTo(kFruitJump, scaffold::designPoint(g.slots[size_t(i)]), kFruitJumpHeight * sy, 1));
      PutPartical(touch_);
      if (boxCounts_[size_t(k)] == g.fruits) {
        kit::playEffect(kBoxFullLine);
        IndicationMove(scaffold::designPoint(g.handFrom), scaffold::designPoint(kTrailer));
      }
    }
  }
}

void Phase6_fruitCollection::dragBoxes() {
  const auto [sx, sy, b] = scaffold::screenScale();
  const Size rect(kDeliveryRect.width * sx, kDeliveryRect.height * sy);
  for (int k = 0; k < kGroups; ++k) {
    Sprite* box = boxes_[size_t(k)];
    if (box->getTag() != kHeld) continue;
    hand_->stopAllActions();
    hand_->setVisible(false);
    box->setPosition(worldTouch_);
    // The fruits are children of the world layer and would stay behind, so the box takes the
    // picture that already shows them and the single sprites are hidden, even one still jumping to
    // its slot.
    box->setTexture(kFruitGroups[k].loaded.image);
    for (int i = 0; i < kFruitGroups[k].fruits; ++i)
      fruits_[size_t(k)][size_t(i)]->setVisible(false);
    // Two equal rectangles overlap when their centres are less than 174 apart across and 120 apart
    // upward, in design units. With the tractor at x 100, the first place is at (194, 444); a box
    // at (300, 350) is 106 and 94 away, so it is delivered while still under the finger.
    const Rect boxRect = around(screenPointOf(box), rect);
    const Rect placeRect = around(screenPointOf(loadedBoxes_[size_t(k)]), rect);
    if (boxRect.intersectsRect(placeRect)) deliver(k);
  }
}

void Phase6_fruitCollection::deliver(int k) {
  if (indicatorStage_ == 1 || indicatorStage_ == 3 || indicatorStage_ == 5) {
    ++indicatorStage_;
    indicator_->setPosition(scaffold::designPoint(kIndicator.at));
    pulseIndicator();
  }
  kit::playEffect(kDeliveryLines[randomU32() % 3]);
  // Frees the drive: the next touch moves the landscape again, towards the next tree or the end.
  collecting_ = 0;
  Sprite* box = boxes_[size_t(k)];
  // No longer kHeld, so touchesMoved finds nothing carried and frees the finger, and the later
  // lift does not send the box back.
  box->setTag(kPlaced);
  box->setVisible(false);
  Sprite* loaded = loadedBoxes_[size_t(k)];
  loaded->setVisible(true);
  MyEffect::ShakingJelly(loaded, 0.1f, 0);
  PutPartical(screenPointOf(loaded));
}

void Phase6_fruitCollection::touchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPoint(touches);
  // Only the holding finger lets go; the lifts of other fingers leave what it holds alone.
  if (finger_.liftedIn(touches)) {
    finger_.letGo();
    letGo();
  }
  scaffold::logSplashTouchPoint(touch_);
}

// Handled as a lift; otherwise the things carried would keep the kHeld tag with no finger left to
// move or release them.
void Phase6_fruitCollection::touchesCancelled(const TouchSet& touches, Event* event) {
  touchesEnded(touches, event);
}

// Sends whatever is still held back to its place in 0.5 s. Placed fruits are skipped, so their
// jumps go on and the box counts stay as they are.
void Phase6_fruitCollection::letGo() {
  const float b = scaffold::screenScale().b;
  for (int k = 0; k < kGroups; ++k) {
    const Group& g = kFruitGroups[k];
    for (int i = 0; i < g.fruits; ++i) {
      Sprite* fruit = fruits_[size_t(k)][size_t(i)];
      if (fruit->getTag() != kHeld) continue;
      atRest(fruit, b);
      // This tag is not kPlaced, so pickAt can take the fruit again, even on its way home.
      fruit->setTag(kLetGo);
      fruit->runAction(moveTo(kBackSeconds, scaffold::designPoint(g.homes[size_t(i)])));
    }
  }
  for (int k = 0; k < kGroups; ++k) {
    Sprite* box = boxes_[size_t(k)];
    if (box->getTag() != kHeld) continue;
    atRest(box, b);
    box->setTag(kLetGo);
    // The place is the group's boxReturn, which can differ from the start: box 2 starts at y 157
    // and goes back to 167. The box keeps its full picture and its count, so it can be picked up
    // again for another try.
    box->runAction(moveTo(kBackSeconds, scaffold::designPoint(kFruitGroups[k].boxReturn)));
  }
}
