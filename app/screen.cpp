/*
 * Holds the frame shared by the screens: scene building, layout on a 1024 by 768 design grid, the
 * opening of a level and the way out. Layout calls read the window size afresh through
 * screenScale, so nothing is cached between them. The one piece of state kept here is the
 * installed panel factory, which setLevelPanel writes and openLevel calls; it has to be set before
 * a level opens for that level to get a panel. Navigate goes through leaveTo, which asks the
 * director whether a change is already under way.
 */
#include "app/screen.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "app/google_analytics.h"
#include "app/host_bridge.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"

namespace scaffold {
namespace {

// Built on first use, so it can be set even during another file's static initialisation. Both the
// setter and the readers get a reference to this same object, which starts empty.
PanelFactory& installedPanel() {
  static PanelFactory make;
  return make;
}

}  // namespace

engine::Ptr<engine::Scene> sceneWith(engine::Ptr<engine::Node> screen) {
  engine::Ptr<engine::Scene> scene = engine::Scene::create();
  if (scene && screen) scene->addChild(screen);
  return scene;
}

ScreenScale screenScale() {
  const engine::Size win = engine::Director::instance().getWinSize();
  const float sx = win.width / 1024.0f;
  const float sy = win.height / 768.0f;
  // A 1280 by 768 window gives sx = 1.25, sy = 1 and b = 1.125.
  return {sx, sy, (sx + sy) / 2.0f};
}

engine::Vec2 designPoint(float x, float y) {
  const ScreenScale f = screenScale();
  return {x * f.sx, y * f.sy};
}

engine::Vec2 fitScale(Fit fit, float factor) {
  const ScreenScale f = screenScale();
  switch (fit) {
    case Fit::Stretch:
      return {f.sx * factor, f.sy * factor};
    case Fit::Even:
      return {f.b * factor, f.b * factor};
    case Fit::Unseen:
      break;
  }
  // Unseen ends here with zero on both axes, whatever the factor.
  return {0, 0};
}

void scaleToFit(engine::Node* node, Fit fit, float factor) {
  const engine::Vec2 scale = fitScale(fit, factor);
  node->setScale(scale.x, scale.y);
}

// The position is stretched by sx and sy for every fit. In a 1280 by 768 window an Even row at
// (512, 384) lands at (640, 384) but is scaled by 1.125 on both axes.
engine::Sprite* addRow(engine::Node* parent, const SpriteRow& row) {
  engine::Sprite* sprite = parent->addChild(engine::Sprite::create(row.image), row.z);
  sprite->setAnchorPoint(row.anchor);
  sprite->setPosition(designPoint(row.at));
  scaleToFit(sprite, row.fit, row.factor);
  return sprite;
}

std::vector<engine::Sprite*> addRows(engine::Node* parent, std::span<const SpriteRow> rows) {
  std::vector<engine::Sprite*> added;
  added.reserve(rows.size());
  for (const SpriteRow& row : rows) added.push_back(addRow(parent, row));
  return added;
}

std::string imageName(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string name;
  // An empty result or a formatting error (a negative length) leaves the name empty.
  if (length > 0) {
    // One extra character makes room for the terminating null that vsnprintf writes; the second
    // resize drops it again.
    name.resize(size_t(length) + 1);
    std::vsnprintf(name.data(), name.size(), pattern, again);
    name.resize(size_t(length));
  }
  va_end(again);
  return name;
}

GoogleAnalytics* sendScreenHit(engine::Node* screen, const std::string& analyticsName) {
  engine::Ptr<GoogleAnalytics> sender = GoogleAnalytics::create();
  if (!sender || !screen) return nullptr;
  GoogleAnalytics* added = screen->addChild(sender);
  added->call_google_analytics(analyticsName);
  return added;
}

engine::Node* openLevel(engine::Layer* screen, const std::string& analyticsName,
                        bool hidePromotion) {
  if (hidePromotion) {
    ZYMPromotion_HideMoreButton();
    ZYMPromotion_ShowHomeScreenPopup(false);
  }
  sendScreenHit(screen, analyticsName);
  // By now the hit has gone out, so a missing panel does not cost the level its analytics.
  if (!installedPanel() || !screen) return nullptr;
  // The first pair of parentheses fetches the factory, the second calls it: each level gets a
  // panel from its own call.
  engine::Ptr<engine::Node> panel = installedPanel()();
  return panel ? screen->addChild(panel, kSettingPanelZ) : nullptr;
}

void setLevelPanel(PanelFactory makePanel) {
  installedPanel() = std::move(makePanel);
}

const PanelFactory& levelPanel() {
  return installedPanel();
}

engine::Ptr<engine::Scene> sceneOf(std::string_view screenClass) {
  const engine::ScreenRegistry::Factory* factory = engine::ScreenRegistry::find(screenClass);
  if (!factory) {
    // A string_view need not end in a null, which %s relies on, hence the copy.
    engine::log("no screen %s is registered", std::string(screenClass).c_str());
    return nullptr;
  }
  return (*factory)();
}

bool leaveTo(std::string_view next, const std::function<engine::Ptr<engine::Scene>()>& make,
             float fade) {
  engine::Director& director = engine::Director::instance();
  // This has to come before make(), because building a screen runs its init with all its side
  // effects.
  if (director.isWayOutUnderWay()) {
    engine::log("way out to %s dropped: the screen is already being left",
                std::string(next).c_str());
    return false;
  }
  engine::Ptr<engine::Scene> scene = make ? make() : nullptr;
  // On failure the director has not been touched, so the current screen stays.
  if (!scene) return false;
  if (fade > 0) {
    engine::Ptr<engine::TransitionFade> transition = engine::TransitionFade::create(fade, scene);
    if (!transition) return false;
    director.replaceScene(transition);
  } else {
    director.replaceScene(scene);
  }
  return true;
}

void Navigate() {
  // The lookup sits in a lambda so that it runs only once leaveTo has accepted the call.
  leaveTo("LevelScreen", [] { return sceneOf("LevelScreen"); });
}

engine::Vec2 touchPoint(const engine::TouchSet& touches) {
  if (touches.empty() || !touches.front()) return {};
  return engine::Director::instance().convertToGL(touches.front()->getLocationInView());
}

engine::Vec2 touchPointIn(const engine::Node* node, const engine::TouchSet& touches) {
  const engine::Vec2 gl = touchPoint(touches);
  return node ? node->convertToNodeSpace(gl) : gl;
}

void logTouchPoint(engine::Vec2 point) {
  engine::log("POSX*%0.0f,POSY*%0.0f", static_cast<double>(point.x), static_cast<double>(point.y));
}

void logSplashTouchPoint(engine::Vec2 point) {
  static constexpr const char* kRule = "============================================";
  engine::logLine(kRule);
  // The width of 2 pads a single digit with a space: 5 prints as " 5".
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(point.x),
              static_cast<double>(point.y));
  engine::logLine(kRule);
}

}  // namespace scaffold
