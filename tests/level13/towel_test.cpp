// The towel stage counts the drops wiped over all its strokes: it ends once 17 drops are wiped,
// or once every drop the shower left is wiped, however the child splits the wiping into strokes.
// A stage that counted one stroke at a time could never end once a stroke let go early had left
// fewer than 17 drops.
#include <set>

#include "wash_fixture.h"

namespace washtest {
namespace {

struct StrokeOrder {
  const char* name;
  std::vector<int> hidden;                // drops the shower is taken not to have left
  std::vector<std::vector<int>> strokes;  // the drops each stroke passes over, in order
};

void PrintTo(const StrokeOrder& c, std::ostream* os) {
  *os << c.name;
}

class TowelStrokes : public WashTest, public ::testing::WithParamInterface<StrokeOrder> {};

TEST_P(TowelStrokes, EveryOrderOfStrokesEndsTheStageAndTheLevel) {
  const StrokeOrder& c = GetParam();
  open();
  fitWheel();
  fitPanel();
  soapTheTruck();
  showerTheTruck();
  ASSERT_EQ(resting(kTowel)->getOpacity(), 255);
  ASSERT_EQ(shownDrops().size(), 20u) << "the shower leaves every drop";
  for (int k : c.hidden) drops()[size_t(k)]->setOpacity(0);
  const std::vector<int> left = shownDrops();
  const size_t goal = std::min<size_t>(17, left.size());

  const size_t from = mark();
  std::set<int> wiped;
  bool done = false;
  std::vector<int>
      gone;  // drops 1 to 19 at rest at opacity 0 before the stroke that ends the stage
  for (size_t s = 0; s < c.strokes.size() && !done; ++s) {
    SCOPED_TRACE("stroke " + std::to_string(s + 1));
    gone.clear();
    for (int k = 1; k < 20; ++k)
      if (drops()[size_t(k)]->getOpacity() == 0 &&
          drops()[size_t(k)]->getNumberOfRunningActions() == 0)
        gone.push_back(k);
    wipeDrops(c.strokes[s]);
    for (int k : left)
      if (drops()[size_t(k)]->getOpacity() < 255) wiped.insert(k);
    done = resting(kTowel)->getOpacity() == 125;
    EXPECT_EQ(done, wiped.size() >= goal) << wiped.size() << " of " << left.size() << " wiped";
    EXPECT_EQ(completionBursts(), done ? 1u : 0u) << "the towel is the last chore";
  }
  ASSERT_TRUE(done) << "the strokes end the stage";
  const nlohmann::json burst = session->playOf("particle_small.mp3", from);
  ASSERT_FALSE(burst.is_null());
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u) << "the towel's burst, once";
  // The drops but drop 0 fade away.
  for (size_t k = 1; k < 20; ++k) {
    engine::Sprite* d = drops()[k];
    EXPECT_TRUE(d->getOpacity() == 0 || d->getNumberOfRunningActions() == 1) << k;
  }

  // What was gone before the last stroke stays gone: the end of the stage fades only the drops
  // still showing.
  for (int frame = 0; frame < 70; ++frame) {
    for (int k : gone) EXPECT_EQ(drops()[size_t(k)]->getOpacity(), 0) << "drop " << k;
    if (::testing::Test::HasFailure()) break;
    frames(1);
  }

  // The level map follows 2.0 s after the move that ended the stage.
  wait(1.3);
  const std::vector<nlohmann::json> scenes = eventsOf("scene", from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes[0].value("t", 0.0) - burst.value("t", 0.0), 2.0, 1.5 / 60);
}

const std::vector<int> kAll{0, 15, 12, 13, 16, 7, 14, 1, 3, 2, 4, 5, 18, 9, 6, 17, 8, 11, 10, 19};
const std::vector<int> kLeft{0, 15, 12, 1, 2, 3, 7};
const std::vector<int> kMiddle{4, 14, 16, 13, 5, 6};
const std::vector<int> kRight{18, 9, 17, 8, 11, 10, 19};

INSTANTIATE_TEST_SUITE_P(
    Orders, TowelStrokes,
    ::testing::Values(
        StrokeOrder{"OneStrokeOverEveryDrop", {}, {kAll}},
        StrokeOrder{"LeftMiddleRight", {}, {kLeft, kMiddle, kRight}},
        StrokeOrder{"RightThenLeftThenMiddle", {}, {kRight, kLeft, kMiddle}},
        StrokeOrder{"ADropAtATime",
                    {},
                    {{0},
                     {19},
                     {10},
                     {2},
                     {6},
                     {15, 12},
                     {8, 11},
                     {3, 4},
                     {13, 16},
                     {5, 9},
                     {17, 18},
                     {1, 7},
                     {14}}},
        StrokeOrder{"OverWipedDropsAgain", {}, {kLeft, kLeft, kMiddle, kLeft, kRight}},
        StrokeOrder{"FewerThanSeventeenLeft", {8, 9, 10, 11, 17, 18, 19}, {kLeft, kMiddle}},
        StrokeOrder{"OnlyAFewLeft",
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19},
                    {{0}, {12}, {15}}}),
    [](const ::testing::TestParamInfo<StrokeOrder>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace washtest
