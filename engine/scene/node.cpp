/*
 * Implements a tree of nodes: each holds its children by counted pointers and its parent by a
 * plain one. Child lists stay sorted by z, so drawing walks them in one pass, composing each
 * node's cached transform with its parent's. Entering and leaving the running scene spread from
 * parent to children, and a child added to a running node enters at once. Timers and actions are
 * handed to the Director's scheduler and action manager, while the paused flag is kept here.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/render/quad_sink.h"

namespace engine {
namespace {
unsigned nextArrival = 0;
}

Ptr<Node> Node::create() {
  Ptr<Node> n(new Node);
  return n->init() ? n : nullptr;
}

Node::Node() {}

Node::~Node() {
  // Timers and actions never outlive their target, whether it was cleaned up or not.
  Director& d = Director::instance();
  d.getScheduler().unscheduleAll(this);
  d.getActionManager().forgetTarget(this);
  // Children held elsewhere can outlive this node and would otherwise keep a pointer to it.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Node::setAnchorPoint(Vec2 a) {
  anchor_ = a;
  transformDirty_ = true;
}
void Node::setContentSize(Size s) {
  contentSize_ = s;
  transformDirty_ = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  transformDirty_ = true;
}

const AffineTransform& Node::nodeToParentTransform() const {
  if (transformDirty_) {
    // Clockwise rotation in a y-up space.
    float c = 1, s = 0;
    if (rotation_ != 0) {
      float r = degreesToRadians(rotation_);
      c = std::cos(r);
      s = std::sin(r);
    }
    Vec2 ap = getAnchorPointInPoints();
    AffineTransform t;
    // At 90 degrees and scale 1 this gives a 0, b -1, c 1, d 0: the point (1, 0) goes to (0, -1),
    // a clockwise turn.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // The translation makes the anchor point land on origin. For an unrotated, unscaled 100 x 50
    // node at (200, 100) with anchor (0.5, 0.5), tx and ty are 150 and 75; with the anchor
    // ignored, origin becomes (250, 125) and the corner sits at (200, 100).
    Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
  }
  return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so the node's own transform is applied first and the
  // root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertViewToNodeSpace(Vec2 view) const {
  return convertToNodeSpace(Director::instance().convertToGL(view));
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
  return nodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- children ---

void Node::insertSorted(Ptr<Node> child) {
  // upper_bound goes past equal z values, so a newcomer is drawn after its equals: 0 inserted into
  // -1, 0, 0, 2 lands at index 3.
  auto pos = std::upper_bound(children_.begin(), children_.end(), child->z_,
                              [](int z, const Ptr<Node>& n) { return z < n->z_; });
  children_.insert(pos, std::move(child));
}

void Node::addChildNode(Node* child, int z, int tag) {
  if (!child || child->parent_ || child == this) return;
  // Held because onEnter may remove the child again before the second call below.
  Ptr<Node> keep(child);
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival++;
  child->parent_ = this;
  insertSorted(keep);
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::detachChild(size_t index, bool cleanup) {
  Ptr<Node> child = children_[index];  // held while it leaves
  // onExit and cleanup run while the child still has its parent and its place in the list, so
  // overrides can reach both.
  if (running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have changed the list; find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Ptr<Node>> old;
  // The list is emptied before any callback runs, so a child's exit code cannot disturb this loop,
  // and nodes it adds to this parent stay.
  old.swap(children_);
  for (auto& child : old) {
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
  }
}

// The child goes behind others of equal z even when its own z is unchanged. It neither exits nor
// enters.
void Node::reorderChild(Node* child, int z) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  Ptr<Node> keep = *it;
  children_.erase(it);
  keep->z_ = z;
  keep->arrival_ = nextArrival++;
  insertSorted(std::move(keep));
}

Node* Node::getChildByTag(int tag) const {
  // Untagged children carry kInvalidTag, so a search for it would return whichever came first.
  if (tag == kInvalidTag) return nullptr;
  for (const auto& child : children_)
    if (child->tag_ == tag) return child.get();
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- lifecycle ---

void Node::onEnter() {
  // Set before the children are visited: a child added during the loop is entered by addChildNode
  // and is absent from the copy.
  running_ = true;
  paused_ = false;
  // Iterate over a copy: a child's entry may add or remove siblings.
  std::vector<Ptr<Node>> copy = children_;
  for (auto& child : copy)
    if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Ptr<Node>> copy = children_;
  for (auto& child : copy)
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
  paused_ = true;
  running_ = false;
  std::vector<Ptr<Node>> copy = children_;
  for (auto& child : copy)
    if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  unscheduleUpdate();
  std::vector<Ptr<Node>> copy = children_;
  for (auto& child : copy) child->cleanup();
}

// --- actions ---

Action* Node::runAction(const Ptr<Action>& action) {
  if (!action) return nullptr;
  Director::instance().getActionManager().addAction(this, action);
  return action.get();
}

void Node::stopAllActions() {
  Director::instance().getActionManager().removeAllActions(this);
}
void Node::stopAction(Action* action) {
  Director::instance().getActionManager().removeAction(this, action);
}
void Node::stopActionByTag(int tag) {
  Director::instance().getActionManager().removeActionByTag(this, tag);
}
Action* Node::getActionByTag(int tag) const {
  if (tag == kInvalidTag) return nullptr;
  for (const auto& a : actions_)
    if (a && a->getTag() == tag && !a->isDone()) return a.get();
  return nullptr;
}
unsigned Node::getNumberOfRunningActions() const {
  unsigned n = 0;
  for (const auto& a : actions_)
    if (a && !a->isDone()) ++n;
  return n;
}

// --- scheduler ---

void Node::scheduleKeyed(TimerKey key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay) {
  Director::instance().getScheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
}
void Node::unscheduleKeyed(TimerKey key) {
  Director::instance().getScheduler().unschedule(this, key);
}
bool Node::isScheduledKeyed(TimerKey key) const {
  return Director::instance().getScheduler().isScheduled(this, key);
}
void Node::unscheduleAllSelectors() {
  Director::instance().getScheduler().unscheduleAll(this);
}
void Node::scheduleUpdate(int priority) {
  Director::instance().getScheduler().scheduleUpdate(this, priority);
}
void Node::unscheduleUpdate() {
  Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::pauseSchedulerAndActions() {
  paused_ = true;
}
void Node::resumeSchedulerAndActions() {
  // A node outside the running scene stays paused; onEnter clears the flag later.
  paused_ = !running_;
}

// --- drawing ---

void Node::visit(QuadSink& sink, const AffineTransform& parentToWorld) {
  if (!visible_) return;
  AffineTransform world = parentToWorld * nodeToParentTransform();
  size_t i = 0;
  // Sorting puts negative z first, and i carries on into the second loop: with z -2, -1, 0, 3, two
  // children are visited, then the node draws, then the other two follow.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(sink, world);
  draw(sink, world);
  for (; i < children_.size(); ++i) children_[i]->visit(sink, world);
}

}  // namespace engine
