/*
 * Drives a horizontally paged layer with simulated touches and checks where the row of pages
 * stands and which page counts as current. A test calls build() for a fresh scene, places the row,
 * sends touches or starts a move, then runs frames until the motion is over. Pages count from 1
 * and the row shifts left, so without a width offset page 3 rests at x = -(3 - 1) * 1024 = -2048.
 * Drags move the row only once scrolling has been switched on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "widget_fixture.h"
#include "widgets/ScrollLayer.h"

using engine::Ptr;
using engine::Rect;
using engine::Vec2;

namespace {

// Fourteen window-wide pages in a screen layer, as the level map builds them.
class ScrollTest : public widgettest::WidgetTest {
 protected:
  // Restarts the fixture first, because GoogleTest makes one fixture object per test and not per
  // table row: a loop that calls this gets a new scene, reset globals and an empty log each time.
  // The pointers kept from an earlier call are replaced here.
  void build(Rect area = Rect(0, 0, 1024, 768), int widthOffset = 0) {
    restart();
    screen_ = scene_->addChild(engine::Layer::create());
    std::vector<Ptr<engine::Layer>> pages;
    for (int i = 0; i < 14; ++i) pages.push_back(engine::Layer::create());
    auto layer = ScrollLayer::create(pages, widthOffset, area);
    ASSERT_TRUE(layer);
    scroll_ = screen_->addChild(layer, 3);
  }
  // Takes four frames, one per event, and passes through the midpoint so that the layer sees two
  // moves before the release.
  void drag(float fromX, float toX, float y = 384) {
    down({fromX, y});
    move({(fromX + toX) / 2, y});
    move({toX, y});
    up({toX, y});
  }
  float x() const { return scroll_->getPositionX(); }

  engine::Layer* screen_ = nullptr;
  ScrollLayer* scroll_ = nullptr;
};

TEST_F(ScrollTest, PagesStandSideBySideAndTheLayerRegistersOnEntry) {
  build(Rect(0, 0, 1024, 768), 100);
  // The width offset is taken off the page width, 1024 - 100 = 924, and the pages below are spaced
  // by that width.
  EXPECT_EQ(scroll_->getPageWidth(), 924);
  EXPECT_EQ(scroll_->getPageCount(), 14);
  EXPECT_EQ(scroll_->getCurrentPage(), 1);
  EXPECT_EQ(s, engine::Size(1024, 768));
  for (int i = 0; i < 14; ++i) {
    engine::Node* page = scroll_->getChildren()[size_t(i)].get();
    EXPECT_FLOAT_EQ(page->getPositionX(), i * 924.f);
    EXPECT_EQ(page->getAnchorPoint(), Vec2(0, 0));
  }
  auto& dispatcher = engine::Director::instance().getTouchDispatcher();
  EXPECT_TRUE(dispatcher.hasDelegate(scroll_));
  scroll_->Set_Scroll_On();
  scroll_->SetTouchOff();  // the layer's own touch switch leaves the registration in place
  EXPECT_TRUE(dispatcher.hasDelegate(scroll_));
  EXPECT_FALSE(scroll_->isTouchEnabled());
  // Holds a reference across the removal, so the pointer passed to the dispatcher afterwards still
  // names a live object.
  Ptr<ScrollLayer> keep(scroll_);
  scroll_->removeFromParent();
  EXPECT_FALSE(dispatcher.hasDelegate(keep.get()));
}

TEST_F(ScrollTest, WithDragModeOffTouchesDoNothing) {
  build();
  scroll_->JumpToPage(3);
  // 500 points is far past the paging threshold, so an unchanged page shows that the drag was
  // ignored and not merely too short.
  drag(600, 100);
  wait(0.5f);
  EXPECT_FLOAT_EQ(x(), -2048);
  EXPECT_EQ(scroll_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(scroll_->getCurrentPage(), 3);
  EXPECT_EQ(logs_->count("dont touch"), 0u);
}

// A seventh of the 1024 page is 146.3 points, so 147 turns the page and 146 does not. The first
// and last pages stay put however long the outward drag is.
TEST_F(ScrollTest, ReleasePagesOnlyPastASeventhOfThePage) {
  struct Case {
    const char* name;
    int page;
    float dx;
    int expect;
  } cases[] = {
      {"147 left: next page", 1, -147, 2},     {"146 left: snaps back", 1, -146, 1},
      {"147 right: previous", 5, 147, 4},      {"146 right: snaps back", 5, 146, 5},
      {"left on the last page", 14, -400, 14}, {"right on the first page", 1, 400, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    scroll_->Set_Scroll_On();
    EXPECT_TRUE(TouchOffCheck);
    scroll_->JumpToPage(c.page);
    down({500, 384});
    move({500 + c.dx, 384});
    EXPECT_FLOAT_EQ(x(), scroll_->pageX(c.page) + c.dx);  // the row follows the finger
    EXPECT_EQ(logs_->count("dont touch"), 1u);
    up({500 + c.dx, 384});
    EXPECT_EQ(scroll_->getCurrentPage(), c.expect);
    // The snap is animated, and the extra frame after 0.3 s lets it land exactly before the
    // position is compared.
    wait(0.3f);
    step();
    EXPECT_FLOAT_EQ(x(), scroll_->pageX(c.expect));
  }
}

TEST_F(ScrollTest, DragEndingOutsideTheTouchAreaSnapsBack) {
  // The area covers y from 200 to 600, so the touches at 300 are inside it and the one at 700 is
  // outside.
  build(Rect(0, 200, 1024, 400));
  scroll_->Set_Scroll_On();
  scroll_->JumpToPage(2);
  down({900, 300});
  move({100, 300});
  move({100, 700});  // outside: the row stays where the finger left the area
  EXPECT_FLOAT_EQ(x(), -1024 - 800);
  // The row has been pulled 800 points, enough to turn the page, yet a release outside the area
  // returns it to page 2.
  up({100, 700});
  EXPECT_EQ(scroll_->getCurrentPage(), 2);
  wait(0.4f);
  EXPECT_FLOAT_EQ(x(), -1024);
}

TEST_F(ScrollTest, CancelledDragSnapsBack) {
  build();
  scroll_->GoToPage_heer(4);
  EXPECT_TRUE(TouchOffCheck);
  scroll_->JumpToPage(4);
  down({900, 300});
  // 600 points would turn the page on a normal release; the cancel must bring the row back to page
  // 4 at -3 * 1024.
  move({300, 300});
  send(engine::TouchPhase::Cancelled, {{1, {300, 300}}});
  wait(0.4f);
  EXPECT_EQ(scroll_->getCurrentPage(), 4);
  EXPECT_FLOAT_EQ(x(), -3072);
}

TEST_F(ScrollTest, MovesSetTheCurrentPageAtOnceAndTakeTheirTime) {
  // Plain functions rather than member-function pointers: gcc 12 with -fsanitize=vptr builds a
  // call through a member-function pointer that reads the object only on its virtual path, so a
  // non-virtual target is called on garbage.
  struct Case {
    const char* name;
    void (*op)(ScrollLayer&, int);
    int page;
    float seconds;
  } cases[] = {
      {"GoToPage", [](ScrollLayer& l, int page) { l.GoToPage(page); }, 3, 1.0f},
      {"moveToPage", [](ScrollLayer& l, int page) { l.moveToPage(page); }, 3, 0.3f},
      {"First_Scroll", [](ScrollLayer& l, int page) { l.First_Scroll(page); }, 9, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    step();
    c.op(*scroll_, c.page);
    EXPECT_EQ(scroll_->getCurrentPage(), c.page);
    // The current page already names the target while the row has not moved yet, so the page
    // number says nothing about the motion being finished.
    EXPECT_FLOAT_EQ(x(), 0);
    wait(c.seconds / 2);
    // Half way, give or take two frames of motion.
    EXPECT_NEAR(x(), scroll_->pageX(c.page) / 2, -scroll_->pageX(c.page) * (2 / 60.f) / c.seconds);
    wait(c.seconds / 2);
    step();
    EXPECT_FLOAT_EQ(x(), scroll_->pageX(c.page));
    EXPECT_EQ(scroll_->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ScrollTest, JumpToTheLastPageThenPanBackToTheFirst) {
  build();
  scroll_->JumpToPage(14);
  scroll_->First_Scroll(1);
  // The jump took effect without a frame, while the pan back has only been started.
  EXPECT_FLOAT_EQ(x(), -13 * 1024);
  EXPECT_EQ(scroll_->getCurrentPage(), 1);
  wait(2.5f);
  // The pan covers 13312 points in 300 frames, about 44 a frame, so 100 allows for roughly two
  // frames.
  EXPECT_NEAR(x(), -13 * 512, 100);
  wait(2.5f);
  step();
  EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(ScrollTest, NextAndPreviousDoNotCheckTheBounds) {
  build();
  scroll_->moveToPreviousPage();
  // Page 0 is accepted and lies one page width right of page 1, hence x = 1024 below.
  EXPECT_EQ(scroll_->getCurrentPage(), 0);
  wait(0.4f);
  EXPECT_FLOAT_EQ(x(), 1024);
  // Both calls come before the next frame: the page goes from 0 to 1 to 2 at once, and the row
  // ends at page 2.
  scroll_->moveToNextPage();
  scroll_->moveToNextPage();
  EXPECT_EQ(scroll_->getCurrentPage(), 2);
  wait(0.4f);
  EXPECT_FLOAT_EQ(x(), -1024);  // the later move decides where the row ends
}

}  // namespace
