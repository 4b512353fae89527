// The play-through of every level: from its first frame, by touches alone, for twenty seeds, the
// level's autoplay finishes the chore and the level hands over to the level map, with the level's
// sounds along the way. A row of the table is one level: the sounds it must play and how often,
// the order of its opening lines, when the map follows, and the few checks of its own.
//
// Every count is taken from just before the level opens, so that the opening prompt counts too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/common/scene_dump.h"
#include "tests/fixtures/level_test.h"

namespace {

using Files = std::vector<std::string>;

// The plays of any of the files: between `least` and `most` times. Level 9 asks for a number of
// pieces that its label shows; the bounds grow by `leastPerPiece` and `mostPerPiece` plays for
// each piece.
struct Count {
  Files files;
  size_t least = 0;
  size_t most = SIZE_MAX;
  const char* why = "";
  size_t leastPerPiece = 0;
  size_t mostPerPiece = 0;
};
Count exactly(std::string file, size_t n, const char* why = "") {
  return {{std::move(file)}, n, n, why};
}
Count atLeast(std::string file, size_t n, const char* why = "") {
  return {{std::move(file)}, n, SIZE_MAX, why};
}
Count between(std::string file, size_t least, size_t most, const char* why = "") {
  return {{std::move(file)}, least, most, why};
}
Count anyOf(Files files, size_t least, size_t most = SIZE_MAX, const char* why = "") {
  return {std::move(files), least, most, why};
}
// At least `perPiece` plays for each piece wanted.
Count perPiece(Files files, size_t perPiece, const char* why = "") {
  return {std::move(files), 0, SIZE_MAX, why, perPiece, 0};
}

// The time from one sound (its first or last play) to another sound's first play, or to the
// level map when `to` is null.
enum class Which { First, Last };
struct Gap {
  const char* from;
  Which which;
  const char* to;  // null: the level map
  double seconds;
  double within;
};
constexpr double kFrameSlack = 1.5 / 60;

// A looped sound that is stopped after one sound and before another.
struct LoopStop {
  const char* loop = nullptr;
  const char* after = nullptr;
  const char* before = nullptr;
};

// A count that follows another: the log lines of `log` (or the plays of `file`) equal, or are at
// least, the plays of `of`.
struct Tie {
  const char* log;   // a log line, or null
  const char* file;  // a sound, when log is null
  const char* of;
  bool orMore;
};

struct LevelRow {
  int level;
  const char* screen;
  double settle = 0;  // a wait after opening, before the count of pieces is read
  bool readsWanted = false;
  Files opening = {};  // the first sounds played, in order
  std::vector<Count> counts = {};
  std::vector<Gap> gaps = {};
  LoopStop loopStop = {};
  const char* everyPlayStopped = nullptr;  // as many stops as this sound has plays
  bool stopsAll = false;
  std::vector<Tie> ties = {};
};

const Files kEggPraise = {"Ph2_aha that's perfect.mp3", "Ph2_you're clever.mp3",
                          "Ph2_very good.mp3", "Ph2_good job.mp3", "Ph2_keep going.mp3"};
const Files kEggCareful = {"Ph2_be careful or it will break.mp3", "Ph2_be careful.mp3"};
const Files kFarmPraise = {"good work.mp3",        "very good.mp3",      "Lv12_good job.mp3",
                           "PH7_hmm good job.mp3", "Ph8_smart work.mp3", "Ph2_keep going.mp3",
                           "Ph2_you're clever.mp3"};
const Files kMangoPraise = {"PH7_acceptional.mp3", "PH7_hmm good job.mp3", "PH7_very good.mp3",
                            "PH7_you're perfect in your work.mp3"};
const Files kCowPraise = {"Ph8_doing very nicely.mp3", "Ph8_keep going.mp3", "Ph8_smart work.mp3",
                          "Ph8_you very smart.mp3"};
const Files kWoodPraise = {"lv9_collect the pieces of wood.mp3",
                           "lv9_that's a perfect work.mp3",
                           "PH7_acceptional.mp3",
                           "PH7_hmm good job.mp3",
                           "PH7_very good.mp3",
                           "PH7_you're perfect in your work.mp3",
                           "Lv12_amazing.mp3"};

std::vector<Count> onceEach(const Files& files) {
  std::vector<Count> out;
  for (const std::string& f : files) out.push_back(exactly(f, 1));
  return out;
}
std::vector<Count> operator+(std::vector<Count> a, const std::vector<Count>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<LevelRow>& levels() {
  static const std::vector<LevelRow> rows = {
      {.level = 1,
       .screen = "Phase1_Wakeup",
       // The night's lines, one set per accepted tap, then the morning and the completion; the
       // level map's own sounds may follow.
       .opening = {"snoring.mp3", "he is sleepy.mp3", "aww too lazy to get up.mp3",
                   "man sleeping emotion 1.mp3", "man sleeping emotion 2.mp3",
                   "man sleeping emotion 3.mp3", "come on it's morning wake up.mp3",
                   "very good get to work now.mp3", "rooster.mp3", "sparticle.mp3"},
       // The completion 0.5 s after the morning, the map 2.0 s after the completion.
       .gaps = {{"rooster.mp3", Which::First, "sparticle.mp3", 0.5, 0.02},
                {"sparticle.mp3", Which::First, nullptr, 2.0, 0.02}},
       // The snoring loops until the fourth tap stops it, between the praise and the rooster.
       .loopStop = {"snoring.mp3", "very good get to work now.mp3", "rooster.mp3"}},
      {.level = 2,
       .screen = "Phase2_Egg",
       .counts = {exactly("Ph2_ohh you need to collect the eggs.mp3", 1),
                  atLeast("Ph7_apple drag.mp3", 1, "the basket was never taken"),
                  atLeast("Ph2_hen sound.mp3", 5), exactly("Ph2_egg fall in basket.mp3", 5),
                  atLeast("particle_small.mp3", 5), exactly("particle_Big1.mp3", 1),
                  anyOf(kEggPraise, 1), anyOf(kEggCareful, 1)},
       // The map comes 2.5 s after the fifth egg: 0.5 s to the completion, then 2.0 s.
       .gaps = {{"Ph2_egg fall in basket.mp3", Which::Last, "particle_Big1.mp3", 0.5, 0.02},
                {"particle_Big1.mp3", Which::First, nullptr, 2.0, 0.02}}},
      {.level = 3,
       .screen = "Phase3_Farming",
       // Every stage ran through, each step with its own sounds.
       .counts =
           onceEach({"lv_3lets grow some carrots.mp3", "P3_add some seeds.mp3",
                     "P3_put the mud back.mp3", "P3_add some water.mp3",
                     "P3_you see the little plants growing up.mp3", "P3_hey i can see carrots.mp3",
                     "P3_need to collect the carrots.mp3", "particle_Big2.mp3"}) +
           std::vector<Count>{exactly("P3_SHOVEL DIG.mp3", 12, "three digs in each of four holes"),
                              exactly("P3_SEEDS POUR.mp3", 4),
                              exactly("P3_SHOVEL PUSH.mp3", 36,
                                      "one for each dig, two for each of the twelve coverings"),
                              exactly("P3_WATER CAN.mp3", 4),
                              exactly("particle_small.mp3", 4, "one for each carrot in the basket"),
                              exactly("P3_drag.mp3", 4, "the first pick of each tool"),
                              atLeast("P3_FRUIT PICKUP.mp3", 4),
                              // A tool is busy longer than the praise throttle, so every dig and
                              // covering is praised.
                              anyOf(kFarmPraise, 24, 24, "every dig and covering")},
       .gaps = {{"particle_Big2.mp3", Which::Last, nullptr, 2.0, kFrameSlack}}},
      {.level = 4,
       .screen = "Phase4_SheepHairCut",
       .counts = {exactly("Lv4_you need to trim wool of the ship.mp3", 1),
                  exactly("be careful.mp3", 1), atLeast("trimmer.mp3", 1),
                  exactly("good job.mp3", 1), exactly("weldone.mp3", 1),
                  exactly("sparticle.mp3", 1)},
       .gaps = {{"weldone.mp3", Which::First, nullptr, 2.0, kFrameSlack}},
       .everyPlayStopped = "trimmer.mp3"},
      {.level = 5,
       .screen = "Phase5",
       .counts =
           onceEach({"aww the pigs are dirty.mp3", "need to clean them.mp3", "second 1 please.mp3",
                     "you helped all of them.mp3", "particle_Big1.mp3"}) +
           std::vector<Count>{// Each pig: in the tub, soap, shower, towel, out.
                              exactly("apply the nice soap.mp3", 2),
                              exactly("apply some soap.mp3", 1), exactly("shower please.mp3", 3),
                              exactly("wipe of with the towel.mp3", 3),
                              exactly("very good.mp3", 6, "after the soap and the shower"),
                              exactly("here you go.mp3", 3),
                              exactly("particle_small.mp3", 9, "one burst for each stage"),
                              atLeast("Ph5_tap button.mp3", 9), atLeast("soap scrub.mp3", 3),
                              atLeast("shower.mp3", 3), atLeast("towel rubb.mp3", 3)},
       .gaps = {{"particle_Big1.mp3", Which::First, nullptr, 2.0, kFrameSlack}}},
      {.level = 6,
       .screen = "Phase6_fruitCollection",
       .counts = {exactly("Ph6_you need to collect the fresh fruits.mp3", 1),
                  exactly("collect the fruits.mp3", 3, "one stop at each tree"),
                  exactly("put the box on the tractor.mp3", 3),
                  anyOf({"good job.mp3", "such fresh fruits.mp3", "very good.mp3"}, 3, 3),
                  // 22 fruits and 3 boxes picked up, each with its bounce and burst, and the
                  // completion.
                  atLeast("Ph5_tap button.mp3", 25), exactly("particle_Big1.mp3", 26),
                  atLeast("tractor start run.mp3", 4, "the tractor drove off after each stop"),
                  atLeast("tractor break.mp3", 3)},
       .stopsAll = true},
      {.level = 7,
       .screen = "Phase7_Mango",
       .counts = onceEach({"PH7_aww climb up and collect the fruite.mp3", "Ph7_dog yell.mp3",
                           "PH7_aww there is a puppy.mp3", "PH7_save the puppy.mp3",
                           "PH7_amazing you save the puppy yippie.mp3", "particle_Big1.mp3"}) +
                 std::vector<Count>{
                     exactly("Ph7_apple drag.mp3", 10, "each mango taken once"),
                     exactly("Ph7_apple in bag sparkle.mp3", 11, "ten mangoes and the puppy"),
                     exactly("particle_small.mp3", 10), anyOf(kMangoPraise, 1)},
       .gaps = {{"particle_Big1.mp3", Which::First, nullptr, 2.0, kFrameSlack}}},
      {.level = 8,
       .screen = "Phase8_CowMilk",
       .counts = {exactly("Ph8_hey you need to milk the cow.mp3", 1),
                  exactly("Ph8_cow milk.mp3", 20, "five squirts for each of four bottles"),
                  anyOf(kCowPraise, 1), between("particle_small.mp3", 1, 4),
                  exactly("Ph8_wow all the bottles are full.mp3", 1),
                  exactly("particle_Big1.mp3", 1),
                  atLeast("Ph8_cow sound.mp3", 1, "the back cow moos on the way")},
       .gaps = {{"particle_Big1.mp3", Which::First, nullptr, 2.0, kFrameSlack}},
       .ties = {{"View Done Call", nullptr, "particle_small.mp3", false}}},
      {.level = 9,
       .screen = "Phase9_Wood",
       .settle = 0.2,
       .readsWanted = true,
       .counts = {exactly("lv9_you need to cut the wood and cut it in to basket.mp3", 1),
                  exactly("particle_Big1.mp3", 1),
                  // One burst for each cut and one for each piece in the basket.
                  {{"particle_small.mp3"}, 0, 5, "a burst for each cut and each piece", 2, 1},
                  perPiece({"Lv9_tap button.mp3"}, 1),
                  perPiece({"Ph9_jigsaw drag.mp3"}, 1),
                  perPiece(kWoodPraise, 1,
                           "each cut is praised; cuts are further apart than 1.5 s")},
       .gaps = {{"particle_Big1.mp3", Which::First, nullptr, 2.0, kFrameSlack}}},
      {.level = 10,
       .screen = "Phase10_HourseFeed",
       .counts = {exactly("pig eat.mp3", 5), atLeast("corn drag.mp3", 5),
                  exactly("aww good 1.mp3", 1),
                  exactly("corn sparkle.mp3", 2, "one for the walk, one for the drink"),
                  exactly("he needs to drink the water.mp3", 1), exactly("Lv10_horse drink.mp3", 1),
                  exactly("weldone.mp3", 2, "after the last meal and at the end"),
                  exactly("sparticle.mp3", 2)}},
      {.level = 11,
       .screen = "Phase11_Cat",
       .counts = {exactly("Ph11_aww the cats are hungry.mp3", 1),
                  exactly("Lv11_tap button.mp3", 3, "each bowl taken once"),
                  exactly("Ph11_cup & plates drag down sparkle.mp3", 3),
                  exactly("Ph11_Cat_eat.mp3", 3),
                  exactly("particle_Big1.mp3", 4, "three cats done, one completion"),
                  anyOf({"Ph11_ahha they are enjoying the milk.mp3", "Ph11_they are so happy.mp3",
                         "Ph11_they enjoyed it.mp3"},
                        1)},
       .gaps = {{"particle_Big1.mp3", Which::Last, nullptr, 2.0, kFrameSlack}}},
      {.level = 12,
       .screen = "Phase12_Car",
       .counts = {exactly("lv12_place the things in the van.mp3", 1),
                  exactly("Lv12_car start.ogg", 5, "five arrivals"),
                  exactly("Lv12_car start.mp3", 5, "five departures"),
                  // Four trips of 3 to 5 pieces and one of 2 or 3 eggs; each drop is a step with
                  // its burst.
                  between("particle_small.mp3", 14, 23), exactly("particle_Big1.mp3", 1)},
       .gaps = {{"particle_Big1.mp3", Which::Last, nullptr, 2.0, kFrameSlack}},
       .ties = {{nullptr, "Lv12_tap button.mp3", "particle_small.mp3", true}}},
      {.level = 13,
       .screen = "Phase13_Wash",
       .counts =
           onceEach({"Lv13_aww this vehicle is dirty.mp3", "wash it with soap.mp3",
                     "oh ho shower.mp3", "wipe it off.mp3", "place the wheel.mp3", "good work.mp3",
                     "yea that's right.mp3", "lv13_trolley fix.mp3", "tyre fix sound"}) +
           std::vector<Count>{exactly("particle_small.mp3", 5, "one burst for each chore"),
                              atLeast("lv13_tap button.mp3", 5), atLeast("shower.mp3", 1),
                              atLeast("soap scrub.mp3", 1), atLeast("towel rubb.mp3", 1)},
       // The level map follows 2.0 s after the move of the last chore, whose burst plays in it.
       .gaps = {{"particle_small.mp3", Which::Last, nullptr, 2.0, kFrameSlack}}},
      {.level = 14,
       .screen = "Phase14_GoodNight",
       .counts =
           onceEach({"let's feed him something.mp3", "snoring.mp3", "good night.mp3", "weldone.mp3",
                     "sparticle.mp3"}) +
           std::vector<Count>{exactly("eating.mp3", 3, "two apples and the watermelon"),
                              exactly("ohhh delicious.mp3", 1, "the green apple"),
                              exactly("milk drink.mp3", 1), atLeast("lv14_tap button.mp3", 4)},
       .gaps = {{"weldone.mp3", Which::First, nullptr, 2.0, kFrameSlack}}},
  };
  return rows;
}

// The number the first label on the screen shows (level 9's pieces wanted), or -1.
int labelNumber(const nlohmann::ordered_json& node) {
  if (node.value("type", "") == "Label") {
    const std::string text = node.value("text", "");
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    if (!text.empty() && std::all_of(text.begin(), text.end(), digit)) return std::stoi(text);
  }
  if (node.contains("children"))
    for (const auto& child : node["children"])
      if (int n = labelNumber(child); n >= 0) return n;
  return -1;
}

class PlayThrough : public pmtest::LevelTest,
                    public ::testing::WithParamInterface<std::tuple<int, uint64_t>> {
 protected:
  void SetUp() override { startRunner(std::get<1>(GetParam())); }
  const LevelRow& row() const { return levels()[size_t(std::get<0>(GetParam()))]; }

  size_t playsOf(const Files& files, size_t from) const {
    return session->plays(files, from).size();
  }
  // The time of the file's first or last play since `from`; -1 when it did not play.
  double playTime(const char* file, Which which, size_t from) const {
    const auto plays = session->plays({file}, from);
    if (plays.empty()) return -1;
    return (which == Which::First ? plays.front() : plays.back()).value("t", -1.0);
  }
};

TEST_P(PlayThrough, FinishesTheChoreAndReturnsToTheLevelMap) {
  const LevelRow& level = row();
  const size_t from = mark();
  run(std::string("goto ") + level.screen);
  ASSERT_EQ(runningScreen(), level.screen);
  if (level.settle > 0) wait(level.settle);
  int wanted = 0;
  if (level.readsWanted) {
    wanted = labelNumber(platform::dumpNode(*engine::Director::instance().getRunningScene()));
    ASSERT_GT(wanted, 0) << "the number of pieces wanted is shown";
  }
  const double started = now();
  run("autoplay");

  EXPECT_EQ(session->scenes(from), (std::vector<std::string>{level.screen, "LevelScreen"}));

  if (!level.opening.empty()) {
    std::vector<std::string> played = session->played(from);
    ASSERT_GE(played.size(), level.opening.size());
    played.resize(level.opening.size());
    EXPECT_EQ(played, level.opening);
  }

  for (const Count& c : level.counts) {
    SCOPED_TRACE(c.files.front() + (c.files.size() > 1 ? " and the others of its set" : ""));
    const size_t n = playsOf(c.files, from);
    const size_t pieces = size_t(wanted);
    EXPECT_GE(n, c.least + c.leastPerPiece * pieces) << c.why;
    if (c.most != SIZE_MAX) {
      EXPECT_LE(n, c.most + c.mostPerPiece * pieces) << c.why;
    }
  }

  const std::vector<nlohmann::json> sounds = session->since(from, "sound");
  if (level.loopStop.loop) {
    const nlohmann::json loop = session->playOf(level.loopStop.loop, from);
    ASSERT_TRUE(loop.is_object());
    EXPECT_TRUE(loop.value("loop", false));
    std::vector<std::string> order;
    for (const auto& e : sounds) {
      const std::string op = e.value("op", ""), file = e.value("file", "");
      if (op == "stop" && e.value("id", 0) == loop.value("id", -1)) order.push_back("stop");
      if (op == "play" && (file == level.loopStop.after || file == level.loopStop.before))
        order.push_back(file);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{level.loopStop.after, "stop", level.loopStop.before}));
  }
  if (level.everyPlayStopped) {
    size_t stops = 0;
    for (const auto& e : sounds) stops += e.value("op", "") == "stop";
    EXPECT_EQ(stops, playsOf({level.everyPlayStopped}, from)) << "every buzz stops again";
  }
  if (level.stopsAll) {
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const auto& e) { return e.value("op", "") == "stopAll"; }));
  }
  for (const Tie& tie : level.ties) {
    size_t n = 0;
    if (tie.log) {
      for (const auto& e : session->since(from, "log")) n += e.value("text", "") == tie.log;
    } else {
      n = playsOf({tie.file}, from);
    }
    const size_t of = playsOf({tie.of}, from);
    if (tie.orMore) {
      EXPECT_GE(n, of) << (tie.log ? tie.log : tie.file) << " against " << tie.of;
    } else {
      EXPECT_EQ(n, of) << (tie.log ? tie.log : tie.file) << " against " << tie.of;
    }
  }

  const std::vector<nlohmann::json> scenes = session->since(from, "scene");
  for (const Gap& gap : level.gaps) {
    SCOPED_TRACE(std::string(gap.from) + " to " + (gap.to ? gap.to : "the level map"));
    const double t0 = playTime(gap.from, gap.which, from);
    const double t1 = gap.to              ? playTime(gap.to, Which::First, from)
                      : scenes.size() > 1 ? scenes[1].value("t", -1.0)
                                          : -1;
    ASSERT_GE(t0, 0);
    ASSERT_GE(t1, 0);
    EXPECT_NEAR(t1 - t0, gap.seconds, gap.within);
  }

  std::printf("level %d, seed %llu: the play-through took %.1f s\n", level.level,
              static_cast<unsigned long long>(std::get<1>(GetParam())), now() - started);
}

// Named levelN_seedS, so that a filter takes one level's play-throughs (tests/CMakeLists.txt
// labels them levelN).
INSTANTIATE_TEST_SUITE_P(Levels, PlayThrough,
                         ::testing::Combine(::testing::Range(0, int(levels().size())),
                                            ::testing::Range<uint64_t>(1, 21)),
                         [](const ::testing::TestParamInfo<std::tuple<int, uint64_t>>& p) {
                           return "level" +
                                  std::to_string(levels()[size_t(std::get<0>(p.param))].level) +
                                  "_seed" + std::to_string(std::get<1>(p.param));
                         });

TEST(PlayThroughTable, HoldsEachLevelOnceInOrder) {
  ASSERT_EQ(levels().size(), 14u);
  for (size_t i = 0; i < levels().size(); ++i) EXPECT_EQ(levels()[i].level, int(i) + 1);
}

}  // namespace
