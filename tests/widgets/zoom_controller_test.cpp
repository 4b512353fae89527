/*
 * Checks a controller that drags, flings, pinches and double-tap zooms a container node inside a
 * window. Each build sets the node's scale and position, attaches a controller and gives it
 * window, bounds and zoom-out limit; the tests then send touches and read the node back. Dragging
 * closes 40 % of the gap to the finger per move event, so the node lags and catches up while moves
 * keep coming. Vertical position is held within the bounds, and x is expected to stay where it was
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/touch/touch.h"
#include "widget_fixture.h"
#include "widgets/EXZoomController1.h"

using engine::Rect;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// A container layer (1024 x 768, anchor in the middle) driven by a controller, as the start
// screen sets them up: window (0, 0, 1024, 768), a bounding rectangle, zoom-out limit = optimal.
class ZoomTest : public widgettest::WidgetTest {
 protected:
  // The node scales about the middle of its 768 high layer, which shifts the vertical range. At
  // scale 0.75 the bottom edge rises by 0.25 * 384 = 96, and the 1536 high content becomes 1152,
  // so y may run from 768 - 1152 - 96 = -480 to -96.
  void build(Rect bounds, float scale, Vec2 position) {
    restart();
    auto container = engine::Layer::create();
    node_ = scene_->addChild(container);
    node_->setScale(scale);
    node_->setPosition(position);
    auto controller = EXZoomController1::controllerWithNode(node_);
    ASSERT_TRUE(controller);
    zoom_ = scene_->addChild(controller);
    zoom_->setWindowRect(Rect(0, 0, 1024, 768));
    zoom_->setBoundingRect(bounds);
    // Comes last because the optimal limit depends on both the window and the bounding rectangle
    // set just above.
    zoom_->zoomOutLimit = zoom_->getOptimalZoomOutLimit();
  }
  // The tall start-screen picture: at scale 1 the container's y lies in [-680, 0].
  void buildTall(Vec2 position = {37, -300}) { build(Rect(0, 0, 1024, 1448), 1.0f, position); }
  // Twice the window each way: zoom-out limit 0.5; at scale 0.75, y lies in [-480, -96].
  void buildLarge(float scale = 0.75f) { build(Rect(0, 0, 2048, 1536), scale, {-300, -300}); }

  // A flick: down, eight moves of `perFrame` each, up at the last point.
  float flick(Vec2 from, Vec2 perFrame, int moves = 8) {
    down(from);
    Vec2 p = from;
    // The finger is still moving when it lifts, which is what starts a glide. The returned y is
    // the release position, from which callers measure that glide.
    for (int i = 0; i < moves; ++i) move(p += perFrame);
    up(p);
    return node_->getPositionY();
  }

  engine::Layer* node_ = nullptr;
  EXZoomController1* zoom_ = nullptr;
};

TEST_F(ZoomTest, CreationTakesTheNodeAndRegistersForTouchSets) {
  buildTall();
  EXPECT_EQ(zoom_->getNode(), node_);
  EXPECT_TRUE(engine::Director::instance().getTouchDispatcher().hasDelegate(zoom_));
  EXPECT_EQ(zoom_->getWindowRect(), Rect(0, 0, 1024, 768));
  EXPECT_EQ(zoom_->getBoundingRect(), Rect(0, 0, 1024, 1448));
  zoom_->disable();
  EXPECT_FALSE(engine::Director::instance().getTouchDispatcher().hasDelegate(zoom_));
  zoom_->enableWithTouchPriority(-5, true);
  EXPECT_TRUE(engine::Director::instance().getTouchDispatcher().hasDelegate(zoom_));

  // Without the set-up calls, a controller takes its bounds from the node and starts with a
  // zoom-out limit of 0.5. A null node yields an empty pointer and no controller.
  auto fresh = EXZoomController1::controllerWithNode(node_);
  EXPECT_EQ(fresh->getBoundingRect(), Rect(0, 0, 1024, 768));  // the node's content rectangle
  EXPECT_FLOAT_EQ(fresh->zoomOutLimit, 0.5f);
  EXPECT_FALSE(EXZoomController1::controllerWithNode(nullptr));
}

TEST_F(ZoomTest, OptimalZoomOutLimitIsTheLargerWindowToContentRatio) {
  // The limit is the larger of 1024 / w and 768 / h, so the content still fills the window both
  // ways: 1024 x 1448 gives the larger of 1.0 and 0.53. A width of zero gives 1.0, not infinity.
  struct Case {
    float w, h, expect;
  } cases[] = {{1024, 768, 1.0f}, {2048, 1536, 0.5f}, {1024, 1448, 1.0f},
               {512, 384, 2.0f},  {2048, 768, 1.0f},  {0, 1536, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    build(Rect(0, 0, c.w, c.h), 1.0f, {0, 0});
    EXPECT_FLOAT_EQ(zoom_->getOptimalZoomOutLimit(), c.expect);
  }
}

TEST_F(ZoomTest, DragPullsFortyPercentTowardsTheFingerAndNeverMovesX) {
  buildTall();
  down({500, 400});
  EXPECT_EQ(logs_->count("zoomcontroler tuch began"), 1u);
  EXPECT_EQ(logs_->count("touc id 1,"), 1u);
  move({500, 300});
  // -300 - 0.4 * 100 = -340. Each further move at the same point leaves 60 % of the remaining gap,
  // so the loop below brings y to -400 within the tolerance.
  EXPECT_FLOAT_EQ(node_->getPositionY(), -340);  // 40 % of the 100 points
  EXPECT_EQ(logs_->count("zoomcontroler tuch move"), 1u);
  for (int i = 0; i < 40; ++i) move({500, 300});
  EXPECT_NEAR(node_->getPositionY(), -400, 0.01);  // the first point is back under the finger
  EXPECT_FLOAT_EQ(node_->getPositionX(), 37);
  up({500, 300});
  EXPECT_EQ(logs_->count("zoomcontroler tuch end"), 1u);
  wait(1.0f);
  EXPECT_NEAR(node_->getPositionY(), -400, 0.01);  // a finger at rest does not fling
}

TEST_F(ZoomTest, DragStopsAtTheBoundsOfTheContent) {
  // The lower bound is 768 - 1448 = -680, where the top of the picture meets the top of the
  // window; the upper bound 0 is the same for the bottom edges.
  struct Case {
    const char* name;
    float startY, fingerDy, bound;
  } cases[] = {
      {"finger down past the top of the picture", -600, -400, -680},
      {"finger up past the bottom of the picture", -100, 400, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildTall({37, c.startY});
    down({500, 384});
    for (int i = 0; i < 40; ++i) {
      move({500, 384 + c.fingerDy});
      // Checked after each move and not just at the end, so a drag that overshoots and then
      // springs back would fail.
      ASSERT_GE(node_->getPositionY(), -680);
      ASSERT_LE(node_->getPositionY(), 0);
    }
    EXPECT_FLOAT_EQ(node_->getPositionY(), c.bound);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 37);
    // The finger rests before it lifts, so no fling can hide where the drag itself ended.
    wait(0.5f);
    up({500, 384 + c.fingerDy});
    wait(1.0f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), c.bound);
  }
}

TEST_F(ZoomTest, PinchChangesTheScaleByTheFingerDistanceWithinTheLimits) {
  // The fingers start 200 points apart. A change of 2 points is ignored, 10 points change the
  // scale by 0.018 either way, and the two large changes stop at the limits 1.0 and 0.5.
  struct Case {
    float dx, scale;
  } cases[] = {{2, 0.75f}, {-2, 0.75f}, {10, 0.768f}, {-10, 0.732f}, {400, 1.0f}, {-190, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    buildLarge();
    send(TouchPhase::Began, {{1, {412, 384}}, {2, {612, 384}}});
    EXPECT_TRUE(zoom_->isPinching());
    send(TouchPhase::Moved, {{1, {412, 384}}, {2, {612 + c.dx, 384}}});
    EXPECT_NEAR(node_->getScale(), c.scale, 1e-5);
    EXPECT_FLOAT_EQ(node_->getPositionX(), -300);
    // The y position is compared only where the scale stayed the same, since a new scale also
    // changes the allowed range of y.
    if (c.scale == 0.75f) {
      EXPECT_FLOAT_EQ(node_->getPositionY(), -300);
    }
  }
  // These counts cover the last case alone, because each build starts a new log.
  EXPECT_EQ(logs_->count("touc id 2,"), 1u);
  EXPECT_EQ(logs_->count("_winTr 1024.000000,768.000000"), 1u);
  EXPECT_EQ(logs_->count("_winBl 0.000000,0.000000"), 1u);
  EXPECT_EQ(logs_->count("_node->getPosition() -300.000000,"), 1u);
}

TEST_F(ZoomTest, PictureOfWindowSizeCannotBePinched) {
  build(Rect(0, 0, 1024, 768), 1.0f, {0, 0});
  EXPECT_FLOAT_EQ(zoom_->zoomOutLimit, 1.0f);
  for (float dx : {200.f, -150.f}) {
    send(TouchPhase::Began, {{1, {412, 384}}, {2, {612, 384}}});
    send(TouchPhase::Moved, {{1, {412, 384}}, {2, {612 + dx, 384}}});
    EXPECT_FLOAT_EQ(node_->getScale(), 1.0f);
    // Lifts both fingers, because the loop does not rebuild and the next pass has to begin a new
    // pinch.
    send(TouchPhase::Ended, {{1, {412, 384}}, {2, {612 + dx, 384}}});
  }
}

TEST_F(ZoomTest, LiftingOneFingerOfAPinchCarriesOnAsADragWithTheOther) {
  for (int lifted : {1, 2}) {
    SCOPED_TRACE(lifted);
    buildLarge();
    // Indexed by touch id, so slot 0 is unused; with ids 1 and 2, the finger that stays is 3 -
    // lifted.
    const Vec2 at[3] = {{}, {412, 384}, {612, 384}};
    const int stays = 3 - lifted;
    send(TouchPhase::Began, {{1, at[1]}, {2, at[2]}});
    up(at[lifted], lifted);
    EXPECT_EQ(zoom_->getTouchCount(), 1u);
    move(at[stays], stays);
    EXPECT_FLOAT_EQ(node_->getPositionY(), -300);  // from where the finger now is: no jump
    move(at[stays] + Vec2(0, -50), stays);
    // The drag starts afresh from the remaining finger: 40 % of 50 points is 20, so y goes from
    // -300 to -320.
    EXPECT_NEAR(node_->getPositionY(), -320, 1e-3);
    EXPECT_FLOAT_EQ(node_->getScale(), 0.75f);
  }
}

TEST_F(ZoomTest, DoubleTapZoomsInOrOutAndKeepsThePointCentred) {
  buildLarge(0.5f);
  // The same call zooms in from 0.5 to 1.0 and, made again at 1.0, zooms back out. The change is
  // animated, so frames must run before the scale is read.
  zoom_->handleDoubleTapAt({512, 700});
  wait(0.3f);
  EXPECT_FLOAT_EQ(node_->getScale(), 1.0f);
  // At scale 1 the window centre (y 384) lies over the point: y = 384 - 700.
  EXPECT_NEAR(node_->getPositionY(), -316, 1e-3);
  zoom_->handleDoubleTapAt({512, 700});
  wait(0.3f);
  EXPECT_FLOAT_EQ(node_->getScale(), 0.5f);
  EXPECT_FLOAT_EQ(node_->getPositionX(), -300);
}

TEST_F(ZoomTest, FlickGlidesOnInItsDirectionAndStopsAtTheEdge) {
  struct Case {
    const char* name;
    float startY;
    bool reachesEdge;
  } cases[] = {{"glide within the picture", -300, false}, {"glide into the edge", -550, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildTall({37, c.startY});
    // 10 points a frame = 0.6 points per ms; times the fling rate 400: a glide of 240 points.
    const float released = flick({500, 600}, {0, -10});
    wait(1.0f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // The drag moves the node by at most 80 points. From -300 the glide therefore ends no lower
    // than -620, inside the picture; from -550 the 240 points would pass -680, so the edge cuts it
    // short.
    EXPECT_NEAR(node_->getPositionY(), c.reachesEdge ? -680.f : released - 240, 0.5);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 37);
  }
}

TEST_F(ZoomTest, SlowOrRestingReleaseDoesNotGlide) {
  // The slow drag moves 0.2 points a frame, or 0.012 per millisecond, too slow to fling. The other
  // case moves fast but then rests for 30 frames, half a second, so its earlier speed must no
  // longer count.
  struct Case {
    const char* name;
    float perFrame;
    int restFrames;
  } cases[] = {{"slow drag", -0.2f, 0}, {"finger rests before lifting", -10, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildTall();
    down({500, 600});
    Vec2 p(500, 600);
    for (int i = 0; i < 20; ++i) move(p += Vec2(0, c.perFrame));
    step(c.restFrames);
    up(p);
    const float released = node_->getPositionY();
    wait(1.0f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), released);
  }
}

TEST_F(ZoomTest, FingerDownStopsAGlide) {
  buildTall();
  const float released = flick({500, 600}, {0, -10});
  wait(0.2f);
  const float gliding = node_->getPositionY();
  EXPECT_LT(gliding, released);
  // A new finger id at a different place: touching down stops the glide without pulling the node
  // towards the finger.
  down({300, 300}, 7);
  wait(1.0f);
  EXPECT_FLOAT_EQ(node_->getPositionY(), gliding);  // caught where it was
  // The full glide is 240 points, so this shows that the node was caught before the glide had run
  // out.
  EXPECT_GT(gliding, released - 239);
}

}  // namespace
