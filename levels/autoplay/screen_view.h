// The eyes of every play-through: what a child sees on the screen in one frame, and nothing more.
//
// A ScreenView collects the sprites that show (the sprite and every ancestor visible), each with
// its image name, its bounding box in design space (1024 x 768, origin bottom-left) and its
// opacity. It also walks the scene in drawing order and keeps every quad that is drawn (particles
// aside: a puff of sparkles hides nothing), so that it can tell where each thing is seen: at the
// points of the screen where its image is not clear (its alpha mask, engine/texture/alpha_mask.h:
// a faint shadow is seen too) and no solid thing drawn after it covers it (a faint one does not).
// An image button covers its whole box, since it takes every touch there. Opacity and tint do not
// change what is seen, except that a thing at opacity 0 is not drawn at all. Only what is seen
// somewhere is found by the finders below, and a finger is put where the thing is seen (aimAt).
//
// The node pointer only tells one sprite from another across frames; a play-through never reads a
// level's state through it. Stillness tells how long something has stood in one place, which is
// what a child waits for before touching a thing that moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/texture/alpha_mask.h"

namespace engine {
class Node;
class Sprite;
class Texture;
}  // namespace engine

namespace autoplay {

inline constexpr engine::Rect kScreen{0, 0, 1024, 768};
// A sprite narrower or lower than this is not there yet (or any more): scaled to nothing.
inline constexpr float kVisibleSize = 4;
// Less of a sprite than this, on each side, on the screen is not something a finger can take.
inline constexpr float kGrabbable = 30;
// The points looked at across a thing's box, on each side, to tell where it is seen.
inline constexpr int kSightGrid = 12;

struct Shown {
  const engine::Sprite* node;  // identity only; null for an image button
  std::string_view image;      // valid while the sprite keeps its image
  engine::Rect box;
  uint8_t opacity;
  // Its own quads among the view's drawn quads (the view's bookkeeping).
  uint32_t firstQuad = 0, quadCount = 0;
};

engine::Vec2 centreOf(const engine::Rect& r);
// The part of the box inside the screen; an empty box when none is.
engine::Rect onScreenPart(const engine::Rect& r);

class ScreenView {
 public:
  ScreenView() = default;
  // Collects the sprites and the image buttons that show under root (root included); a null root
  // shows nothing.
  explicit ScreenView(const engine::Node* root) { look(root); }
  void look(const engine::Node* root);

  // Every sprite that shows, seen or not.
  const std::vector<Shown>& all() const { return shown_; }
  // The image buttons that show (menu items), each with the image it shows now; `node` is null.
  // A finger on one of them presses the button, not what lies beneath.
  const std::vector<Shown>& buttons() const { return buttons_; }
  // The first image button showing the image that is seen with its middle on the screen, or
  // null.
  const Shown* findButton(std::string_view image) const;
  // The first sprite of the image that shows, seen or not, or null: for what a child knows is
  // there although something hides it now (the farmer behind a tree), never for where to touch.
  const Shown* find(std::string_view image) const;
  // The first sprite of the image that is there (not scaled to nothing, not transparent), seen
  // and with its middle on the screen, or null.
  const Shown* findPresent(std::string_view image) const;
  // Every sprite of the image that is there and seen, in scene order.
  std::vector<const Shown*> findAll(std::string_view image) const;
  // Every sprite of the image that shows, there or not (scaled to nothing, transparent), seen or
  // not, in scene order.
  std::vector<const Shown*> findAllShown(std::string_view image) const;
  int count(std::string_view image) const { return int(findAll(image).size()); }
  // Every sprite that is there and seen and whose image passes the test.
  template <class Test>
  std::vector<const Shown*> where(const Test& test) const {
    std::vector<const Shown*> out;
    for (const Shown& s : shown_)
      if (test(s.image) && isThere(s) && seen(s)) out.push_back(&s);
    return out;
  }

  // Not scaled to nothing and not transparent (seen or not).
  static bool isThere(const Shown& s);

  // --- where things are seen ---
  // Whether the sprite or button is seen at the point: the point is on the screen, the thing is
  // not clear there and nothing solid drawn after it covers it.
  bool isVisibleAt(const Shown& s, engine::Vec2 p) const;
  // Whether it is seen at some point of a kSightGrid x kSightGrid grid across its box.
  bool seen(const Shown& s) const;
  // The points of that grid where it is seen.
  std::vector<engine::Vec2> visiblePoints(const Shown& s) const;
  // Where a child puts a finger to touch it: the point of the grid deepest inside the part of it
  // that is seen (the nearest the middle of that part among equals); none when it is not seen.
  std::optional<engine::Vec2> aimAt(const Shown& s) const;
  // Where a finger goes to take or press a thing: the middle of the part of its box on the
  // screen when the thing is seen there (as most things are), else aimAt; the middle all the same
  // for a thing that is not seen at all (found by find()).
  engine::Vec2 fingerOn(const Shown& s) const;
  // The sprite or button seen on top at the point (the last drawn there that is not clear), or
  // null (nothing, or something else: a colour layer).
  const Shown* topmostAt(engine::Vec2 p) const;

  // One drawn quad, as a parallelogram in design space with its texture coordinates.
  struct Drawn {
    engine::Texture* texture;     // null: filled with its colour
    engine::Cover colourCover;    // for a quad of no texture: by its alpha
    engine::Vec2 origin, ex, ey;  // corner bottom-left, and the edges to bottom-right, top-left
    engine::Vec2 uv, du, dv;      // texture coordinates at the origin, and along the edges
    engine::Rect box;
  };

 private:
  class Recorder;
  void collect(const engine::Node* node, const engine::AffineTransform& parentToWorld,
               Recorder& recorder);
  // The first of `all` of the image that is there and seen with its middle on the screen, or
  // null.
  const Shown* firstPresent(const std::vector<Shown>& all, std::string_view image) const;
  // How much the quad covers the point.
  static engine::Cover coverAt(const Drawn& q, engine::Vec2 p);
  // The grid across the on-screen part of the box, with where it is seen.
  void sight(const Shown& s, std::vector<engine::Vec2>& points, std::vector<uint8_t>& seenAt,
             bool stopAtFirst) const;
  int8_t& seenCache(const Shown& s) const;

  std::vector<Shown> shown_;
  std::vector<Shown> buttons_;
  std::vector<Drawn> drawn_;
  mutable std::vector<int8_t> seenShown_, seenButtons_;  // -1 not known yet, 0 no, 1 yes
};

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
