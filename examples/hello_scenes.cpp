// hello_scenes: two screens and what moves between them.
//
//   launch      logs "demo: launched on a WxH surface", counts launches in the int "DemoLaunches"
//               of the settings store, starts the music "demo_music.mp3", writes one line to
//               standard output (which must not reach the headless runner's event stream),
//               installs its handler of the host's calls and runs DemoScreen;
//   DemoScreen  a sky, a turning sun ("demo-sun", one action), a box ("demo-box": 100 x 50,
//               position (300, 400), anchor (0.25, 0.75), rotation 30, scale (2, 0.5), z 3,
//               tag 7), a sprite "demo-seed" at x = 100 + random % 800, y = 700, and a menu with
//               one 120 x 60 item centred on (900, 100) that replaces the scene with
//               DemoFieldScreen. Every touch that reaches the screen is logged as
//               "demo: touch began|moved|ended|cancelled ID at X,Y" (design units, 2 decimals);
//               the back key logs "demo: back key" and fades (0.5 s) to DemoFieldScreen;
//   DemoFieldScreen  a field; the back key fades (1.0 s) back to DemoScreen;
//   background / foreground  log "demo: background" / "demo: foreground", stop / start the
//               animation, pause / resume music and effects;
//   host calls  "ScaleMyView" logs "demo: ScaleMyView TEXT"; "message" goes to the message
//               bridge, where no screen of this example listens.
//
// DemoScreen and DemoFieldScreen are registered for `goto`; DemoScreen's play-through taps the
// menu item. The runner's own tests run a copy of this application of their own
// (tests/runner/fixture), so this one may change as an example should.
#include <cstdio>
#include <string>

#include "examples/examples.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/services.h"
#include "engine/texture/texture.h"

namespace examples {
namespace {

using namespace engine;

// A sprite of one flat colour, made in memory so that the demo needs no asset pack.
Ptr<Sprite> flatSprite(int width, int height, Color3B c, const char* name) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = 255;
  }
  ImageFrame frame;
  frame.texture = Texture::fromPixels(width, height, std::move(rgba), name);
  frame.rect = Rect(0, 0, float(width), float(height));
  frame.size = Size(float(width), float(height));
  return Sprite::createWithFrame(std::move(frame), name);
}

template <class Screen>
Ptr<Scene> wrap() {
  Ptr<Scene> scene = Scene::create();
  if (Ptr<Screen> screen = Screen::create()) scene->addChild(screen);
  return scene;
}

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

class DemoFieldScreen;

class DemoScreen : public Layer {
 public:
  static Ptr<DemoScreen> create() {
    Ptr<DemoScreen> screen(new DemoScreen);
    return screen->init() ? screen : nullptr;
  }
  static Ptr<Scene> scene() { return wrap<DemoScreen>(); }

  bool init() override;

  void touchesBegan(const TouchSet& t, Event*) override { report(TouchPhase::Began, t); }
  void touchesMoved(const TouchSet& t, Event*) override { report(TouchPhase::Moved, t); }
  void touchesEnded(const TouchSet& t, Event*) override { report(TouchPhase::Ended, t); }
  void touchesCancelled(const TouchSet& t, Event*) override { report(TouchPhase::Cancelled, t); }
  void keyBackClicked() override;

 private:
  DemoScreen() = default;
  void report(TouchPhase phase, const TouchSet& touches) {
    for (Touch* t : touches) {
      Vec2 p = t->getLocation();
      log("demo: touch %s %d at %.2f,%.2f", phaseName(phase), t->getID(), p.x, p.y);
    }
  }
  void play(Node*);
};

class DemoFieldScreen : public Layer {
 public:
  static Ptr<DemoFieldScreen> create() {
    Ptr<DemoFieldScreen> screen(new DemoFieldScreen);
    return screen->init() ? screen : nullptr;
  }
  static Ptr<Scene> scene() { return wrap<DemoFieldScreen>(); }

  bool init() override {
    if (!Layer::init()) return false;
    Size win = Director::instance().getWinSize();
    addChild(LayerColor::create({96, 170, 72, 255}, win.width, win.height));
    Sprite* barn = addChild(flatSprite(160, 120, {178, 34, 34}, "demo-barn"));
    barn->setPosition(512, 300);
    setKeypadEnabled(true);
    return true;
  }
  void keyBackClicked() override {
    log("demo: back key");
    Director::instance().replaceScene(TransitionFade::create(1.0f, DemoScreen::scene()));
  }

