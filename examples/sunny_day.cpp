// sunny_day: the window, the frame loop and the input seen working. One scene with a sky, a
// field, a sun, a drifting cloud and a marker under every finger; two fingers (on the desktop, the
// mouse with Ctrl or Shift held) pinch the sun; the back key makes it jump.

#include <cmath>
#include <map>
#include <memory>

#include "examples/examples.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/services.h"
#include "engine/text/label.h"
#include "engine/texture/texture.h"

namespace examples {
namespace {

using namespace engine;

// A filled disc of `side` pixels with a soft edge, premultiplied.
Ptr<Texture> discTexture(int side, Color3B c) {
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
  float r = side * 0.5f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Measured from the pixel's centre, hence the 0.5.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // Coverage falls from 1 to 0 over the last pixel of the radius. With side 48, r is 24, and
      // the pixel at (0, 24) has d of about 23.5, so its alpha is about 0.49 x 255 = 126.
      float a = std::clamp(r - d, 0.0f, 1.0f);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = static_cast<uint8_t>(c.r * a);
      p[1] = static_cast<uint8_t>(c.g * a);
      p[2] = static_cast<uint8_t>(c.b * a);
      p[3] = static_cast<uint8_t>(255 * a);
    }
  }
  return Texture::fromPixels(side, side, std::move(rgba), "demo-disc");
}

Ptr<Sprite> discSprite(int side, Color3B c, const char* name) {
  ImageFrame frame;
  frame.texture = discTexture(side, c);
  frame.rect = Rect(0, 0, float(side), float(side));
  frame.size = Size(float(side), float(side));
  return Sprite::createWithFrame(std::move(frame), name);
}

// Keeps one marker per finger and a pinch baseline. Each change in the set of fingers goes through
// startPinch, which measures the baseline anew; touchesMoved only compares against it.
class DemoLayer : public Layer {
 public:
  // Null when init fails.
  static Ptr<DemoLayer> create() {
    Ptr<DemoLayer> layer(new DemoLayer);
    return layer->init() ? layer : nullptr;
  }

  bool init() override {
    if (!Layer::init()) return false;
    Size win = Director::instance().getWinSize();
    addChild(LayerColor::create({135, 206, 235, 255}));
    addChild(LayerColor::create({96, 170, 72, 255}, win.width, 250));

    sun_ = addChild(discSprite(160, {255, 214, 64}, "demo-sun"));
    sun_->setPosition(820, 610);

    Sprite* cloud = addChild(discSprite(120, {250, 250, 255}, "demo-cloud"));
    cloud->setPosition(160, 560);
    cloud->setScale(1.6f, 0.7f);
    // The cloud goes from x = 160 to 720 and back in 12 seconds; the moves cancel out, so the loop
    // can repeat without drift.
    cloud->runAction(forever(seq(moveBy(6.0f, {560, 0}), moveBy(6.0f, {-560, 0}))));

    if (Ptr<Label> title = Label::create("Pellow Marn", "Zeve", 72)) {
      title->setPosition(win.width / 2, 130);
      addChild(title);
    }
    if (Ptr<Label> hint =
            Label::create("drag: one finger   Ctrl/Shift + drag: pinch   Esc: back", "Zeve", 22)) {
      hint->setPosition(win.width / 2, 50);
      addChild(hint);
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }

  void touchesBegan(const TouchSet& touches, Event*) override {
    for (Touch* t : touches) {
      Ptr<Sprite> marker = discSprite(48, {255, 255, 255}, "demo-finger");
      marker->setOpacity(200);
      marker->setPosition(t->getLocation());
      markers_[t->getID()] = addChild(marker);
      log("POSX*%0.0f,POSY*%0.0f", t->getLocation().x, t->getLocation().y);
    }
    // Runs after the loop, so that fingers landing together are all in markers_ when the baseline
    // is taken.
    startPinch();
  }

  void touchesMoved(const TouchSet& touches, Event*) override {
    for (Touch* t : touches) {
      auto it = markers_.find(t->getID());
      if (it != markers_.end()) it->second->setPosition(t->getLocation());
      locations_[t->getID()] = t->getLocation();
    }
    // Pinches only with exactly two fingers down; the test of pinchStart_ also keeps the division
    // below from dividing by zero.
    if (markers_.size() == 2 && pinchStart_ > 0) {
      // The sun's scale at the start of the pinch times the growth of the finger distance: from
      // scale 1 and 100 units apart, 250 units give 2.5, while 500 would give 5 and is held at 4.
      float scale = pinchScale_ * distance() / pinchStart_;
      sun_->setScale(std::clamp(scale, 0.25f, 4.0f));
    }
  }

  void touchesEnded(const TouchSet& touches, Event*) override { forgetTouches(touches); }
  void touchesCancelled(const TouchSet& touches, Event*) override { forgetTouches(touches); }

  void keyBackClicked() override {
    log("demo: back key");
    // With no offset, the sun rises 80 units and lands where it started, half a second later.
    sun_->runAction(jumpBy(0.5f, {0, 0}, 80, 1));
  }

 private:
  DemoLayer() = default;

  // Returns 0 unless exactly two locations are known, which touchesMoved takes as "no pinch".
  float distance() const {
    if (locations_.size() != 2) return 0;
    return locations_.begin()->second.distance(std::next(locations_.begin())->second);
  }

  // Takes the finger locations from the markers, which follow the fingers, and the sun's present
  // scale as the new base. A sun left at 2.5 therefore continues from 2.5 at the next pinch
  // instead of jumping back to 1.
  void startPinch() {
    locations_.clear();
    for (auto& [id, marker] : markers_) locations_[id] = marker->getPosition();
    pinchStart_ = distance();
    pinchScale_ = sun_->getScaleX();
  }

  void forgetTouches(const TouchSet& touches) {
    for (Touch* t : touches) {
      auto it = markers_.find(t->getID());
      if (it == markers_.end()) continue;
      // The node leaves the layer before its entry is erased, because the map holds the pointer
      // needed to remove it.
      it->second->removeFromParentAndCleanup(true);
      markers_.erase(it);
    }
    // If one of three fingers lifts, the two left start a fresh pinch from their present distance.
    startPinch();
  }

  // A plain pointer to a child of this layer; init sets it before touches and keys are enabled, so
  // the handlers can use it unchecked.
  Sprite* sun_ = nullptr;
  // Keyed by touch ID; an entry lasts from the touch's beginning until it ends or is cancelled.
  std::map<int, Sprite*> markers_;
  std::map<int, Vec2> locations_;
  float pinchStart_ = 0, pinchScale_ = 1;
};

}  // namespace

class SunnyDay : public Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

bool SunnyDay::applicationDidFinishLaunching() {
  Director& director = Director::instance();
  // Must come before the layer is created, since its init reads getWinSize to size the field and
  // centre the labels.
  director.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
  Ptr<Scene> scene = Scene::create();
  scene->addChild(DemoLayer::create());
  director.runWithScene(scene);
  return true;
}

void SunnyDay::applicationDidEnterBackground() {
  Director::instance().stopAnimation();
  // The audio service may be absent, in which case only the animation stops.
  if (AudioEngine* audio = services().audio) {
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
  }
  log("demo: entered the background");
}

// Undoes the steps of applicationDidEnterBackground: each thing stopped or paused there is started
// or resumed here.
void SunnyDay::applicationWillEnterForeground() {
  Director::instance().startAnimation();
  if (AudioEngine* audio = services().audio) {
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
  }
  log("demo: back in the foreground");
}

std::unique_ptr<Application> makeSunnyDay() {
  return std::make_unique<SunnyDay>();
}

}  // namespace examples
