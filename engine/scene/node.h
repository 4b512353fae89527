// The scene graph node: geometry, children, actions and scheduled callbacks.
//
// Position is where the anchor point sits in the parent's space, except for nodes that ignore the
// anchor for positioning (layers, scenes, menus), whose position is their bottom-left corner and
// whose anchor is only the pivot of scale and rotation. Rotation is in degrees, clockwise.
// Opacity and colour apply to the node itself; visibility hides the whole subtree.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/core/timer_key.h"
#include "engine/scene/field_sink.h"

namespace engine {

class Action;
class QuadSink;
class Scene;

constexpr int kInvalidTag = -1;
constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

class Node : public Ref {
 public:
  static Ptr<Node> create();
  virtual bool init() { return true; }
  ~Node() override;

  // --- geometry ---
  void setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  void setAnchorPoint(Vec2 a);
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  }
  virtual void setContentSize(Size s);
  Size getContentSize() const { return contentSize_; }

  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
  }
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  void setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
  }
  float getRotation() const { return rotation_; }

  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }

  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }

  int getZOrder() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

  // Layers, scenes and menus place their bottom-left corner at the position.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  // --- transforms and conversions ---
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // View (surface pixels, y down) to this node's space.
  Vec2 convertViewToNodeSpace(Vec2 view) const;
  // The content rectangle transformed into the parent's space (axis-aligned).
  Rect boundingBox() const;
  // The same in world (design) space.
  Rect worldBoundingBox() const;

  // --- children ---
  // Adds a child (retained by this node) and returns it as a plain pointer.
  template <class T>
  T* addChild(const Ptr<T>& child, int z, int tag) {
    addChildNode(child.get(), z, tag);
    return child.get();
  }
  template <class T>
  T* addChild(const Ptr<T>& child, int z) {
    addChildNode(child.get(), z, child ? child->getTag() : kInvalidTag);
    return child.get();
  }
  template <class T>
  T* addChild(const Ptr<T>& child) {
    addChildNode(child.get(), child ? child->getZOrder() : 0,
                 child ? child->getTag() : kInvalidTag);
    return child.get();
  }
  void addChild(Node* child, int z, int tag) { addChildNode(child, z, tag); }
  void addChild(Node* child, int z) {
    addChildNode(child, z, child ? child->getTag() : kInvalidTag);
  }
  void addChild(Node* child) {
    addChildNode(child, child ? child->getZOrder() : 0, child ? child->getTag() : kInvalidTag);
  }

  // With cleanup, the child's actions and scheduled callbacks are removed for good.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
  void removeAllChildren(bool cleanup = true);
  void reorderChild(Node* child, int z);

  Node* getChildByTag(int tag) const;
  const std::vector<Ptr<Node>>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is in, or null.
  Scene* getScene() const;

  // --- lifecycle ---
  // Enter: the node joins the running scene (its callbacks and actions start, layers register
  // their touch receivers). Exit: it leaves (paused, unregistered). Cleanup: its actions and
  // callbacks are removed, recursively.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- actions ---
  Action* runAction(const Ptr<Action>& action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  // Actions that have not finished.
  unsigned getNumberOfRunningActions() const;

  // --- scheduler ---
  // Member callbacks of the node's own class. `repeat` extra calls after the first
  // (kRepeatForever for no end); `delay` before the first call (otherwise the first call is one
  // interval after scheduling). Scheduling a member that is already scheduled only updates its
  // interval.
  template <class T>
  void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                float delay = 0) {
    T* self = static_cast<T*>(this);
    scheduleKeyed(
        TimerKey::of(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
  }
  template <class T>
  void schedule(void (T::*fn)(), float interval = 0, unsigned repeat = kRepeatForever,
                float delay = 0) {
    T* self = static_cast<T*>(this);
    scheduleKeyed(
        TimerKey::of(fn), [self, fn](float) { (self->*fn)(); }, interval, repeat, delay);
  }
  template <class F>
  requires std::is_member_function_pointer_v<F>
  void scheduleOnce(F fn, float delay) { schedule(fn, 0.0f, 0u, delay); }
  template <class F>
  requires std::is_member_function_pointer_v<F>
  void unschedule(F fn) { unscheduleKeyed(TimerKey::of(fn)); }
  template <class F>
  requires std::is_member_function_pointer_v<F>
  bool isScheduled(F fn) const { return isScheduledKeyed(TimerKey::of(fn)); }
  // A callback under a name of the caller's choosing.
  void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0) {
    scheduleKeyed(TimerKey::named(key), std::move(fn), interval, repeat, delay);
  }
  void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay) {
    scheduleKeyed(TimerKey::named(key), std::move(fn), 0.0f, 0u, delay);
  }
  void unschedule(const std::string& key) { unscheduleKeyed(TimerKey::named(key)); }

  void scheduleKeyed(TimerKey key, std::function<void(float)> fn, float interval, unsigned repeat,
                     float delay);
  void unscheduleKeyed(TimerKey key);
  bool isScheduledKeyed(TimerKey key) const;
  void unscheduleAllSelectors();
  void unscheduleAllCallbacks() { unscheduleAllSelectors(); }

  // Per-frame update(dt), after the actions of the frame.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt) {}

  // Stops the node's callbacks and actions from running until resumed (they keep their state).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();
  bool isPaused() const { return paused_; }

  // --- drawing and inspection ---
  // Visits the subtree in z-order (negative z before the node, the rest after) and lets each
  // visible node emit its quads.
  void visit(QuadSink& sink, const AffineTransform& parentToWorld);
  virtual void draw(QuadSink& sink, const AffineTransform& nodeToWorld) {}

  // The engine type name shown in scene dumps ("Node", "Sprite", "Layer", ...).
  virtual const char* typeName() const { return "Node"; }
  // Type-specific fields for scene dumps and inspection (image, text, ...).
  virtual void describeFields(FieldSink& out) const {}

  // Children sorted by (z, order of arrival). Kept sorted at all times.
  unsigned orderOfArrival() const { return arrival_; }

 protected:
  Node();

 private:
  friend class ActionManager;
  friend class Scheduler;

  void addChildNode(Node* child, int z, int tag);
  void insertSorted(Ptr<Node> child);
  void detachChild(size_t index, bool cleanup);

  // What running actions read and write every frame comes first, so that stepping a node's
  // actions touches as few of its cache lines as possible.
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  uint8_t opacity_ = 255;
  Color3B color_;
  mutable bool transformDirty_ = true;
  bool paused_ = true;  // a node that is not in the running scene does not run callbacks/actions
  bool actionsNulled_ = false;  // some entries of actions_ were nulled and await the sweep
  int actionSlot_ = -1;         // index in the ActionManager's target list, or -1
  int actionsBusy_ = 0;         // > 0 while the ActionManager steps this node's actions
  // Actions of this node, run by the ActionManager. Entries stopped during a step are nulled and
  // swept afterwards.
  std::vector<Ptr<Action>> actions_;

  Vec2 anchor_;
  Size contentSize_;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  int z_ = 0;
  int tag_ = kInvalidTag;
  unsigned arrival_ = 0;

  mutable AffineTransform transform_;

  Node* parent_ = nullptr;
  std::vector<Ptr<Node>> children_;
  bool running_ = false;
  bool updateScheduled_ = false;
};

}  // namespace engine
