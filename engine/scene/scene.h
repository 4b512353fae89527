// Scenes and layers.
#pragma once

#include "engine/scene/node.h"
#include "engine/touch/touch.h"

namespace engine {

// The root of what the director shows. Its position is its bottom-left corner; its content size
// is the window size, anchor (0.5, 0.5).
class Scene : public Node {
 public:
  static Ptr<Scene> create();
  bool init() override;
  const char* typeName() const override { return "Scene"; }

 protected:
  Scene();
};

enum class TouchMode { AllAtOnce, OneByOne };

// A full-window node that can receive touches and the back key while it is in the running scene.
class Layer : public Node, public TouchDelegate {
 public:
  static Ptr<Layer> create();
  bool init() override;
  const char* typeName() const override { return "Layer"; }

  // Registration happens when the layer enters the running scene (or is first switched on in it)
  // and ends when it leaves. Switching touch off and on again keeps the layer's place among the
  // receivers of its priority; a new mode, priority or swallowing registers it anew.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // AllAtOnce: a standard receiver of touch sets; OneByOne: a targeted receiver.
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows);

  // The back key (Android) reaches keyBackClicked() of every layer in the running scene that has
  // it enabled, the most recently enabled first.
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }
  virtual void keyBackClicked() {}

  void onEnter() override;
  void onExit() override;
  Ref* touchDelegateOwner() override { return this; }

 protected:
  Layer();
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();
  // Ends a registration and, when touch is on, starts a new one.
  void reregisterWithTouchDispatcher();

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool registered_ = false;
  bool keypadRegistered_ = false;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
  bool swallows_ = true;
};

// A layer filled with one colour; its content size is the given size.
class LayerColor : public Layer {
 public:
  static Ptr<LayerColor> create(Color4B color);
  static Ptr<LayerColor> create(Color4B color, float width, float height);
  const char* typeName() const override { return "LayerColor"; }
  void draw(QuadSink& sink, const AffineTransform& nodeToWorld) override;
  void describeFields(FieldSink& out) const override;

 protected:
  LayerColor() = default;
};

}  // namespace engine
