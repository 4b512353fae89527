/*
 * Feeds timed touches to a gesture layer and checks whether it reports a tap, a double tap, a long
 * tap, a swipe or nothing. GestureProbe overrides the callbacks and keeps gestures and raw touch
 * relays in two separate lists, which the tests read back. Time advances by whole frames of 1/60
 * s, so frame counts decide durations. A tap is reported only after a wait of 0.25 s, so tests
 * must run frames past it before they conclude that no tap came.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "widget_fixture.h"
#include "widgets/XTLayer.h"

using engine::TouchPhase;
using engine::TouchSet;
using engine::Vec2;

namespace {

// Records what the layer reports.
class GestureProbe : public XTLayer {
 public:
  // Initialises the layer and turns its touches on before it is handed out, so adding it to a
  // scene is all a test has left to do.
  static engine::Ptr<GestureProbe> make() {
    engine::Ptr<GestureProbe> probe(new GestureProbe);
    probe->init();
    probe->setTouchEnabled(true);
    return probe;
  }
  // Taps fill in the point and leave direction at -1; swipes fill in direction, distance and speed
  // and leave the point at its default.
  struct Seen {
    std::string what;
    Vec2 at;
    int direction = -1;
    float distance = 0, speed = 0;
  };
  std::vector<Seen> seen;
  std::vector<std::string> relays;

  void xtTapGesture(Vec2 p) override { seen.push_back({"tap", p}); }
  void xtDoubleTapGesture(Vec2 p) override { seen.push_back({"double", p}); }
  void xtLongTapGesture(Vec2 p) override { seen.push_back({"long", p}); }
  void xtSwipeGesture(XTTouchDirection d, float distance, float speed) override {
    seen.push_back({"swipe", {}, d, distance, speed});
  }
  void xtTouchesBegan(Vec2) override { relays.push_back("began point"); }
  void xtTouchesMoved(Vec2) override { relays.push_back("moved point"); }
  void xtTouchesEnded(Vec2) override { relays.push_back("ended point"); }
  void xtTouchesBegan(const TouchSet& t, engine::Event*) override {
    relays.push_back("began set " + std::to_string(t.size()));
  }
  void xtTouchesMoved(const TouchSet& t, engine::Event*) override {
    relays.push_back("moved set " + std::to_string(t.size()));
  }
  void xtTouchesEnded(const TouchSet& t, engine::Event*) override {
    relays.push_back("ended set " + std::to_string(t.size()));
  }

 private:
  // Private, so that probes are made through make() and are owned by a Ptr from the start.
  GestureProbe() = default;
};

class XTLayerTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    addProbe();
  }
  void addProbe() { probe_ = scene_->addChild(GestureProbe::make()); }
  void restartWithProbe() {
    restart();
    addProbe();
  }
  // Joins the gesture names in the order they arrived, as in "tap tap"; an empty string means that
  // nothing was reported.
  std::string kinds() const {
    std::string out;
    for (const auto& g : probe_->seen) out += (out.empty() ? "" : " ") + g.what;
    return out;
  }
  GestureProbe* probe_ = nullptr;
};

// Gestures of one stroke; each case waits long enough for a late tap to show.
TEST_F(XTLayerTest, StrokesAreClassifiedByLengthDirectionAndDuration) {
  // Speed is in design points per millisecond: 12 frames are 200 ms, and 400 / 200 = 2.0. The
  // length limits are 30 % of 1024 = 307.2 across and 30 % of 768 = 230.4 up or down, so 300 and
  // 230 fall just short. 29 frames are 483 ms and still count, while 30 frames are 500 ms and do
  // not.
  struct Case {
    const char* name;
    Vec2 from, to;
    int frames;  // from the down to the up, 1/60 s each
    const char* expect;
    int direction;
    float distance, speed;
  } cases[] = {
      {"flick 400 left in 200 ms", {700, 400}, {300, 400}, 12, "swipe", 1, 400, 2.0f},
      {"flick 400 right in 200 ms", {300, 400}, {700, 400}, 12, "swipe", 0, 400, 2.0f},
      {"finger up 300 in 250 ms", {500, 200}, {500, 500}, 15, "swipe", 2, 300, 1.2f},
      {"finger down 300 in 250 ms", {500, 500}, {500, 200}, 15, "swipe", 3, 300, 1.2f},
      {"flick 400 left in 483 ms", {700, 400}, {300, 400}, 29, "swipe", 1, 400, 400 / 483.f},
      {"flick 400 left in 500 ms is too slow", {700, 400}, {300, 400}, 30, "", -1, 0, 0},
      {"flick 400 left in 600 ms is too slow", {700, 400}, {300, 400}, 36, "", -1, 0, 0},
      {"300 across is under 30 % of the width", {650, 400}, {350, 400}, 12, "", -1, 0, 0},
      {"230 up is under 30 % of the height", {500, 200}, {500, 430}, 12, "", -1, 0, 0},
      {"diagonal with |dx| == |dy|", {300, 100}, {700, 500}, 12, "", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restartWithProbe();
    stroke(c.from, c.to, c.frames);
    wait(0.5f);
    // Fatal on a mismatch, so seen[0] below is not read from an empty list.
    ASSERT_EQ(kinds(), c.expect);
    if (std::string(c.expect) == "swipe") {
      EXPECT_EQ(probe_->seen[0].direction, c.direction);
      EXPECT_FLOAT_EQ(probe_->seen[0].distance, c.distance);
      EXPECT_NEAR(probe_->seen[0].speed, c.speed, 0.005f);
      EXPECT_EQ(probe_->getDirection(), c.direction);
    }
    EXPECT_EQ(probe_->getNumberOfTaps(), 0);
  }
}

TEST_F(XTLayerTest, SwipeOfZeroMillisecondsHasInfiniteSpeed) {
  // Both events are queued before a single frame, so they are dispatched with no time between them
  // and the speed becomes 400 / 0. With no move sent, the distance comes from the first and last
  // points alone.
  queue(TouchPhase::Began, {{1, {700, 400}}});
  queue(TouchPhase::Ended, {{1, {300, 400}}});
  step();
  ASSERT_EQ(kinds(), "swipe");
  EXPECT_EQ(probe_->seen[0].direction, XTTouchDirectionLeft);
  EXPECT_TRUE(std::isinf(probe_->seen[0].speed));
}

TEST_F(XTLayerTest, SwipeDistanceIsInDesignUnitsOnAnySurface) {
  // The surface is twice the design size each way. start() builds a bare scene without a probe, so
  // one is added by hand. Measured in surface pixels, the same stroke would be 800 long.
  start(2048, 1536);
  addProbe();
  stroke({700, 400}, {300, 400}, 12);
  ASSERT_EQ(kinds(), "swipe");
  EXPECT_FLOAT_EQ(probe_->seen[0].distance, 400);
  EXPECT_FLOAT_EQ(probe_->seen[0].speed, 2.0f);
}

// Taps a few frames apart, all within the 0.25 s wait; points are reported with y down.
TEST_F(XTLayerTest, TapsWithinTheWaitMakeOneTapOrOneDoubleTap) {
  // Three quick taps are neither a tap nor a double tap, and nothing is reported for them. Each
  // tap takes three frames, so even three of them end 150 ms after the first began.
  struct Case {
    int taps;
    const char* expect;
  } cases[] = {{1, "tap"}, {2, "double"}, {3, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taps);
    restartWithProbe();
    Vec2 last;
    for (int i = 0; i < c.taps; ++i) {
      last = Vec2(100 + 50.f * i, 300);
      down(last);
      up(last);
      step();
    }
    EXPECT_EQ(kinds(), "");  // nothing before the wait is over
    wait(0.25f);
    ASSERT_EQ(kinds(), c.expect);
    if (!probe_->seen.empty()) {
      // A double tap carries the point of its second tap, here x = 150; y is flipped to 768 - 300
      // = 468.
      EXPECT_FLOAT_EQ(probe_->seen[0].at.x, last.x);
      EXPECT_FLOAT_EQ(probe_->seen[0].at.y, 768 - last.y);
    }
    EXPECT_EQ(probe_->getNumberOfTaps(), 0);
  }
}

TEST_F(XTLayerTest, TapsFurtherApartThanTheWaitAreSeparateTaps) {
  down({200, 200});
  up({200, 200});
  // 18 frames outlast the wait, so the first tap is reported before the second begins and the two
  // are not joined.
  wait(0.3f);
  down({400, 200});
  up({400, 200});
  wait(0.3f);
  EXPECT_EQ(kinds(), "tap tap");
}

TEST_F(XTLayerTest, PressHeldTwoSecondsIsALongTapAtOnce) {
  // The limit is inclusive: 120 frames are exactly 2 s and give a long tap at the release. 119
  // frames fall short, so the press is an ordinary tap and appears only after the wait.
  struct Case {
    int frames;
    const char* atRelease;
    const char* afterWait;
  } cases[] = {{150, "long", "long"}, {120, "long", "long"}, {119, "", "tap"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    restartWithProbe();
    down({512, 600});
    // The frame that dispatches the up is the last one of the count, hence one less here.
    step(c.frames - 1);
    up({512, 600});
    EXPECT_EQ(kinds(), c.atRelease);
    wait(0.5f);
    EXPECT_EQ(kinds(), c.afterWait);
    if (!probe_->seen.empty()) {
      EXPECT_FLOAT_EQ(probe_->seen[0].at.y, 168);
    }
  }
}

TEST_F(XTLayerTest, RelaysCallThePointFormFirstThenTheSet) {
  down({100, 100});
  move({120, 100});
  up({120, 100});
  EXPECT_EQ(probe_->relays,
            (std::vector<std::string>{"began point", "began set 1", "moved point", "moved set 1",
                                      "ended point", "ended set 1"}));
  // The moved flag is still set after the finger has lifted.
  EXPECT_TRUE(probe_->getTouchHasMoved());
}

TEST_F(XTLayerTest, CancelledTouchEndsTheRelaysWithoutAGesture) {
  down({100, 100});
  send(TouchPhase::Cancelled, {{1, {100, 100}}});
  // Long enough for a pending tap to show, which proves that the cancel left none behind.
  wait(0.5f);
  EXPECT_EQ(kinds(), "");
  EXPECT_EQ(probe_->relays.back(), "ended set 1");
}

TEST_F(XTLayerTest, OnlyTheFirstTouchOfASetDrivesTheGestures) {
  // Finger 1 makes the 400 point flick in 12 frames while finger 2 stays still. The swipe follows
  // finger 1, but the set relays still carry both touches.
  send(TouchPhase::Began, {{1, {700, 400}}, {2, {100, 100}}});
  step(11);
  send(TouchPhase::Ended, {{1, {300, 400}}, {2, {100, 100}}});
  ASSERT_EQ(kinds(), "swipe");
  EXPECT_EQ(probe_->relays.back(), "ended set 2");
}

}  // namespace