 private:
  DemoFieldScreen() = default;
};

bool DemoScreen::init() {
  if (!Layer::init()) return false;
  Size win = Director::instance().getWinSize();
  addChild(LayerColor::create({135, 206, 235, 255}, win.width, win.height), -1);

  Sprite* sun = addChild(flatSprite(96, 96, {255, 214, 64}, "demo-sun"));
  sun->setPosition(820, 610);
  sun->runAction(forever(rotateBy(4.0f, 360)));

  Sprite* box = addChild(flatSprite(100, 50, {139, 69, 19}, "demo-box"), 3, 7);
  box->setPosition(300, 400);
  box->setAnchorPoint({0.25f, 0.75f});
  box->setRotation(30);
  box->setScale(2.0f, 0.5f);

  Sprite* seed = addChild(flatSprite(20, 20, {255, 255, 255}, "demo-seed"));
  seed->setPosition(float(100 + randomU32() % 800), 700);

  Ptr<MenuItem> item = MenuItem::create(MenuItem::bind(this, &DemoScreen::play));
  item->setContentSize({120, 60});
  item->setPosition(0, 0);
  Sprite* face = item->addChild(flatSprite(120, 60, {255, 140, 0}, "demo-play"));
  face->setPosition(60, 30);
  Ptr<Menu> menu = Menu::create(item);
  menu->setPosition(900, 100);
  addChild(menu, 5);

  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void DemoScreen::keyBackClicked() {
  log("demo: back key");
  Director::instance().replaceScene(TransitionFade::create(0.5f, DemoFieldScreen::scene()));
}

void DemoScreen::play(Node*) {
  log("demo: play");
  Director::instance().replaceScene(DemoFieldScreen::scene());
}

// Taps the play item, then waits for the scene to change.
class DemoScreenPlayThrough : public PlayThrough {
 public:
  void step(PlayContext& context) override {
    if (tapped_) return;
    context.pause(0.25);
    context.tap({900, 100});
    tapped_ = true;
  }

 private:
  bool tapped_ = false;
};

bool hostCall(std::string_view name, std::string_view text) {
  if (name == "ScaleMyView") {
    log("demo: ScaleMyView %s", std::string(text).c_str());
  } else if (name == "message") {
    if (MessageBridge* bridge = services().bridge) bridge->dispatch(text);
  } else {
    return false;
  }
  return true;
}

class DemoApplication : public Application {
 public:
  ~DemoApplication() override { HostCalls::setHandler({}); }

  bool applicationDidFinishLaunching() override {
    Director& director = Director::instance();
    director.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Size frame = director.getFrameSize();
    log("demo: launched on a %.0fx%.0f surface", frame.width, frame.height);
    if (UserDefaults* store = services().store) {
      store->setInt("DemoLaunches", store->getInt("DemoLaunches") + 1);
      store->flush();
    }
    if (AudioEngine* audio = services().audio) audio->playBackgroundMusic("demo_music.mp3", true);
    // Libraries write to standard output now and then; the runner keeps it off the event stream.
    std::fputs("demo: a line on standard output\n", stdout);
    std::fflush(stdout);
    HostCalls::setHandler(hostCall);
    director.runWithScene(DemoScreen::scene());
    return true;
  }

  void applicationDidEnterBackground() override {
    log("demo: background");
    Director::instance().stopAnimation();
    if (AudioEngine* audio = services().audio) {
      audio->pauseBackgroundMusic();
      audio->pauseAllEffects();
    }
  }

  void applicationWillEnterForeground() override {
    log("demo: foreground");
    Director::instance().startAnimation();
    if (AudioEngine* audio = services().audio) {
      audio->resumeBackgroundMusic();
      audio->resumeAllEffects();
    }
  }
};

}  // namespace

std::unique_ptr<Application> makeHelloScenes() {
  return std::make_unique<DemoApplication>();
}

void registerHelloScenes() {
  ScreenRegistry::add("DemoScreen", [] { return DemoScreen::scene(); });
  ScreenRegistry::add("DemoFieldScreen", [] { return DemoFieldScreen::scene(); });
  AutoplayRegistry::add("DemoScreen", [] { return std::make_unique<DemoScreenPlayThrough>(); });
}

}  // namespace examples
