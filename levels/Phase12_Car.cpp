/*
 * Runs a loading level: a truck drives in, asks for some pieces of one kind of goods, and drives
 * off once the child has dragged them aboard, for five trips with a new kind each time. init
 * builds the scene and makes the first Truck_Call, which draws kind and count; Truck_Stop then
 * opens touches. touchesMoved hands a piece that reaches its target to loadPiece, which counts
 * wanted_ down and at zero schedules Truck_Out. That schedules the next Truck_Call or, after the
 * last kind, particle_Big, which leads to Navigate. Kinds count from 1, so arrays are indexed by
 * kind − 1.
 */
#include "levels/Phase12_Car.h"

#include <cstdio>
#include <iterator>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr int kBackgroundZ = 1;
constexpr int kOverlayZ = 100;
constexpr scaffold::SpriteRow kBackground{"Lv12_ipad_BG.png", {512, 384}, kCentre, kBackgroundZ};
constexpr scaffold::SpriteRow kOverlay{"Lv12_ipad_BG2.png", {512, 384}, kCentre, kOverlayZ};

[[maybe_unused]] constexpr const char* kPlaceThingsLine = "lv12_place the things in the van.mp3";
constexpr const char* kTapSound = "Lv12_tap button.mp3";
// The engine loop on the way in and on the way out: two recordings under two names.
constexpr const char* kArrivalEngine = "Lv12_car start.ogg";
constexpr const char* kDepartureEngine = "Lv12_car start.mp3";

// --- the ground sacks ---

constexpr int kSackBackZ = 10;
constexpr int kPieceZ = 10;  // added after the back, so in front of it
constexpr int kSackFrontZ = 12;
constexpr int kDraggedZ = 100;

struct GroundSack {
  Phase12_Car::Kind kind;
  scaffold::SpriteRow back;  // no image: the sack has no back
  scaffold::SpriteRow front;
  const char* piece;  // at each home, in front of the back
  // One piece is made per home, in this order. A sack must hold at least as many pieces as
  // drawWanted can ask for (5, or 3 eggs), or the count could not reach zero and the truck would
  // not leave.
  std::vector<Vec2> homes;
};

// Row order is what counts: pieces_, groundFronts_ and pieceHome find a row by position, not by
// its kind field, so row k must hold kind k + 1. The assert below checks just the number of rows.
const GroundSack kGroundSacks[] = {
    {Phase12_Car::Wool,
     {"Lv12_wool_bag_back.png", {105, 139}, kCentre, kSackBackZ},
     {"Lv12_wool_bag_front.png", {105, 139}, kCentre, kSackFrontZ},
     "Lv12_wool.png",
     {{158, 173}, {124, 171}, {98, 167}, {68, 167}, {52, 173}, {88, 154}, {131, 178}}},
    {Phase12_Car::Milk,
     {"Lv12_milk_bag_back.png", {297, 140}, kCentre, kSackBackZ},
     {"Lv12_milk_bag_front.png", {297, 140}, kCentre, kSackFrontZ},
     "Lv12_milk-bottle.png",
     {{233, 160},
      {262, 171},
      {270, 149},
      {296, 159},
      {325, 173},
      {358, 170},
      {342, 159},
      {310, 167}}},
    {Phase12_Car::Mango,
     {nullptr, {505, 139}, kCentre, kSackBackZ},
     {"Lv12_Mango_bag_front.png", {505, 139}, kCentre, kSackFrontZ},
     "Lv12_mango.png",
     {{454, 120},
      {483, 122},
      {504, 118},
      {527, 130},
      {558, 124},
      {580, 171},
      {555, 173},
      {536, 171},
      {518, 169},
      {505, 167},
      {484, 170},
      {441, 174},
      {464, 170},
      {468, 121},
      {566, 179}}},
    {Phase12_Car::Egg,
     {nullptr, {712, 132}, kCentre, kSackBackZ},
     {"Lv12_egg_bag_front.png", {712, 132}, kCentre, kSackFrontZ},
     "Lv12_egg.png",
     {{669, 155}, {710, 154}, {755, 154}}},
    {Phase12_Car::Carrot,
     {"Ph12_carrot_bag_back.png", {905, 136}, kCentre, kSackBackZ},
     {"Ph12_carrot_bag_front.png", {905, 136}, kCentre, kSackFrontZ},
     "Ph12_carrot.png",
     {{844, 170},
      {857, 158},
      {872, 185},
      {893, 184},
      {911, 187},
      {931, 187},
      {952, 174},
      {932, 162},
      {906, 159},
      {880, 160}}},
};
static_assert(std::size(kGroundSacks) == Phase12_Car::kKinds);

