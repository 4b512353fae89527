/*
 * Provides the window-sized root node, the layer that can receive touches and the back key, and a
 * layer filled with one colour. A layer's setters store the wanted state and touch the dispatcher
 * or director only while the layer is running; onEnter() applies what was set before, and onExit()
 * undoes it. The flags registered_ and keypadRegistered_ record what is really in place, apart
 * from what is enabled, so that removal matches registration.
 */
#include "engine/scene/scene.h"

#include "engine/core/director.h"
#include "engine/render/quad_sink.h"

namespace engine {

// --- Scene ---

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<Scene> Scene::create() {
  Ptr<Scene> s(new Scene);
  return s->init() ? s : nullptr;
}

bool Scene::init() {
  setContentSize(Director::instance().getWinSize());
  return true;
}

// --- Layer ---

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<Layer> Layer::create() {
  Ptr<Layer> l(new Layer);
  return l->init() ? l : nullptr;
}

bool Layer::init() {
  setContentSize(Director::instance().getWinSize());
  return true;
}

// Only a targeted receiver is given swallows_. An override has to call this version, since
// registered_ is private and onExit() removes the delegate only when it is set.
void Layer::registerWithTouchDispatcher() {
  TouchDispatcher& d = Director::instance().getTouchDispatcher();
  if (touchMode_ == TouchMode::AllAtOnce)
    d.addStandardDelegate(this, touchPriority_);
  else
    d.addTargetedDelegate(this, touchPriority_, swallows_);
  registered_ = true;
}

void Layer::unregisterFromTouchDispatcher() {
  Director::instance().getTouchDispatcher().removeDelegate(this);
  registered_ = false;
}

// While the layer is not running only the flag changes, and onEnter() registers later. Suspending
// leaves registered_ true, so onExit() still removes the entry.
void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  // Switched off, the layer keeps its place among the receivers; switched on again it is served
  // from there, not ahead of what registered in between.
  if (enabled)
    registerWithTouchDispatcher();
  else if (registered_)
    Director::instance().getTouchDispatcher().suspendDelegate(this);
}

// The old entry goes first, so the new one carries the current mode, priority and swallowing. If
// touch is off, a suspended entry is removed and nothing is added; the next switch-on then
// registers with the new settings.
void Layer::reregisterWithTouchDispatcher() {
  if (!isRunning()) return;
  if (registered_) unregisterFromTouchDispatcher();
  if (touchEnabled_) registerWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  touchMode_ = mode;
  reregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  reregisterWithTouchDispatcher();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallows_ == swallows) return;
  swallows_ = swallows;
  // A standard receiver is registered without swallows_, so registering it again would only cost
  // it its place.
  if (touchMode_ == TouchMode::OneByOne) reregisterWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled) {
    Director::instance().addKeypadLayer(this);
    keypadRegistered_ = true;
  } else {
    // Unlike touch, the back key has no suspended state: switching off removes the layer, and
    // switching on adds it anew.
    Director::instance().removeKeypadLayer(this);
    keypadRegistered_ = false;
  }
}

void Layer::onEnter() {
  if (touchEnabled_) registerWithTouchDispatcher();
  if (keypadEnabled_) {
    Director::instance().addKeypadLayer(this);
    keypadRegistered_ = true;
  }
  Node::onEnter();
}

void Layer::onExit() {
  // Tests registered_, not touchEnabled_, so a suspended layer is removed too. The enabled flags
  // stay set, and onEnter() registers again from them.
  if (registered_) unregisterFromTouchDispatcher();
  if (keypadRegistered_) {
    Director::instance().removeKeypadLayer(this);
    keypadRegistered_ = false;
  }
  Node::onExit();
}

// --- LayerColor ---

Ptr<LayerColor> LayerColor::create(Color4B color) {
  Size win = Director::instance().getWinSize();
  return create(color, win.width, win.height);
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  Ptr<LayerColor> l(new LayerColor);
  if (!l->init()) return nullptr;
  // Must follow init(), which sets the window size and would overwrite the given one.
  l->setContentSize({width, height});
  l->setColor({color.r, color.g, color.b});
  l->setOpacity(color.a);
  return l;
}

void LayerColor::draw(QuadSink& sink, const AffineTransform& toWorld) {
  Size s = getContentSize();
  Color3B c = getColor();
  uint8_t a = getOpacity();
  // Premultiplied vertex colour.
  Color4B pc{uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a};
  Quad q;
  const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toWorld.apply(corners[i]);
    q.v[i] = {p.x, p.y, 0, 0, pc};
  }
  // No texture is bound, so the zero texture coordinates carry no meaning and the vertex colour
  // alone fills the quad.
  sink.addQuad(nullptr, BlendFunc::premultiplied(), q);
}

void LayerColor::describeFields(FieldSink& out) const {
  Color3B c = getColor();
  out.integers("color", {c.r, c.g, c.b});
}

}  // namespace engine
