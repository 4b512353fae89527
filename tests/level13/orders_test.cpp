// The chores in every order a child can take them: the wheel and the trolley front fit before,
// between or after the soap, the shower and the towel, which come in their own order. Whatever
// the order, each chore ends once and the completion runs once, in the move of the last chore.
#include <algorithm>
#include <functional>

#include "wash_fixture.h"

namespace washtest {
namespace {

enum Chore { kSoapChore, kShowerChore, kTowelChore, kWheelChore, kPanelChore };
using Order = std::vector<Chore>;

std::string nameOf(const Order& order) {
  static const char* kNames[] = {"Soap", "Shower", "Towel", "Wheel", "Panel"};
  std::string name;
  for (Chore c : order) name += kNames[c];
  return name;
}

// The chain soap, shower, towel with the wheel and the panel put into any two of the five places.
std::vector<Order> everyOrder() {
  std::vector<Order> orders;
  for (int wheel = 0; wheel < 5; ++wheel)
    for (int panel = 0; panel < 5; ++panel) {
      if (wheel == panel) continue;
      Order order(5);
      order[size_t(wheel)] = kWheelChore;
      order[size_t(panel)] = kPanelChore;
      Chore next = kSoapChore;
      for (Chore& c : order)
        if (c != kWheelChore && c != kPanelChore) c = Chore(next), next = Chore(next + 1);
      orders.push_back(order);
    }
  return orders;
}

class ChoreOrders : public WashTest, public ::testing::WithParamInterface<Order> {
 protected:
  void doChore(Chore c) {
    switch (c) {
      case kSoapChore:
        soapTheTruck();
        break;
      case kShowerChore:
        showerTheTruck();
        break;
      case kTowelChore:
        wipeDrops({0, 15, 12, 13, 16, 7, 14, 1, 3, 2, 4, 5, 18, 9, 6, 17, 8, 11, 10, 19});
        break;
      case kWheelChore:
        fitWheel();
        break;
      case kPanelChore:
        fitPanel();
        break;
    }
  }
};

TEST_P(ChoreOrders, EveryChoreEndsOnceAndTheLevelCompletesOnceAfterTheLast) {
  const Order& order = GetParam();
  open();
  const size_t from = mark();
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(completionBursts(), 0u) << "not before the last chore";
    // A tool out of its turn cannot be taken.
    if (order[i] == kSoapChore) {
      const size_t tried = mark();
      tap(kHomes[kTowel]);
      tap(kHomes[kShower]);
      EXPECT_TRUE(played(tried).empty());
    }
    doChore(order[i]);
  }
  EXPECT_EQ(completionBursts(), 1u);
  const nlohmann::json last = [&] {
    nlohmann::json burst;
    for (const auto& e : sounds("play", from))
      if (e.value("file", "") == "particle_small.mp3") burst = e;
    return burst;
  }();

  // Each chore's own sounds, once: five small bursts, the soap's praise, the two fittings.
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 5u);
  for (const char* once :
       {"good work.mp3", "yea that's right.mp3", "lv13_trolley fix.mp3", "tyre fix sound",
        "wash it with soap.mp3", "wipe it off.mp3", "place the wheel.mp3", "oh ho shower.mp3"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;
  // Every tool is used up or gone.
  for (int t : {kSoap, kTowel, kShower}) EXPECT_EQ(resting(t)->getOpacity(), 125) << t;
  for (int t : {kWheel, kPanel}) EXPECT_FALSE(resting(t)->isVisible()) << t;

  wait(2.5);
  const std::vector<nlohmann::json> scenes = eventsOf("scene", from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes[0].value("t", 0.0) - last.value("t", 0.0), 2.0, 1.5 / 60)
      << "2.0 s after the move of the last chore";
  bool stoppedAll = false;
  for (const auto& e : sounds("stopAll", from))
    stoppedAll |= e.value("t", 0.0) <= scenes[0].value("t", 0.0);
  EXPECT_TRUE(stoppedAll) << "the way out stops every sound first";
}

INSTANTIATE_TEST_SUITE_P(All, ChoreOrders, ::testing::ValuesIn(everyOrder()),
                         [](const ::testing::TestParamInfo<Order>& row) {
                           return nameOf(row.param);
                         });

}  // namespace
}  // namespace washtest