// A dragged piece rides this far above the finger (design units).
constexpr float kLift = 50;
constexpr float kCarrotLift = 70;

// --- the truck node ---

constexpr int kTruckZ = 5;
// These are offsets of the whole truck node. Its parts are laid out where they appear while it
// stands, so standing is {0, 0}; away, the body's left edge is at 254 + 1200 = 1454, right of the
// picture. Both drives last kDriveSeconds, so the way out (2000 units) is faster than the way in
// (1200).
constexpr Vec2 kTruckAway{1200, 0};
constexpr Vec2 kTruckStands{0, 0};
constexpr Vec2 kTruckGone{-2000, 0};
constexpr float kBumpHeight = 3;
constexpr float kBumpSeconds = 0.2f;
// Holds as a speed because drive() repeats the turn with a duration of one second.
constexpr float kWheelTurn = -360;  // degrees per second

constexpr const char* kSmokeFile = "trick_Smoke_Particle.plist";
constexpr Vec2 kSmokeAt{718, 335};
constexpr int kSmokeZ = 1;
constexpr int kTruckBodyZ = 5;
constexpr scaffold::SpriteRow kTruckBody{"Lv12_truck.png", {254, 301}, {0, 0}, kTruckBodyZ};
constexpr int kTyreZ = 6;
constexpr scaffold::SpriteRow kTyres[] = {
    {"Lv12_tyre.png", {326, 308}, kCentre, kTyreZ},
    {"Lv12_tyre.png", {666, 311}, kCentre, kTyreZ},
};

// Layers inside the truck node: a loaded piece at 2 sits between the back and the front of its
// cargo sack, and the body at 5 covers them.
constexpr int kCargoBackZ = 1;
constexpr int kLoadedZ = 2;
constexpr int kCargoFrontZ = 3;

struct CargoSack {
  Phase12_Car::Kind kind;
  scaffold::SpriteRow back;  // no image: none
  scaffold::SpriteRow front;
};

// Same order as kGroundSacks, again found by position. The front sprite is also the drop target
// for the kinds other than eggs.
constexpr CargoSack kCargo[] = {
    {Phase12_Car::Wool,
     {"Lv12_wool_bag_back.png", {624, 417}, kCentre, kCargoBackZ},
     {"Lv12_wool_bag_front.png", {624, 417}, kCentre, kCargoFrontZ}},
    {Phase12_Car::Milk,
     {"Lv12_milk_bag_back.png", {622, 417}, kCentre, kCargoBackZ},
     {"Lv12_milk_bag_front.png", {622, 417}, kCentre, kCargoFrontZ}},
    {Phase12_Car::Mango,
     {nullptr, {619, 424}, kCentre, kCargoBackZ},
     {"Lv12_Mango_bag_front.png", {619, 424}, kCentre, kCargoFrontZ}},
    {Phase12_Car::Egg,
     {nullptr, {635, 390}, kCentre, kCargoBackZ},
     {"Lv12_egg_bag_front.png", {635, 390}, kCentre, kCargoFrontZ}},
    {Phase12_Car::Carrot,
     {"Ph12_carrot_bag_back.png", {622, 408}, kCentre, kCargoBackZ},
     {"Ph12_carrot_bag_front.png", {622, 408}, kCentre, kCargoFrontZ}},
};
static_assert(std::size(kCargo) == Phase12_Car::kKinds);

constexpr int kEggSlotZ = 2;
// These sprites stay hidden: their boxes are the drop areas for eggs, and their positions are
// where the eggs land. The three slots match the largest egg count drawWanted gives.
constexpr scaffold::SpriteRow kEggSlotRows[] = {
    {"Lv12_egg.png", {593, 418}, kCentre, kEggSlotZ},
    {"Lv12_egg.png", {636, 418}, kCentre, kEggSlotZ},
    {"Lv12_egg.png", {676, 418}, kCentre, kEggSlotZ},
};

