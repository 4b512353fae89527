// EXZoomController1: pans and pinch-zooms one node of a scene inside limits.
//
// The controller is an invisible layer added to the scene by its owner; it receives every touch
// set (a standard multi-touch receiver at priority 0) and changes only the controlled node's scale
// and vertical position. One finger drags: each move pulls the node 40 % (the drag factor) of the
// way towards putting the point first touched back under the finger. Two fingers pinch: the scale
// follows the change of finger distance (0.002 × 0.9 per point, changes under 3 points ignored),
// held between the zoom-out and the zoom-in limit, and the pinch centre is pulled towards the
// window centre. Lifting one finger of a pinch carries on as a drag with the finger that stays.
// Every position goes through boundPos(), which keeps the bounding rectangle covering the window
// rectangle at the current scale. A cancelled touch set is handled as a release.
//
// Fling. While a drag lasts the controller keeps a ring of the last 12 finger positions (design
// coordinates, y up) stamped by a per-frame clock. On release, with at least 4 records, it walks
// back from the newest record over consecutive pairs, stopping at a gap of more than 0.25 s and,
// from the fifth-newest record on, at a pair whose direction (as a unit vector) differs by more
// than 0.2 from that of the newest pair; the distance and time of the pairs walked give the finger
// speed in points per millisecond. Speed × fling rate (400) × scale is the glide; when its squared
// length exceeds 25 the node glides there: a move of its y only, bounded like every other move,
// over kFlingDuration with an ease-out, so a flicked picture slides on, slows down and stops at the
// edge of the content, as a child expects from a tablet. A slow release (glide of 5 points or less)
// and a release after the finger rested for more than 0.25 s do not glide. Putting a finger down
// again stops the glide where it is.
//
// EXZoomControllerScale1 is the companion timed action: a scale-to that keeps a point of the node
// centred while it runs (the double-tap zoom).
#pragma once

#include <map>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/touch/touch.h"

class EXZoomController1 : public engine::Layer {
 public:
  // Seconds of a fling glide, and the tag of its action on the node.
  static constexpr float kFlingDuration = 0.8f;
  static constexpr float kFlingEaseRate = 3.0f;
  static constexpr int kFlingActionTag = 0x7A00F1;
  static constexpr int kFlingRecordCount = 12;

  static engine::Ptr<EXZoomController1> controllerWithNode(engine::Node* node);
  bool initWithNode(engine::Node* node);

  // Corners of the content rectangle, in the node's parent coordinates at scale 1. Default: the
  // node's content rectangle.
  void setBoundingRect(engine::Rect rect);
  engine::Rect getBoundingRect() const;
  // Corners of the visible window. Default: (0, 0, window width, window height).
  void setWindowRect(engine::Rect rect);
  engine::Rect getWindowRect() const;
  // The smallest scale at which the content still covers the window.
  float getOptimalZoomOutLimit() const;

  // Switches touch handling on (the arguments are not used); disable() switches it off.
  void enableWithTouchPriority(int priority, bool swallowsTouches);
  void disable();

  // p bounded so that the content covers the window at the node's scale.
  engine::Vec2 boundPos(engine::Vec2 p) const;
  // Bounds p and sets only the node's y to it.
  void updatePosition(engine::Vec2 p);

  // Points are in the node's own coordinates.
  void centerOnPoint(engine::Vec2 point);
  void centerOnPoint(engine::Vec2 point, float factor);
  // Moves the node (x too) so that the point comes to the window centre, as an eased move.
  void centerOnPoint(engine::Vec2 point, float duration, float rate);
  void zoomOnPoint(engine::Vec2 point, float duration, float scale);
  void zoomInOnPoint(engine::Vec2 point, float duration);
  void zoomOutOnPoint(engine::Vec2 point, float duration);
  void handleDoubleTapAt(engine::Vec2 point);

  engine::Node* getNode() const { return node_.get(); }
  // Touches now down, by id.
  size_t getTouchCount() const { return touches_.size(); }
  bool isPinching() const { return touches_.size() >= 2; }

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;
  // The fling clock; scheduled only while a drag lasts.
  void update(float dt) override;
  void onExit() override;

  // Settings: plain members the owner may change (the start screen sets zoomOutLimit).
  bool centerOnPinch = true;  // while pinching, pull the pinch centre to the window centre
  float zoomRate = 0.002f;    // scale change per point of finger-distance change
  float zoomInLimit = 1.0f;   // largest scale
  float zoomOutLimit = 0.5f;  // smallest scale
  float swipeVelocityMultiplier = 400;  // fling rate
  float scrollDamping = 0.4f;           // drag factor; also the pull factor while pinching
  float pinchDamping = 0.9f;            // second factor on the pinch rate
  float pinchDistanceThreshold = 3;     // finger-distance changes under this are ignored (points)
  float doubleTapZoomDuration = 0.2f;   // seconds of a double-tap zoom

 protected:
  EXZoomController1() = default;

 private:
  struct FlingRecord {
    engine::Vec2 position;  // design coordinates
    float time;             // seconds of the fling clock
  };

  engine::Vec2 nodeSpaceOf(engine::Touch* touch) const;
  static engine::Vec2 uiPointOf(engine::Touch* touch);
  void beginDrag(engine::Touch* touch);
  void endDrag(bool fling);
  void beginPinch();
  void recordFling(engine::Touch* touch);
  void fling();
  void releaseTouches(const engine::TouchSet& touches);

  engine::WeakPtr<engine::Node> node_;
  engine::Vec2 tr_, bl_;        // bounding rectangle corners
  engine::Vec2 winTr_, winBl_;  // window rectangle corners
  engine::Vec2 firstTouch_;     // scroll start (drag) or pinch centre in node space
  float pinchStartDistance_ = 0;
  float pinchStartScale_ = 0;
  std::map<std::string, engine::Ptr<engine::Touch>> touches_;  // keyed by the id as "%d"

  bool dragging_ = false;
  float flingClock_ = 0;
  FlingRecord flingRing_[kFlingRecordCount] = {};
  int flingCount_ = 0;  // records kept, up to kFlingRecordCount
  int flingNext_ = 0;   // slot of the next record
};

class EXZoomControllerScale1 : public engine::ScaleTo {
 public:
  static engine::Ptr<EXZoomControllerScale1> actionWithDuration(float duration, float scale,
                                                                EXZoomController1* controller,
                                                                engine::Vec2 point);
  bool initWithDuration(float duration, float scale, EXZoomController1* controller,
                        engine::Vec2 point);
  void update(double t) override;

 private:
  EXZoomControllerScale1() : engine::ScaleTo(0, 1, 1) {}
  engine::Ptr<EXZoomController1> controller_;
  engine::Vec2 point_;
};
