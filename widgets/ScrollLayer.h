// ScrollLayer: a row of full pages side by side, one shown at a time.
//
// Page i (from 0, in the order given) sits at x = i × page width with anchor (0, 0); page n
// (from 1) is shown when the layer stands at x = (1 − n) × page width, y = 0, the product taken in
// integers. The page moves are plain linear moves of the layer (no easing): each sets the current
// page when it is issued, checks no bound and stops no move that is still running. A move is
// absolute: it goes from where the layer stands when it starts to its page, and of two moves that
// run at once the one issued later sets the position while both run.
//
// Drag mode (the process-wide TouchOffCheck, shared by every ScrollLayer) turns a horizontal
// drag into paging: the row follows the finger inside the touch area, and a release more than
// page width / 7 (integer division; 146 for 1024) left of the drag start moves to the next page,
// as far right to the previous one, otherwise (also on the first or last page, outside the touch
// area, or when the touch is cancelled) the row snaps back to the current page. Touch points are
// taken in the coordinates of the layer's parent.
//
// The layer registers itself as a targeted, non-swallowing touch receiver at priority 0 when it
// enters the running scene and unregisters when it leaves; switching its own touch enabling
// (SetTouchOff, Set_Scroll_On) does not change that registration.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/touch/touch.h"

class ScrollLayer : public engine::Layer {
 public:
  static constexpr float kPageMoveDuration = 0.3f;  // moveToPage, next, previous
  static constexpr float kGoToPageDuration = 1.0f;
  static constexpr float kFirstScrollDuration = 5.0f;

  // Null when the build step fails. The pages become children of the layer.
  static engine::Ptr<ScrollLayer> create(const std::vector<engine::Ptr<engine::Node>>& pages,
                                         int widthOffset, engine::Rect touchArea);
  template <class T>
  requires(std::is_base_of_v<engine::Node, T> && !std::is_same_v<T, engine::Node>) static engine::
      Ptr<ScrollLayer> create(const std::vector<engine::Ptr<T>>& pages, int widthOffset,
                              engine::Rect touchArea) {
    return create(std::vector<engine::Ptr<engine::Node>>(pages.begin(), pages.end()), widthOffset,
                  touchArea);
  }
  bool initWithLayers(const std::vector<engine::Ptr<engine::Node>>& pages, int widthOffset,
                      engine::Rect touchArea);

  void moveToPage(int page);     // over 0.3 s
  void moveToNextPage();         // current + 1, over 0.3 s
  void moveToPreviousPage();     // current − 1, over 0.3 s
  void GoToPage(int page);       // over 1.0 s
  void First_Scroll(int page);   // over 5.0 s
  void JumpToPage(int page);     // at once
  void SetTouchOff();            // own touch enabling off, drag mode off
  void Set_Scroll_On();          // own touch enabling on, drag mode on
  void GoToPage_heer(int page);  // current page = page without moving, then Set_Scroll_On()

  int getCurrentPage() const { return currentPage_; }
  int getPageCount() const { return pageCount_; }
  int getPageWidth() const { return pageWidth_; }
  engine::Rect getTouchArea() const { return touchArea_; }
  // x of the layer when page n is shown.
  float pageX(int page) const;

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;

 protected:
  ScrollLayer();

 private:
  engine::Vec2 parentPointOf(engine::Touch* touch) const;
  void slideToPage(int page, float duration);
  void registerTargeted();

  int dragStartX_ = 0;
  int pageWidth_ = 0;
  engine::Rect touchArea_;
  int currentPage_ = 1;
  int pageCount_ = 0;
};
