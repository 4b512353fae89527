// One finger holds what it took at a tree: a second finger takes no other fruit and moves nothing,
// its lift does not let go, and a cancelled touch lets go like a lift, so that the fruit or the
// full box flies back; afterwards the play-through still loads every box and ends the drive.
#include <functional>
#include <string>

#include "fruit_fixture.h"
#include "tests/fixtures/one_finger.h"

namespace fruittest {
namespace {

using pmtest::Carried;

struct Holding {
  const char* name;
  bool fullBox;  // the box of tree 1 is filled first and carried
};

const Holding kHoldings[] = {{"Fruit", false}, {"FullBox", true}};

class OneFinger : public FruitTest, public ::testing::WithParamInterface<Holding> {};

TEST_P(OneFinger, HoldsWhatItTookAndACancelIsALift) {
  ASSERT_TRUE(driveToNextStage());
  wait(1.1);  // the last steps of the drive come to an end
  if (GetParam().fullBox) {
    fillBox(0);
    wait(1.0);  // the last fruit lands in the box
    pmtest::expectOneFingerCarries(*this, Carried{.thing = level->box(0), .settle = 0.6});
  } else {
    pmtest::expectOneFingerCarries(
        *this, Carried{.thing = level->fruit(0, 0), .other = level->fruit(0, 1), .settle = 0.6});
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheFirstTree, OneFinger, ::testing::ValuesIn(kHoldings),
                         [](const ::testing::TestParamInfo<Holding>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace fruittest