constexpr int kPlateZ = 10;
// Anchored at the middle of its bottom edge, so the squash in loadPiece stretches it upwards from
// its foot.
constexpr scaffold::SpriteRow kPlate{"Lv12_number_Bg.png", {731, 391}, {0.5f, 0.0f}, kPlateZ};
constexpr const char* kLabelFont = "Zeve";
constexpr float kLabelSize = 40;
constexpr Vec2 kPlateSquash{0.95f, 1.05f};
constexpr float kPlateSquashSeconds = 0.1f;

// Where a loaded piece lands in the truck: x0 + dx · r, y0 + dy · r' with r, r' in [0, 1).
struct Landing {
  Vec2 at;
  Vec2 spread;
};
// Rows go by kind number − 1. Wool, for example, lands with x from 580 up to 680 and y from 420 up
// to 445; a mango's y is fixed at 460.
constexpr Landing kLandings[] = {
    {{580, 420}, {100, 25}},  // wool
    {{580, 420}, {100, 25}},  // milk
    {{580, 460}, {100, 0}},   // mango
    {{0, 0}, {0, 0}},         // eggs land in their slot
    {{580, 420}, {90, 20}},   // carrot
};

// How many pieces a trip wants: 3 to 5, eggs 2 or 3.
int drawWanted(int kind) {
  // The low bit gives 0 or 1, so 2 or 3 eggs. More than three would leave an egg without a free
  // slot and the trip without an end.
  if (kind == Phase12_Car::Egg) return static_cast<int>(randomU32() & 1u) + 2;
  return static_cast<int>(randomU32() % 3) + 3;
}

// The hint of each kind, by kind number − 1.
void (Phase12_Car::*const kIndications[])() = {
    &Phase12_Car::Indication_Wool, &Phase12_Car::Indication_Milk,   &Phase12_Car::Indication_Mango,
    &Phase12_Car::Indication_Egg,  &Phase12_Car::Indication_Carrot,
};

}  // namespace

bool Phase12_Car::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase12_Car");

  dragMode_ = None;
  truckPhase_ = Standing;
  // Zero marks a free entry. This has to be cleared before Truck_Call below, which reads the
  // entries to draw a kind and writes its choice into one.
  doneKinds_.fill(0);

  scaffold::addRow(this, kBackground);
  scaffold::addRow(this, kOverlay);
  Create_All_Buckets();
  Create_Truck();
  // Needs both build steps done: it walks the pieces, moves the truck and shows a cargo sack.
  Truck_Call();
  // The small burst is a child of the truck, where the pieces land. The completion burst hangs on
  // the level itself, because the truck has driven off by then.
  smallBurst_ = kit::addSmallBurst(truck_, kit::burstsOf(12));
  completionBurst_ = kit::addCompletionBurst(this, kit::burstsOf(12));
  hintHand_ = kit::addLittleKidsHand(this);

  setTouchEnabled(false);
  scheduleOnce(&Phase12_Car::First_Sound, kit::kFirstPromptDelay);
  return true;
}

// --- the scene ---

void Phase12_Car::Create_All_Buckets() {
  for (size_t k = 0; k < std::size(kGroundSacks); ++k) {
    const GroundSack& row = kGroundSacks[k];
    if (row.back.image) scaffold::addRow(this, row.back);
    Pieces& kind = pieces_[k];
    for (const Vec2& home : row.homes) {
      Sprite* piece = scaffold::addRow(this, {row.piece, home, kCentre, kPieceZ});
      // pieces_ keeps its own hold on each sprite, since loadPiece later takes the piece out of
      // this layer. sprites and loaded grow together, so one index serves both.
      kind.sprites.emplace_back(piece);
      kind.loaded.push_back(0);
      drag_.add(piece);
    }
    groundFronts_[k] = scaffold::addRow(this, row.front);
  }
  // Touches test the pieces kind by kind, then by index: the order they were added in.
  drag_.setGuard([this](int i, Node*) {
    // Loaded pieces stay registered with drag_, so the indices pieceOf relies on do not shift; the
    // guard answers false for them instead.
    const auto [kind, index] = pieceOf(i);
    return !isLoaded(kind, index);
  });
}

