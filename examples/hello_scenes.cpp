// hello_scenes: two screens and what moves between them.
//
//   launch      sets the design resolution, counts launches in the int "HelloLaunches" of the
//               settings store, starts the music "demo_music.mp3" and runs the yard;
//   HelloYard   a sky, a turning sun and a play button (120 x 60, centred on (900, 100)) that
//               replaces the scene with HelloField; a touch is logged where it lands
//               ("hello: touch at X,Y"); the back key fades (0.5 s) to HelloField;
//   HelloField  a field and a barn; the back key fades (1.0 s) back to the yard;
//   background / foreground  pause / resume the animation, the music and the effects;
//   host calls  "message" goes to the message bridge, where no screen of this example listens.
//
// Both screens are registered for `goto`; the yard's play-through taps the button.
#include <memory>
#include <string>

#include "examples/examples.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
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

// A w x h sprite of one colour, made in memory: the example needs no asset pack.
Ptr<Sprite> block(Color3B colour, int w, int h, const char* name) {
  std::vector<uint8_t> pixels;
  pixels.reserve(size_t(w) * size_t(h) * 4);
  for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
  ImageFrame frame;
  frame.texture = Texture::fromPixels(w, h, std::move(pixels), name);
  frame.rect = Rect(0, 0, float(w), float(h));
  frame.size = Size(float(w), float(h));
  return Sprite::createWithFrame(std::move(frame), name);
}

// A scene holding one new screen of the class.
template <class Screen>
Ptr<Scene> sceneOf() {
  Ptr<Scene> scene = Scene::create();
  Ptr<Screen> screen(new Screen);
  if (screen->init()) scene->addChild(screen);
  return scene;
}

Ptr<Scene> fieldScene();

class HelloYard : public Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    addChild(LayerColor::create({135, 206, 235, 255}, win.width, win.height), -1);

    Sprite* sun = addChild(block({255, 214, 64}, 96, 96, "hello-sun"));
    sun->setPosition(820, 610);
    sun->runAction(forever(rotateBy(4.0f, 360)));

    Ptr<MenuItem> play = MenuItem::create(MenuItem::bind(this, &HelloYard::play));
    play->setContentSize({120, 60});
    play->addChild(block({255, 140, 0}, 120, 60, "hello-play"))->setPosition(60, 30);
    Ptr<Menu> menu = Menu::create(play);
    menu->setPosition(900, 100);
    addChild(menu, 5);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }

  void touchesBegan(const TouchSet& touches, Event*) override {
    if (touches.empty()) return;
    const Vec2 at = touches.front()->getLocation();
    log("hello: touch at %.0f,%.0f", at.x, at.y);
  }
  void keyBackClicked() override {
    Director::instance().replaceScene(TransitionFade::create(0.5f, fieldScene()));
  }

 private:
  void play(Node*) { Director::instance().replaceScene(fieldScene()); }
};

class HelloField : public Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    addChild(LayerColor::create({96, 170, 72, 255}, win.width, win.height));
    addChild(block({178, 34, 34}, 160, 120, "hello-barn"))->setPosition(512, 300);
    setKeypadEnabled(true);
    return true;
  }
  void keyBackClicked() override {
    Director::instance().replaceScene(TransitionFade::create(1.0f, sceneOf<HelloYard>()));
  }
};

Ptr<Scene> fieldScene() {
  return sceneOf<HelloField>();
}

// The yard's play-through: a tap on the play button, once.
class TapPlay : public PlayThrough {
 public:
  void step(PlayContext& context) override {
    if (done_) return;
    context.pause(0.25);
    context.tap({900, 100});
    done_ = true;
  }

 private:
  bool done_ = false;
};

class HelloScenes : public Application {
 public:
  ~HelloScenes() override { HostCalls::setHandler({}); }

  bool applicationDidFinishLaunching() override {
    Director& director = Director::instance();
    director.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    if (UserDefaults* store = services().store) {
      store->setInt("HelloLaunches", store->getInt("HelloLaunches") + 1);
      store->flush();
    }
    if (AudioEngine* audio = services().audio) audio->playBackgroundMusic("demo_music.mp3", true);
    HostCalls::setHandler([](std::string_view name, std::string_view text) {
      if (name != "message") return false;
      if (MessageBridge* bridge = services().bridge) bridge->dispatch(text);
      return true;
    });
    director.runWithScene(sceneOf<HelloYard>());
    return true;
  }

  void applicationDidEnterBackground() override {
    Director::instance().stopAnimation();
    if (AudioEngine* audio = services().audio) {
      audio->pauseBackgroundMusic();
      audio->pauseAllEffects();
    }
  }

  void applicationWillEnterForeground() override {
    Director::instance().startAnimation();
    if (AudioEngine* audio = services().audio) {
      audio->resumeBackgroundMusic();
      audio->resumeAllEffects();
    }
  }
};

}  // namespace

std::unique_ptr<Application> makeHelloScenes() {
  return std::make_unique<HelloScenes>();
}

void registerHelloScenes() {
  ScreenRegistry::add("HelloYard", [] { return sceneOf<HelloYard>(); });
  ScreenRegistry::add("HelloField", [] { return fieldScene(); });
  AutoplayRegistry::add("HelloYard", [] { return std::make_unique<TapPlay>(); });
}

}  // namespace examples
