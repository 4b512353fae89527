// The frame every screen is built on: create() and scene(), the opening of a level's build step,
// the way back to the level map, the design scale factors, the one row type and call that place a
// level's table of sprites, the image-name formatter and the touch-point log line.
//
// A screen class uses the scaffold like this:
//
//   class Phase2_Egg : public engine::Layer {
//    public:
//     PM_SCREEN(Phase2_Egg)
//     bool init() override;  // the build step
//    protected:
//     Phase2_Egg() = default;
//   };
//
//   bool Phase2_Egg::init() {
//     if (!engine::Layer::init()) return false;
//     scaffold::openLevel(this, "Phase2_Egg");
//     scaffold::addRows(this, kBackdrop);  // a constant table of SpriteRow
//     ...
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/touch/touch.h"

class GoogleAnalytics;

namespace scaffold {

// Runs the build step of a freshly allocated screen: the screen, or null when the build step
// failed (the screen is then destroyed with the last reference).
template <class T>
engine::Ptr<T> build(engine::Ptr<T> screen) {
  if (!screen || !screen->init()) return nullptr;
  return screen;
}

// A new scene holding the screen as its only child; without the screen (its build step failed)
// the scene is empty.
engine::Ptr<engine::Scene> sceneWith(engine::Ptr<engine::Node> screen);

// --- layout ---

// The factors from the design grid to the window: sx = width / 1024, sy = height / 768 and
// b = (sx + sy) / 2. `const auto [sx, sy, b] = scaffold::screenScale();`
struct ScreenScale {
  float sx;
  float sy;
  float b;
};
ScreenScale screenScale();
// The design point (x, y) in the window: (x · sx, y · sy).
engine::Vec2 designPoint(float x, float y);
inline engine::Vec2 designPoint(engine::Vec2 design) {
  return designPoint(design.x, design.y);
}

// --- sprites from a table ---

// How a table's sprite is sized to the window.
enum class Fit : uint8_t {
  Stretch,  // (sx, sy): the design grid stretched onto the window, as full-screen art is
  Even,     // b on both axes: its proportions kept
  Unseen,   // 0: it grows into view later
};

// One sprite of a level's table: the image with its anchor at the design point `at`, placed at
// (x · sx, y · sy) in its parent, added at the z-order and scaled by the fit times `factor`.
// Every table of the levels writes its rows in this field order; a row that needs more (a tag, a
// role) holds one of these.
struct SpriteRow {
  const char* image = nullptr;
  engine::Vec2 at;
  engine::Vec2 anchor{0.5f, 0.5f};
  int z = 0;
  Fit fit = Fit::Stretch;
  float factor = 1;
};

// The fit's scale on each axis, times the factor.
engine::Vec2 fitScale(Fit fit, float factor = 1);

// Sets the node's scale to the fit's, as a table's sprite gets it (particle systems, layers).
void scaleToFit(engine::Node* node, Fit fit = Fit::Stretch, float factor = 1);

// Adds the row's sprite to the parent; returns it.
engine::Sprite* addRow(engine::Node* parent, const SpriteRow& row);
// Adds a table's sprites to the parent in table order; returns them in the same order.
std::vector<engine::Sprite*> addRows(engine::Node* parent, std::span<const SpriteRow> rows);

// An image name from a printf pattern: imageName("Ph7_Stair_%d.png", 2) is "Ph7_Stair_2.png".
std::string imageName(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// --- the build step ---

// Adds an analytics sender to the screen as a child and sends the hit with the screen's name.
// Returns the sender.
GoogleAnalytics* sendScreenHit(engine::Node* screen, const std::string& analyticsName);

// The settings panel's z-order in a level.
constexpr int kSettingPanelZ = 10000;

// Makes the settings panel that every level adds. The game's installation provides it; an empty
// function takes it away again.
using PanelFactory = std::function<engine::Ptr<engine::Node>()>;
void setLevelPanel(PanelFactory makePanel);
const PanelFactory& levelPanel();

// The opening of a level's build step, after the layer's own initialisation: hide the host's
// promotion button and home-screen pop-up (unless `hidePromotion` is false, as in level 6), send
// the analytics hit and add the settings panel at z-order 10000. Returns the panel (null when no
// panel is installed).
engine::Node* openLevel(engine::Layer* screen, const std::string& analyticsName,
                        bool hidePromotion = true);

// --- other screens, by class name ---

// A new scene of the screen registered under its class name ("LevelScreen"), or null, with a log
// line, when no such screen is registered.
engine::Ptr<engine::Scene> sceneOf(std::string_view screenClass);

// --- the way out ---

// The way out of the running screen: builds the next screen's scene with `make` and replaces the
// running scene with it, through a fade of `fade` seconds when fade > 0. Once a way out has started
// (a replacement is pending or a fade is running) the call is dropped with a log line naming
// `next`, and nothing is built: a screen leaves at most once, and a next screen that is not shown
// makes no host calls, sends no hit and stops no sound. From the moment the way out starts, the
// screen being left runs no scheduled step and starts no sound (engine/core/director.h). Returns
// whether the way out started.
bool leaveTo(std::string_view next, const std::function<engine::Ptr<engine::Scene>()>& make,
             float fade = 0);

// Replaces the running scene with a new level map, with no transition, through leaveTo. A level's
// own Navigate (Shift in level 1) ends with this.
void Navigate();

// --- touches ---

// One touch of the set (the first) in GL coordinates; (0, 0) for an empty set.
engine::Vec2 touchPoint(const engine::TouchSet& touches);
// The same in a node's space.
engine::Vec2 touchPointIn(const engine::Node* node, const engine::TouchSet& touches);
// "POSX*<x>,POSY*<y>" with the coordinates rounded to whole numbers.
void logTouchPoint(engine::Vec2 point);
// The splash screen's form: "ccp(POSX*<x>,POSY*<y>)" between two lines of 44 "=".
void logSplashTouchPoint(engine::Vec2 point);

}  // namespace scaffold

// Declares create() and scene() for a screen class; the constructor may be protected. The screen
// is value-initialised: with a constructor that is defaulted where it is declared, every member
// without an initialiser starts at zero, false or null.
#define PM_SCREEN(Class)                                       \
  static engine::Ptr<Class> create() {                         \
    return ::scaffold::build(engine::Ptr<Class>(new Class())); \
  }                                                            \
  static engine::Ptr<engine::Scene> scene() {                  \
    return ::scaffold::sceneWith(create());                    \
  }