// Turns drag_'s running index into a kind and an index within it by taking off the size of each
// sack in turn. With 7 wool and 8 milk pieces, 20 becomes 13, then 5, which is below the 15
// mangoes: mango 5. It holds as long as the pieces are added kind by kind.
std::pair<int, int> Phase12_Car::pieceOf(int dragIndex) const {
  int kind = Wool;
  while (kind <= Carrot && dragIndex >= pieceCount(kind)) dragIndex -= pieceCount(kind++);
  return {kind, dragIndex};
}

// Everything that travels is a child of truck_, so drive() needs to move one node. The cargo sacks
// are visible when made; Truck_Call hides them before it shows the one for the trip.
void Phase12_Car::Create_Truck() {
  truck_ = addChild(Layer::create(), kTruckZ);
  truck_->setPosition(scaffold::designPoint(kTruckAway));

  smoke_ = truck_->addChild(ParticleSystem::create(kSmokeFile), kSmokeZ);
  scaffold::scaleToFit(smoke_);
  smoke_->setPosition(scaffold::designPoint(kSmokeAt));

  truckBody_ = scaffold::addRow(truck_, kTruckBody);
  for (size_t i = 0; i < wheels_.size(); ++i) wheels_[i] = scaffold::addRow(truck_, kTyres[i]);

  for (size_t k = 0; k < std::size(kCargo); ++k) {
    const CargoSack& row = kCargo[k];
    // Mango and egg have no back, so code that uses cargoBacks_ tests the entry first.
    if (row.back.image) cargoBacks_[k] = scaffold::addRow(truck_, row.back);
    cargoFronts_[k] = scaffold::addRow(truck_, row.front);
  }
  for (size_t i = 0; i < eggSlots_.size(); ++i) {
    eggSlots_[i] = scaffold::addRow(truck_, kEggSlotRows[i]);
    eggSlots_[i]->setVisible(false);
  }

  numberPlate_ = scaffold::addRow(truck_, kPlate);
  // The "5" is replaced by showWanted as soon as Truck_Call has drawn a count.
  numberLabel_ = numberPlate_->addChild(Label::create("5", kLabelFont, kLabelSize));
  const Size plate = numberPlate_->getContentSize();
  numberLabel_->setPosition(plate.width / 2, plate.height / 2);
}

// --- the trips ---

void Phase12_Car::drive(Vec2 from, Vec2 to) {
  // The move, the bumping and the wheel turns run side by side. The last two repeat forever and go
  // on until stopDriving or the next drive.
  const auto [sx, sy, b] = scaffold::screenScale();
  // Clears what an earlier drive left running; otherwise two endless bumps would act on the truck
  // at once.
  truck_->stopAllActions();
  truck_->setPosition(scaffold::designPoint(from));
  truck_->runAction(moveTo(kDriveSeconds, scaffold::designPoint(to)));
  // A jump over no distance: up 3 design units and back, five times a second. The height is scaled
  // by hand because it does not go through designPoint.
  truck_->runAction(forever(jumpBy(kBumpSeconds, {0, 0}, kBumpHeight * sy, 1)));
  for (Sprite* wheel : wheels_) {
    wheel->stopAllActions();
    wheel->runAction(forever(rotateBy(1.0f, kWheelTurn)));
  }
  smoke_->resetSystem();
}

// The endless bump and wheel turns do not stop when the move is done, so they are ended here.
void Phase12_Car::stopDriving() {
  truck_->stopAllActions();
  for (Sprite* wheel : wheels_) wheel->stopAllActions();
  smoke_->stopSystem();
}

