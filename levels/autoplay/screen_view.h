// The eyes of every play-through: what a child sees on the screen in one frame, and nothing more.
//
// A ScreenView collects the sprites that show (the sprite and every ancestor visible), each with
// its image name, its bounding box in design space (1024 x 768, origin bottom-left) and its
// opacity. The node pointer only tells one sprite from another across frames; a play-through never
// reads a level's state through it. Stillness tells how long something has stood in one place,
// which is what a child waits for before touching a thing that moves.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace autoplay {

inline constexpr engine::Rect kScreen{0, 0, 1024, 768};
// A sprite narrower or lower than this is not there yet (or any more): scaled to nothing.
inline constexpr float kVisibleSize = 4;
// Less of a sprite than this, on each side, on the screen is not something a finger can take.
inline constexpr float kGrabbable = 30;

struct Shown {
  const engine::Sprite* node;  // identity only; null for an image button
  std::string_view image;      // valid while the sprite keeps its image
  engine::Rect box;
  uint8_t opacity;
};

class ScreenView {
 public:
  ScreenView() = default;
  // Collects the sprites and the image buttons that show under root (root included); a null root
  // shows nothing.
  explicit ScreenView(const engine::Node* root) { look(root); }
  void look(const engine::Node* root);

  const std::vector<Shown>& all() const { return shown_; }
  // The image buttons that show (menu items), each with the image it shows now; `node` is null.
  // A finger on one of them presses the button, not what lies beneath.
  const std::vector<Shown>& buttons() const { return buttons_; }
  // The first image button showing the image that is there with its middle on the screen, or
  // null.
  const Shown* findButton(std::string_view image) const;
  // The first sprite of the image, or null.
  const Shown* find(std::string_view image) const;
  // The first sprite of the image that is there (not scaled to nothing, not transparent) with its
  // middle on the screen, or null.
  const Shown* findPresent(std::string_view image) const;
  // Every sprite of the image that is there, in scene order.
  std::vector<const Shown*> findAll(std::string_view image) const;
  // Every sprite of the image that shows, there or not (scaled to nothing, transparent), in scene
  // order.
  std::vector<const Shown*> findAllShown(std::string_view image) const;
  int count(std::string_view image) const { return int(findAll(image).size()); }
  // Every sprite that is there and whose image passes the test.
  template <class Test>
  std::vector<const Shown*> where(const Test& test) const {
    std::vector<const Shown*> out;
    for (const Shown& s : shown_)
      if (isThere(s) && test(s.image)) out.push_back(&s);
    return out;
  }

  static bool isThere(const Shown& s);

 private:
  void collect(const engine::Node* node);
  // The first of `all` of the image that is there with its middle on the screen, or null.
  static const Shown* firstPresent(const std::vector<Shown>& all, std::string_view image);
  std::vector<Shown> shown_;
  std::vector<Shown> buttons_;
};

engine::Vec2 centreOf(const engine::Rect& r);
// The part of the box inside the screen; an empty box when none is.
engine::Rect onScreenPart(const engine::Rect& r);
bool present(const engine::Rect& r);
// Enough of it on the screen to put a finger on.
bool grabbable(const engine::Rect& r);
engine::Vec2 clampToScreen(engine::Vec2 p, float margin = 5);

// How long something has stood where it is.
class Stillness {
 public:
  // What counts as a move: any change of the box, or only a shift of its middle by more than half
  // a design unit, so that a thing breathing or pulsing in place stands still.
  enum class Watch : uint8_t { Box, Middle };
  explicit Stillness(Watch watch = Watch::Box) : watch_(watch) {}

  // What is seen of the thing this frame; null when it is not seen.
  void see(const Shown* seen, double now);
  bool restedFor(double seconds, double now) const { return known_ && now - since_ >= seconds; }

 private:
  bool moved(const engine::Rect& box) const;

  Watch watch_;
  engine::Rect box_;
  double since_ = 0;
  bool known_ = false;
};

}  // namespace autoplay
