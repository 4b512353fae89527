// Pieces that are away from home when the truck comes: each arrival sends every piece that is not
// in the truck back home, so that no piece a child left lying about (or hanging off the screen's
// edge) can keep a trip from ending. With seed 6, a second finger's tap while the first carried an
// egg used to strand the egg beside the sacks for good.
#include "truck_fixture.h"

namespace trucktest {
namespace {

using Strays = TruckTest;

TEST_F(Strays, EachArrivalSendsEveryUnloadedPieceThatIsAwayBackHome) {
  Phase12_Car* level = openAndArrive();
  const int wanted = level->currentKind();
  const int other = wanted == Phase12_Car::Wool ? Phase12_Car::Carrot : Phase12_Car::Wool;
  // Two pieces lie away from home, one of them raised as a carried piece is, one off the screen.
  engine::Sprite* aside = level->piece(other, 1);
  engine::Sprite* off = level->piece(other, 2);
  aside->setPosition(600, 250);
  level->reorderChild(aside, 100);
  off->setPosition(-200, 900);
  loadTrip();
  // The next arrival begins 1 s + 7.2 s after the last drop.
  wait(1.0 + 7.2 + 0.1);
  ASSERT_EQ(level->truckPhase(), Phase12_Car::Arriving);
  EXPECT_EQ(aside->getPosition(), home(other, 1));
  EXPECT_EQ(aside->getZOrder(), 10);
  EXPECT_EQ(off->getPosition(), home(other, 2));
  EXPECT_EQ(off->getZOrder(), 10);
}

TEST_F(Strays, ASecondFingerTapWhileAnEggIsCarriedStrandsNothing) {
  startRunner(6);
  run("goto Phase12_Car");
  run("wait 7.5");
  run("down 1 755 154");
  run("move 1 867 292");
  run("down 2 953 173");
  run("up 2 953 173");
  run("up 1 867 292");
  for (int i = 0; i < car()->pieceCount(Phase12_Car::Egg); ++i)
    EXPECT_EQ(car()->piece(Phase12_Car::Egg, i)->getPosition(), home(Phase12_Car::Egg, i));
  run("wait 0.5");
  const size_t from = mark();
  run("autoplay");
  EXPECT_EQ(session->scenes(from), std::vector<std::string>{"LevelScreen"});
}

}  // namespace
}  // namespace trucktest