// Starts a trip: tidies up after the last one, sends the truck in and draws the kind and number it
// wants. init calls it for the first trip and Truck_Out schedules it for the later ones.
void Phase12_Car::Truck_Call() {
  setTouchEnabled(false);
  returnDraggedPiece();
  returnStrayPieces();
  // The old loop has to stop before its id is overwritten, or nothing here could stop that one
  // sound any more.
  kit::stopEffect(engineSoundId_);
  engineSoundId_ = kit::playEffect(kArrivalEngine, true);

  drive(kTruckAway, kTruckStands);
  truckPhase_ = Arriving;
  // Timed to the length of the move, so the truck stops as it reaches its place.
  scheduleOnce(&Phase12_Car::Truck_Stop, kDriveSeconds);

  // What the truck took away last time does not come back with it.
  for (Pieces& kind : pieces_)
    for (size_t i = 0; i < kind.sprites.size(); ++i)
      if (kind.loaded[i]) {
        kind.sprites[i]->stopAllActions();
        kit::park(kind.sprites[i].get());
      }

  for (size_t k = 0; k < kKinds; ++k) {
    cargoFronts_[k]->setVisible(false);
    if (cargoBacks_[k]) cargoBacks_[k]->setVisible(false);
  }

  bool anyLeft = false;
  for (int32_t done : doneKinds_) anyLeft = anyLeft || done == 0;
  // Must come before the draw: with no kind left, the loop below would never end.
  if (!anyLeft) {
    log("Phase12_Car: every kind has had its trip");
    return;
  }
  int kind = 0;
  auto isDone = [this](int k) {
    for (int32_t done : doneKinds_)
      if (done == k) return true;
    return false;
  };
  // Draws from 1 to 5 until the kind is one not yet used. On the last trip one draw in five fits,
  // so a few repeats are normal.
  do {
    kind = static_cast<int>(randomU32() % kKinds) + 1;
  } while (isDone(kind));
  // The first free entry takes the kind, so doneKinds_ fills from the front in the order of the
  // trips.
  for (int32_t& done : doneKinds_)
    if (done == 0) {
      done = kind;
      break;
    }
  currentKind_ = kind;
  cargoFronts_[size_t(kind - 1)]->setVisible(true);
  if (Sprite* back = cargoBacks_[size_t(kind - 1)]) back->setVisible(true);
  wanted_ = drawWanted(kind);
  showWanted();
}

// Runs after both drives and opens touches each time. After leaving, wanted_ is 0, so a piece can
// be picked up but not loaded.
void Phase12_Car::Truck_Stop() {
  setTouchEnabled(true);
  kit::stopEffect(engineSoundId_);
  stopDriving();
  // A hint belongs to an arrival alone. The range test also protects the index into kIndications.
  if (truckPhase_ == Arriving && currentKind_ >= Wool && currentKind_ <= Carrot)
    scheduleOnce(kIndications[currentKind_ - 1], kHintAfterStop);
}

// Asked when the hint is due, not when it is scheduled: touches are open during the wait of
// kHintAfterStop, so a drag may have begun.
bool Phase12_Car::hintWanted() const {
  // A child already carrying a piece needs no hand showing the way.
  return !drag_.dragging();
}

void Phase12_Car::Truck_Out() {
  setTouchEnabled(false);
  returnDraggedPiece();
  kit::stopEffect(engineSoundId_);
  engineSoundId_ = kit::playEffect(kDepartureEngine, true);

  drive(kTruckStands, kTruckGone);
  truckPhase_ = Leaving;
  // Ends the engine loop, the smoke and the endless actions of the way out.
  scheduleOnce(&Phase12_Car::Truck_Stop, kStopAfterLeaving);

  // Truck_Call enters the kind when a trip begins, so on the fifth trip no zero is left here and
  // the completion follows instead of another truck.
  bool anyLeft = false;
  for (int32_t done : doneKinds_) anyLeft = anyLeft || done == 0;
  if (anyLeft)
    scheduleOnce(&Phase12_Car::Truck_Call, kNextTripAfter);
  else
    scheduleOnce(&Phase12_Car::particle_Big, kCompletionAfterLastTrip);
}

void Phase12_Car::showWanted() {
  // Room for the longest 32-bit int: 11 characters with the sign, and the closing zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", wanted_);
  numberLabel_->setString(text);
}

// --- the hints ---

void Phase12_Car::Indication_Wool() {
  // One method per kind, without arguments, lets Truck_Stop schedule the hint through the
  // kIndications table.
  if (!hintWanted()) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(12, "Indication_Wool"));
}

void Phase12_Car::Indication_Milk() {
  if (!hintWanted()) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(12, "Indication_Milk"));
}

void Phase12_Car::Indication_Mango() {
  if (!hintWanted()) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(12, "Indication_Mango"));
}

void Phase12_Car::Indication_Egg() {
  if (!hintWanted()) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(12, "Indication_Egg"));
}

void Phase12_Car::Indication_Carrot() {
  if (!hintWanted()) return;
  kit::runGestureHint(hintHand_, kit::gestureHintOf(12, "Indication_Carrot"));
}

// --- pieces ---

