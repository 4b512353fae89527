// Loading the truck: picking any piece, what drops and what does not, the count on the number
// plate, the egg slots, pieces going back home, the hint hand, and a piece still held when the
// truck sets off.
#include "truck_fixture.h"

namespace trucktest {
namespace {

int otherKind(int kind) {
  return kind == Phase12_Car::Wool ? Phase12_Car::Milk : Phase12_Car::Wool;
}

TEST_F(TruckTest, EveryPieceStartsAtItsHomeOnTheGround) {
  Phase12_Car* level = open();
  for (int kind = Phase12_Car::Wool; kind <= Phase12_Car::Carrot; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(size_t(level->pieceCount(kind)), kHomes[kind - 1].size());
    for (int i = 0; i < level->pieceCount(kind); ++i) {
      EXPECT_EQ(level->piece(kind, i)->getPosition(), home(kind, i)) << i;
      EXPECT_EQ(level->piece(kind, i)->getZOrder(), 10) << i;
    }
  }
}

TEST_F(TruckTest, AnyPieceCanBePickedButOnlyTheWantedKindDropsIntoTheTruck) {
  Phase12_Car* level = openAndArrive();
  const int wanted = level->currentKind();
  const int other = otherKind(wanted);
  const int count = level->wantedCount();

  // A piece of another kind is taken up and rides over the cargo, but does not drop.
  const size_t from = mark();
  engine::Sprite* stray = level->piece(other, 0);
  down(centre(stray));
  EXPECT_EQ(countPlayed("Lv12_tap button.mp3", from), 1u);
  EXPECT_EQ(level->dragMode(), other);
  EXPECT_EQ(stray->getZOrder(), 100);
  const Vec2 over = fingerFor(other, centre(level->cargoFront(wanted)));
  move(over);
  EXPECT_TRUE(
      stray->worldBoundingBox().intersectsRect(level->cargoFront(wanted)->worldBoundingBox()));
  expectNear(stray->getPosition(), over + Vec2(0, liftOf(other)));
  EXPECT_EQ(level->wantedCount(), count);
  EXPECT_EQ(stray->getParent(), level);
  // Let go: straight back home, at its ground z-order.
  up(over);
  EXPECT_EQ(stray->getPosition(), home(other, 0));
  EXPECT_EQ(stray->getZOrder(), 10);
  EXPECT_EQ(level->dragMode(), Phase12_Car::None);

  // A piece of the wanted kind drops the moment it meets the cargo.
  const int index = groundPiece(wanted);
  engine::Sprite* good = level->piece(wanted, index);
  loadOne();
  EXPECT_TRUE(level->isLoaded(wanted, index));
  EXPECT_EQ(good->getParent(), level->truck());
  EXPECT_EQ(good->getZOrder(), 2);
  EXPECT_EQ(level->wantedCount(), count - 1);
  EXPECT_EQ(level->numberLabel()->getString(), std::to_string(count - 1));
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_TRUE(smallBurst()->isActive());
  EXPECT_EQ(level->numberLabel()->getParent()->getNumberOfRunningActions(), 1u)
      << "the plate squashes";
  // A loaded piece lies in the bed, between the cargo's back and front.
  const Rect bed = level->cargoFront(wanted)->worldBoundingBox();
  EXPECT_TRUE(bed.intersectsRect(good->worldBoundingBox()));
  // It cannot be picked again.
  down(centre(good));
  up(centre(good));
  EXPECT_TRUE(level->isLoaded(wanted, index));
  EXPECT_EQ(good->getParent(), level->truck());
  EXPECT_EQ(level->wantedCount(), count - 1);
}

TEST_F(TruckTest, APieceReleasedAnywhereButTheTruckGoesBackHomeAtOnce) {
  struct Case {
    const char* what;
    Vec2 release;
  };
  const Case cases[] = {
      {"on the grass", {400, 40}},
      {"on the road beside the truck", {900, 300}},
      {"over another sack", {905, 150}},
  };
  Phase12_Car* level = openAndArrive();
  const int kind = level->currentKind();
  const int count = level->wantedCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int index = groundPiece(kind);
    engine::Sprite* piece = level->piece(kind, index);
    drag(centre(piece), c.release);
    EXPECT_EQ(piece->getPosition(), home(kind, index));
    EXPECT_EQ(piece->getZOrder(), 10);
    EXPECT_FALSE(level->isLoaded(kind, index));
    EXPECT_EQ(level->wantedCount(), count);
  }
  // Straight up into the sky, clear of the truck's bed.
  {
    const int index = groundPiece(kind);
    engine::Sprite* piece = level->piece(kind, index);
    drag(centre(piece), {centre(piece).x, 700});
    EXPECT_EQ(piece->getPosition(), home(kind, index));
    EXPECT_EQ(piece->getZOrder(), 10);
    EXPECT_FALSE(level->isLoaded(kind, index));
    EXPECT_EQ(level->wantedCount(), count);
  }
}

TEST_F(TruckTest, PiecesBeyondTheWantedCountStayOnTheGround) {
  Phase12_Car* level = openAndArrive();
  const int kind = level->currentKind();
  loadTrip();
  EXPECT_EQ(level->wantedCount(), 0);
  // Straight after the last drop touches are off: one more piece is not even picked up.
  const int spare = groundPiece(kind);
  ASSERT_GE(spare, 0);
  loadOne();
  EXPECT_FALSE(level->isLoaded(kind, spare));
  EXPECT_EQ(level->wantedCount(), 0);
  // Once the truck has stopped off the screen, touches are back but there is nothing to drop into.
  wait(1.0 + 6.0 + 0.05);  // Truck_Out 1 s after the last drop, Truck_Stop 6 s after that
  ASSERT_TRUE(level->isTouchEnabled());
  carry(kind, spare, {624, 417});  // where the cargo stood
  EXPECT_FALSE(level->isLoaded(kind, spare));
  EXPECT_EQ(level->wantedCount(), 0);
  EXPECT_EQ(level->piece(kind, spare)->getPosition(), home(kind, spare));
}

TEST_F(TruckTest, EggsFillTheThreeSlotsEachAtMostOnce) {
  startRunner(seedAskingFirstFor(Phase12_Car::Egg));
  Phase12_Car* level = openAndArrive();
  ASSERT_EQ(level->currentKind(), Phase12_Car::Egg);
  const int count = level->wantedCount();
  ASSERT_TRUE(count == 2 || count == 3);
  EXPECT_TRUE(level->cargoFront(Phase12_Car::Egg)->isVisible());
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_FALSE(level->eggSlot(slot)->isVisible()) << "the slots are never shown";

  // The first egg into the left slot lands exactly there.
  const Vec2 leftSlot = centre(level->eggSlot(0));
  const Vec2 leftOnly = leftSlot - Vec2(14, 0);  // meets the left slot and no other
  carry(Phase12_Car::Egg, 0, leftOnly);
  ASSERT_TRUE(level->isLoaded(Phase12_Car::Egg, 0));
  EXPECT_TRUE(level->eggSlotFilled(0));
  EXPECT_EQ(level->piece(Phase12_Car::Egg, 0)->getPosition(), level->eggSlot(0)->getPosition());

  // A second egg over the filled slot alone does not drop.
  carry(Phase12_Car::Egg, 1, leftOnly);
  EXPECT_FALSE(level->isLoaded(Phase12_Car::Egg, 1));
  EXPECT_EQ(level->wantedCount(), count - 1);
  EXPECT_EQ(level->piece(Phase12_Car::Egg, 1)->getPosition(), home(Phase12_Car::Egg, 1));

  // Over the middle slot it drops into that one.
  carry(Phase12_Car::Egg, 1, centre(level->eggSlot(1)));
  EXPECT_TRUE(level->isLoaded(Phase12_Car::Egg, 1));
  EXPECT_TRUE(level->eggSlotFilled(1));
  EXPECT_EQ(level->piece(Phase12_Car::Egg, 1)->getPosition(), level->eggSlot(1)->getPosition());
  EXPECT_EQ(level->wantedCount(), count - 2);
  if (count == 3) {
    carry(Phase12_Car::Egg, 2, centre(level->eggSlot(2)));
    EXPECT_TRUE(level->eggSlotFilled(2));
  }
  EXPECT_EQ(level->wantedCount(), 0);
  EXPECT_FALSE(level->isTouchEnabled());
}

TEST_F(TruckTest, TheHintPointsFromTheWantedSackAndGoesWhenAPieceIsTaken) {
  struct Case {
    int kind;
    Vec2 start;
  };
  const Case cases[] = {
      {Phase12_Car::Wool, {106, 288}},   {Phase12_Car::Milk, {308, 269}},
      {Phase12_Car::Mango, {498, 251}},  {Phase12_Car::Egg, {713, 247}},
      {Phase12_Car::Carrot, {893, 298}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    startRunner(seedAskingFirstFor(c.kind));
    Phase12_Car* level = open();
    wait(kArrival);
    EXPECT_GT(level->hintHand()->getPositionX(), 50000.0f) << "parked until 0.5 s after the stop";
    wait(0.5 + 0.05);
    EXPECT_EQ(level->hintHand()->getPosition(), c.start);
    EXPECT_GT(level->hintHand()->getNumberOfRunningActions(), 0u);
    down(centre(level->piece(c.kind, groundPiece(c.kind))));
    EXPECT_GT(level->hintHand()->getPositionX(), 50000.0f);
    EXPECT_EQ(level->hintHand()->getNumberOfRunningActions(), 0u);
    up({400, 40});
  }
}

TEST_F(TruckTest, APieceStillHeldWhenTheTruckComesBackGoesHome) {
  Phase12_Car* level = openAndArrive();
  loadTrip();
  // After the truck has stopped off the screen, touches are on again until the next trip.
  wait(1.0 + 6.0 + 0.2);
  const int kind = Phase12_Car::Mango;
  const int index = groundPiece(kind);
  engine::Sprite* held = level->piece(kind, index);
  down(centre(held));
  move({600, 500});
  ASSERT_EQ(level->dragMode(), kind);
  // The next trip starts with the finger still down: the piece goes home and stays there.
  wait(7.2 - 6.0);  // the next Truck_Call, 7.2 s after Truck_Out
  EXPECT_EQ(level->truckPhase(), Phase12_Car::Arriving);
  EXPECT_EQ(level->dragMode(), Phase12_Car::None);
  EXPECT_EQ(held->getPosition(), home(kind, index));
  EXPECT_EQ(held->getZOrder(), 10);
  wait(kArrival);
  move({300, 500});
  up({300, 500});
  EXPECT_EQ(held->getPosition(), home(kind, index));
}

}  // namespace
}  // namespace trucktest
