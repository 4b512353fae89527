/*
 * Lays pages out in a row and shows one by moving the whole layer. Page changes go through
 * pageX(), either as a PageMove action or, in JumpToPage() and during a drag, by setting the
 * position directly. touchBegan() stores the drag start, touchMoved() places the row relative to
 * the current page, and touchEnded() picks the page to slide to. The shared TouchOffCheck decides
 * whether touches do any of this.
 */
#include "widgets/ScrollLayer.h"

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"

using engine::Director;
using engine::Node;
using engine::Ptr;
using engine::Touch;
using engine::Vec2;

namespace {

// A straight, linear move to an absolute position. It does not add up with other moves: each frame
// it sets the position on its line from where the layer stood when it started.
class PageMove : public engine::ActionInterval {
 public:
  static Ptr<PageMove> create(float duration, Vec2 target) {
    return Ptr<PageMove>(new PageMove(duration, target));
  }
  // The start point is read when the action starts, so a row released halfway through a drag
  // slides on from there.
  void startWithTarget(Node* target) override {
    engine::ActionInterval::startWithTarget(target);
    if (target) from_ = target->getPosition();
  }
  void update(double t) override {
    if (!target_) return;
    // Sets the target itself at the end, so no rounding is left over from the interpolation below.
    if (t >= 1.0) {
      target_->setPosition(to_);
      return;
    }
    target_->setPosition(static_cast<float>(from_.x + (double(to_.x) - from_.x) * t),
                         static_cast<float>(from_.y + (double(to_.y) - from_.y) * t));
  }

 private:
  PageMove(float duration, Vec2 target) : engine::ActionInterval(duration), to_(target) {}
  Vec2 from_;
  Vec2 to_;
};

}  // namespace

ScrollLayer::ScrollLayer() {
  setTouchMode(engine::TouchMode::OneByOne);
  setSwallowsTouches(false);
  setTouchPriority(0);
}

Ptr<ScrollLayer> ScrollLayer::create(const std::vector<Ptr<Node>>& pages, int widthOffset,
                                     engine::Rect touchArea) {
  Ptr<ScrollLayer> layer(new ScrollLayer);
  return layer->initWithLayers(pages, widthOffset, touchArea) ? layer : nullptr;
}

bool ScrollLayer::initWithLayers(const std::vector<Ptr<Node>>& pages, int widthOffset,
                                 engine::Rect touchArea) {
  if (!engine::Layer::init()) return false;
  currentPage_ = 1;
  s = Director::instance().getWinSize();
  touchArea_ = touchArea;
  // Cut to a whole number: a window 1024 wide with an offset of 24 gives pages of 1000.
  pageWidth_ = static_cast<int>(s.width - static_cast<float>(widthOffset));
  int i = 0;
  for (const Ptr<Node>& page : pages) {
    // The index grows only for pages kept, so a missing one leaves no gap: of three pages without
    // the second, the third sits at one page width and the count is 2.
    if (!page) {
      engine::log("ScrollLayer: page %d is missing, left out", i + 1);
      continue;
    }
    page->setAnchorPoint({0, 0});
    page->setPosition(static_cast<float>(i * pageWidth_), 0);
    addChild(page.get());
    ++i;
  }
  pageCount_ = i;
  return true;
}

float ScrollLayer::pageX(int page) const {
  return static_cast<float>((1 - page) * pageWidth_);
}

void ScrollLayer::slideToPage(int page, float duration) {
  runAction(PageMove::create(duration, Vec2(pageX(page), 0)));
}

void ScrollLayer::moveToPage(int page) {
  slideToPage(page, kPageMoveDuration);
  currentPage_ = page;
}

// Does not check for the last page; touchEnded() does so before calling, and other callers must do
// it themselves.
void ScrollLayer::moveToNextPage() {
  moveToPage(currentPage_ + 1);
}

void ScrollLayer::moveToPreviousPage() {
  moveToPage(currentPage_ - 1);
}

void ScrollLayer::GoToPage(int page) {
  slideToPage(page, kGoToPageDuration);
  currentPage_ = page;
}

void ScrollLayer::First_Scroll(int page) {
  slideToPage(page, kFirstScrollDuration);
  currentPage_ = page;
}

// A page move still running is not stopped and will set the position again on its next frame.
void ScrollLayer::JumpToPage(int page) {
  setPosition(pageX(page), 0);
  currentPage_ = page;
}

void ScrollLayer::SetTouchOff() {
  setTouchEnabled(false);
  // Switching the layer's own touch off must not end the registration made on entry.
  if (isRunning()) registerTargeted();
  // Despite the name, true means that dragging is on.
  TouchOffCheck = false;
}

void ScrollLayer::Set_Scroll_On() {
  setTouchEnabled(true);
  TouchOffCheck = true;
}

// The row does not move yet; the next drag or page move starts counting from this page.
void ScrollLayer::GoToPage_heer(int page) {
  currentPage_ = page;
  Set_Scroll_On();
}

void ScrollLayer::registerTargeted() {
  Director::instance().getTouchDispatcher().addTargetedDelegate(this, 0, false);
}

void ScrollLayer::onEnter() {
  registerTargeted();
  engine::Layer::onEnter();
}

void ScrollLayer::onExit() {
  Director::instance().getTouchDispatcher().removeDelegate(this);
  engine::Layer::onExit();
}

// Parent coordinates stay fixed while the layer follows the finger; in its own coordinates each
// move would shift the point being measured.
Vec2 ScrollLayer::parentPointOf(Touch* touch) const {
  const Vec2 gl = touch->getLocation();
  Node* parent = getParent();
  return parent ? parent->convertToNodeSpace(gl) : gl;
}

bool ScrollLayer::touchBegan(Touch* touch, engine::Event*) {
  // Returns true even with drag mode off; the other handlers then test TouchOffCheck themselves.
  if (TouchOffCheck) dragStartX_ = static_cast<int>(parentPointOf(touch).x);
  return true;
}

void ScrollLayer::touchMoved(Touch* touch, engine::Event*) {
  if (!TouchOffCheck) return;
  const Vec2 p = parentPointOf(touch);
  if (!touchArea_.containsPoint(p)) return;
  engine::log("dont touch");
  // Computed from the page position, not added to the last one: on page 2 with width 1024, a
  // finger going from 600 to 500 puts the row at -1124. Outside the touch area the row stays where
  // it last was.
  setPosition(pageX(currentPage_) + (p.x - static_cast<float>(dragStartX_)), 0);
}

void ScrollLayer::touchEnded(Touch* touch, engine::Event*) {
  if (!TouchOffCheck) return;
  const Vec2 p = parentPointOf(touch);
  // A release outside the area snaps back however far the row was dragged.
  if (!touchArea_.containsPoint(p)) {
    moveToPage(currentPage_);
    return;
  }
  const int d = static_cast<int>(p.x) - dragStartX_;
  // With width 1024 the threshold is 146: a distance of -146 snaps back, -147 goes to the next
  // page if there is one.
  const int threshold = pageWidth_ / 7;
  if (d < -threshold && currentPage_ < pageCount_)
    moveToNextPage();
  else if (d > threshold && currentPage_ > 1)
    moveToPreviousPage();
  else
    moveToPage(currentPage_);
}

void ScrollLayer::touchCancelled(Touch*, engine::Event*) {
  // An interrupted drag leaves no half-moved row behind.
  if (TouchOffCheck) moveToPage(currentPage_);
}