int Phase12_Car::pieceCount(int kind) const {
  // Gives 0 for None and for numbers out of range. piece, pieceHome and isLoaded lean on this:
  // their index test then fails before kind − 1 is used.
  return kind >= Wool && kind <= Carrot ? int(pieces_[size_t(kind - 1)].sprites.size()) : 0;
}

Sprite* Phase12_Car::piece(int kind, int index) const {
  if (index < 0 || index >= pieceCount(kind)) return nullptr;
  return pieces_[size_t(kind - 1)].sprites[size_t(index)].get();
}

// Read from the table and not from the sprite, so it stays right while the piece is dragged or
// loaded.
Vec2 Phase12_Car::pieceHome(int kind, int index) const {
  if (index < 0 || index >= pieceCount(kind)) return {};
  const Vec2 home = kGroundSacks[kind - 1].homes[size_t(index)];
  return scaffold::designPoint(home);
}

bool Phase12_Car::isLoaded(int kind, int index) const {
  return index >= 0 && index < pieceCount(kind) &&
         pieces_[size_t(kind - 1)].loaded[size_t(index)] != 0;
}

// Returns the sprite the dragged piece touches, or null. It compares world boxes because the piece
// is a child of the level and the targets are children of the moving truck. eggSlot is written
// just when an egg finds a slot. The kind must be a real one, as it is used as an index unchecked.
Sprite* Phase12_Car::dropTarget(int kind, const Sprite* dragged, int* eggSlot) const {
  const Rect box = dragged->worldBoundingBox();
  if (kind != Egg) {
    Sprite* front = cargoFronts_[size_t(kind - 1)];
    return box.intersectsRect(front->worldBoundingBox()) ? front : nullptr;
  }
  // The first free slot wins: an egg over slots 0 and 1 goes to 0, or to 1 if 0 is filled.
  for (size_t i = 0; i < eggSlots_.size(); ++i)
    if (!eggSlotFilled_[i] && box.intersectsRect(eggSlots_[i]->worldBoundingBox())) {
      *eggSlot = int(i);
      return eggSlots_[i];
    }
  return nullptr;
}

// The result is in design units. For wool, with both random numbers at 0.5, it is {580 + 50, 420 +
// 12.5} = {630, 432.5}.
Vec2 Phase12_Car::landingPlace(int kind, int eggSlot) const {
  if (kind == Egg) return kEggSlotRows[eggSlot].at;
  const Landing& row = kLandings[kind - 1];
  const float r = randomUnitOpen();
  const float r2 = row.spread.y > 0 ? randomUnitOpen() : 0.0f;
  return {row.at.x + row.spread.x * r, row.at.y + row.spread.y * r2};
}

// Moves the carried piece into the truck in the middle of the drag. Kind and index are copied
// first because dragMode_ is cleared on the way. eggSlot matters for eggs alone.
void Phase12_Car::loadPiece(int eggSlot) {
  const int kind = dragMode_;
  const int index = currentPiece_;
  if (kind == Egg) eggSlotFilled_[size_t(eggSlot)] = 1;
  particle_Small();

  // With the mode back at None, lifting the finger later makes returnDraggedPiece do nothing, so
  // the loaded piece is not sent home.
  dragMode_ = None;
  drag_.drop();
  pieces_[size_t(kind - 1)].loaded[size_t(index)] = 1;
  --wanted_;
  showWanted();
  const auto [sx, sy, b] = scaffold::screenScale();
  // Pieces can follow each other quickly, so a squash still running is ended first. The sequence
  // finishes at the plain screen scale, whatever size it started from.
  numberPlate_->stopAllActions();
  numberPlate_->runAction(
      seq(scaleTo(kPlateSquashSeconds, kPlateSquash.x * sx, kPlateSquash.y * sy),
          scaleTo(kPlateSquashSeconds, sx, sy)));

  // A node has one parent, so the piece leaves the level before it joins the truck; this Ptr holds
  // it in between.
  Ptr<Sprite> moving = pieces_[size_t(kind - 1)].sprites[size_t(index)];
  moving->stopAllActions();
  removeChild(moving.get());
  truck_->addChild(moving, kLoadedZ);
  const Vec2 at = landingPlace(kind, eggSlot);
  // The point is relative to the truck node, so the piece rides along when the truck leaves.
  moving->setPosition(scaffold::designPoint(at));

  // Reached once a trip, as touchesMoved loads nothing while wanted_ is below 1. Touches close at
  // once so that no new drag starts before Truck_Out.
  if (wanted_ == 0) {
    setTouchEnabled(false);
    scheduleOnce(&Phase12_Car::Truck_Out, kLeaveAfterLastDrop);
  }
}

// Puts back pieces that are neither loaded nor at rest, such as one still moving when the next
// trip begins. A piece counts as at rest when both its position and its layer are right.
void Phase12_Car::returnStrayPieces() {
  for (int kind = Wool; kind <= Carrot; ++kind)
    for (int i = 0; i < pieceCount(kind); ++i) {
      Sprite* p = piece(kind, i);
      const Vec2 home = pieceHome(kind, i);
      // Loaded pieces must be skipped: they are children of the truck, and reorderChild here is
      // for children of the level.
      if (isLoaded(kind, i) || (p->getPosition() == home && p->getZOrder() == kPieceZ)) continue;
      p->stopAllActions();
      p->setPosition(home);
      reorderChild(p, kPieceZ);
    }
}

// Ends a drag without loading. With nothing held it does nothing, so callers need not check first.
void Phase12_Car::returnDraggedPiece() {
  if (dragMode_ == None) return;
  // Fetched before sendHome, so the piece can be put back from the dragged layer to its own
  // whatever that call does to the drag.
  Node* held = drag_.draggedObject();
  dragMode_ = None;
  drag_.sendHome();
  if (held) reorderChild(held, kPieceZ);
}

// --- voice lines and the completion ---

void Phase12_Car::First_Sound() {
  kit::firstPrompt(this, &Phase12_Car::Reset_Vocal, voice_, kit::firstPromptOf(12));
}

// Shares voice_ with First_Sound; both hand over Reset_Vocal as the step that resets it.
void Phase12_Car::Sound_Appriciation() {
  kit::praise(this, &Phase12_Car::Reset_Vocal, voice_, kit::praiseOf(12, "Sound_Appriciation"));
}

void Phase12_Car::Reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase12_Car::particle_Small() {
  kit::stepFeedback(smallBurst_);
  Sound_Appriciation();
}

void Phase12_Car::particle_Big() {
  completion_.storedBurst(this, &Phase12_Car::Navigate, completionBurst_, kit::burstsOf(12));
}

// Stops the sounds before changing the screen. The scaffold:: prefix is needed: the bare name
// would call this method again.
void Phase12_Car::Navigate() {
  kit::stopAllEffects();
  scaffold::Navigate();
}

// --- touches ---

void Phase12_Car::touchesBegan(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // The finger that took a piece carries it alone: another finger takes nothing meanwhile.
  const int picked =
      drag_.pick(touch_, {.hand = hintHand_, .sound = kTapSound, .raiseZ = kDraggedZ}, touches);
  if (picked < 0) return;
  // Any unloaded piece may be picked up, also one of a kind the truck does not want; that one goes
  // home when the finger lifts.
  const auto [kind, index] = pieceOf(picked);
  dragMode_ = kind;
  currentPiece_ = index;
}

void Phase12_Car::touchesMoved(const TouchSet& touches, Event*) {
  // Null when the moving finger is not the one carrying the piece. Then touch_ is still updated
  // for the log, but the piece does not move.
  const Touch* finger = drag_.fingerIn(touches);
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  Sprite* held = dragMode_ != None ? piece(dragMode_, currentPiece_) : nullptr;
  if (held && finger) {
    drag_.follow(touch_, {0, dragMode_ == Carrot ? kCarrotLift : kLift});
    int eggSlot = -1;
    // A piece is loaded as soon as it touches its target, without waiting for the finger to lift.
    // The test of wanted_ keeps the count from going below zero.
    if (wanted_ >= 1 && dragMode_ == currentKind_ && dropTarget(dragMode_, held, &eggSlot))
      loadPiece(eggSlot);
  }
  scaffold::logTouchPoint(touch_);
}

void Phase12_Car::touchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // Lifting the carrying finger always means the piece was not loaded, so it goes home. Another
  // finger lifting leaves the drag alone.
  if (drag_.fingerIn(touches)) returnDraggedPiece();
}

// A touch the system takes away ends the drag like a lifted finger.
void Phase12_Car::touchesCancelled(const TouchSet& touches, Event* event) {
  touchesEnded(touches, event);
}
