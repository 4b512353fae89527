/*
 * Flattens a scene into a list of drawn quads and answers, from that list alone, what can be seen
 * and touched at a point. look() walks the node tree once in drawing order, and each sprite or
 * image button remembers which run of quads is its own. A point shows a thing when one of its
 * quads is not clear there and no later quad is solid there; seen(), aimAt() and the finders all
 * rest on that test. The answers of seen() are cached until the next look(), which also
 * invalidates every Shown pointer handed out before. Stillness stands apart and only compares
 * boxes between frames.
 */
#include "levels/autoplay/screen_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/render/quad_sink.h"
#include "engine/scene/menu.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/texture/alpha_mask.h"

namespace autoplay {

using engine::Rect;
using engine::Vec2;

// Keeps the quads that the nodes emit, in the order they are drawn.
class ScreenView::Recorder final : public engine::QuadSink {
 public:
  explicit Recorder(std::vector<Drawn>& out) : out_(out) {}
  void addQuad(engine::Texture* texture, engine::BlendFunc, const engine::Quad& q) override {
    Drawn d;
    d.texture = texture;
    // Taken from the first corner alone; coverAt reads it only for a quad without a texture.
    d.colourCover = engine::AlphaMask::coverOf(q.v[0].color.a);
    d.origin = {q.v[0].x, q.v[0].y};
    d.ex = Vec2(q.v[1].x, q.v[1].y) - d.origin;
    d.ey = Vec2(q.v[2].x, q.v[2].y) - d.origin;
    d.uv = {q.v[0].u, q.v[0].v};
    d.du = Vec2(q.v[1].u, q.v[1].v) - d.uv;
    d.dv = Vec2(q.v[2].u, q.v[2].v) - d.uv;
    // The upright box around all four corners lets coverAt reject most points cheaply. For a
    // turned quad it is larger than the quad itself, so being inside it proves nothing yet.
    float x0 = q.v[0].x, x1 = x0, y0 = q.v[0].y, y1 = y0;
    for (const engine::QuadVertex& v : q.v) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    d.box = Rect(x0, y0, x1 - x0, y1 - y0);
    out_.push_back(d);
  }

 private:
  std::vector<Drawn>& out_;
};

void ScreenView::look(const engine::Node* root) {
  shown_.clear();
  buttons_.clear();
  drawn_.clear();
  seenShown_.clear();
  seenButtons_.clear();
  if (!root) return;
  Recorder recorder(drawn_);
  // Starting from the parent's transform puts the quads in world space even when root is not the
  // top of the scene.
  const engine::Node* parent = root->getParent();
  collect(root, parent ? parent->nodeToWorldTransform() : engine::AffineTransform::identity(),
          recorder);
  // Sized only now, when the lists are complete: seenCache uses the same index in the cache as in
  // the list.
  seenShown_.assign(shown_.size(), -1);
  seenButtons_.assign(buttons_.size(), -1);
}

// The order of Node::visit: the children below the node, the node, the children above it.
void ScreenView::collect(const engine::Node* node, const engine::AffineTransform& parentToWorld,
                         Recorder& recorder) {
  if (!node->isVisible()) return;
  const engine::AffineTransform world = parentToWorld * node->nodeToParentTransform();
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by z-order: the loop stops at the first one that is not
  // negative, and the second loop goes on from that index.
  for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
    collect(children[i].get(), world, recorder);

  // Only the particle system's own quads are left out; its children are still collected.
  if (!dynamic_cast<const engine::ParticleSystem*>(node)) {
    const auto first = uint32_t(drawn_.size());
    // Drawing only emits quads; the sprites, buttons, bars and colour layers change nothing then.
    const_cast<engine::Node*>(node)->draw(recorder, world);
    const auto count = uint32_t(drawn_.size()) - first;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
      // The quads of any other node, such as a colour layer, stay in drawn_ with no Shown owning
      // them, so they can hide things but are never found.
      shown_.push_back({sprite, sprite->getImageName(), sprite->worldBoundingBox(),
                        sprite->getOpacity(), first, count});
    } else if (const auto* button = dynamic_cast<const engine::MenuItemImage*>(node)) {
      // A button takes every touch on its box, transparent corners too: what lies under the box
      // cannot be touched, so for the eyes the button covers all of it.
      for (uint32_t k = first; k < first + count; ++k) {
        drawn_[k].texture = nullptr;
        drawn_[k].colourCover = engine::Cover::Solid;
      }
      buttons_.push_back({nullptr, button->getShownImage(), button->worldBoundingBox(),
                          button->getOpacity(), first, count});
    }
  }
  for (; i < children.size(); ++i) collect(children[i].get(), world, recorder);
}

bool ScreenView::isThere(const Shown& s) {
  return s.opacity > 0 && present(s.box);
}

// Solves p = origin + a * ex + b * ey for a and b, which also works for turned or skewed quads.
// With ex (100, 0), ey (0, 50) and p lying (25, 10) from the origin, det is 5000, a is 1250 / 5000
// = 0.25 and b is 1000 / 5000 = 0.2. Both lie in 0 to 1, so p is inside, and the same fractions
// pick the texture point.
engine::Cover ScreenView::coverAt(const Drawn& q, Vec2 p) {
  using engine::Cover;
  if (!q.box.containsPoint(p)) return Cover::Clear;
  const float det = q.ex.x * q.ey.y - q.ex.y * q.ey.x;
  // A quad squashed to a line or a point has no area; without this the divisions below would blow
  // up.
  if (std::fabs(det) < 1e-6f) return Cover::Clear;
  const Vec2 d = p - q.origin;
  const float a = (d.x * q.ey.y - d.y * q.ey.x) / det;
  const float b = (q.ex.x * d.y - q.ex.y * d.x) / det;
  if (a < 0 || a > 1 || b < 0 || b > 1) return Cover::Clear;
  if (!q.texture) return q.colourCover;
  const Vec2 uv = q.uv + q.du * a + q.dv * b;
  return engine::alphaMaskOf(*q.texture).atUv(uv.x, uv.y);
}

bool ScreenView::isVisibleAt(const Shown& s, Vec2 p) const {
  if (!kScreen.containsPoint(p)) return false;
  const uint32_t end = s.firstQuad + s.quadCount;
  bool shows = false;
  for (uint32_t i = s.firstQuad; i < end && !shows; ++i)
    shows = coverAt(drawn_[i], p) != engine::Cover::Clear;
  if (!shows) return false;
  // Starts after the thing's own quads, so a thing never hides itself, while its children drawn
  // above it can.
  for (size_t i = end; i < drawn_.size(); ++i)
    if (coverAt(drawn_[i], p) == engine::Cover::Solid) return false;
  return true;
}

// Fills two lists in step: the points tried and whether the thing is seen at each. With
// stopAtFirst the search ends at the first hit, so the last entry alone tells whether there was
// one. Both lists stay empty when the thing drew nothing or lies off the screen.
void ScreenView::sight(const Shown& s, std::vector<Vec2>& points, std::vector<uint8_t>& seenAt,
                       bool stopAtFirst) const {
  points.clear();
  seenAt.clear();
  const Rect part = onScreenPart(s.box);
  if (s.quadCount == 0 || part.size.width <= 0 || part.size.height <= 0) return;
  // Most things show at their middle, so this usually saves up to 144 grid tests.
  if (stopAtFirst && isVisibleAt(s, centreOf(part))) {
    points.push_back(centreOf(part));
    seenAt.push_back(1);
    return;
  }
  for (int j = 0; j < kSightGrid; ++j) {
    for (int i = 0; i < kSightGrid; ++i) {
      // Points sit at the middle of their cells, never on the box's edge: a part 120 wide is
      // sampled 5, 15 and so on up to 115 from its left side.
      const Vec2 p(part.minX() + part.size.width * (float(i) + 0.5f) / kSightGrid,
                   part.minY() + part.size.height * (float(j) + 0.5f) / kSightGrid);
      const bool visible = isVisibleAt(s, p);
      points.push_back(p);
      seenAt.push_back(visible ? 1 : 0);
      if (visible && stopAtFirst) return;
    }
  }
}

// Finds the cache slot from the address of s, so s must be an element of shown_ or buttons_, not a
// copy.
int8_t& ScreenView::seenCache(const Shown& s) const {
  if (!shown_.empty() && &s >= shown_.data() && &s < shown_.data() + shown_.size())
    return seenShown_[size_t(&s - shown_.data())];
  return seenButtons_[size_t(&s - buttons_.data())];
}

bool ScreenView::seen(const Shown& s) const {
  const bool mine =
      (!shown_.empty() && &s >= shown_.data() && &s < shown_.data() + shown_.size()) ||
      (!buttons_.empty() && &s >= buttons_.data() && &s < buttons_.data() + buttons_.size());
  // A copied Shown has no slot; its answer goes into this local and is worked out anew at each
  // call.
  int8_t unknown = -1;
  int8_t& known = mine ? seenCache(s) : unknown;
  if (known < 0) {
    std::vector<Vec2> points;
    std::vector<uint8_t> seenAt;
    sight(s, points, seenAt, true);
    known = !seenAt.empty() && seenAt.back() ? 1 : 0;
  }
  return known == 1;
}

std::vector<Vec2> ScreenView::visiblePoints(const Shown& s) const {
  std::vector<Vec2> points, out;
  std::vector<uint8_t> seenAt;
  sight(s, points, seenAt, false);
  for (size_t i = 0; i < points.size(); ++i)
    if (seenAt[i]) out.push_back(points[i]);
  return out;
}

std::optional<Vec2> ScreenView::aimAt(const Shown& s) const {
  std::vector<Vec2> points;
  std::vector<uint8_t> seenAt;
  sight(s, points, seenAt, false);
  if (points.empty()) return std::nullopt;
  // Steps to the nearest point not seen (or the grid's edge), by a chessboard distance transform.
  constexpr int n = kSightGrid;
  // Row by row, as sight() fills its points: index j * n + i.
  std::vector<int> depth(points.size());
  auto at = [&](int i, int j) -> int {
    return i < 0 || j < 0 || i >= n || j >= n ? 0 : depth[size_t(j * n + i)];
  };
  // The first pass carries distances from the left and below, the second from the right and above.
  // On a fully seen grid the rim gets 1 and the four middle points get 6.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      depth[size_t(j * n + i)] =
          seenAt[size_t(j * n + i)]
              ? 1 + std::min({at(i - 1, j), at(i - 1, j - 1), at(i, j - 1), at(i + 1, j - 1)})
              : 0;
  for (int j = n - 1; j >= 0; --j)
    for (int i = n - 1; i >= 0; --i)
      if (int& d = depth[size_t(j * n + i)]; d > 0)
        d = std::min(
            d, 1 + std::min({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), at(i - 1, j + 1)}));
  // The middle of what is seen.
  Vec2 middle;
  int seenCount = 0;
  for (size_t k = 0; k < points.size(); ++k)
    if (seenAt[k]) middle += points[k], ++seenCount;
  // Guards the division below.
  if (seenCount == 0) return std::nullopt;
  middle = middle * (1.0f / float(seenCount));
  std::optional<Vec2> best;
  int bestDepth = 0;
  float bestDistance = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    if (depth[k] == 0) continue;
    const Vec2 d = points[k] - middle;
    const float distance = d.x * d.x + d.y * d.y;
    // Depth comes first, so the finger keeps clear of whatever covers the thing; distance to the
    // middle only settles ties.
    if (!best || depth[k] > bestDepth || (depth[k] == bestDepth && distance < bestDistance)) {
      best = points[k];
      bestDepth = depth[k];
      bestDistance = distance;
    }
  }
  return best;
}

Vec2 ScreenView::fingerOn(const Shown& s) const {
  const Vec2 middle = centreOf(onScreenPart(s.box));
  if (isVisibleAt(s, middle)) return middle;
  return aimAt(s).value_or(middle);
}

const Shown* ScreenView::topmostAt(Vec2 p) const {
  if (!kScreen.containsPoint(p)) return nullptr;
  // Goes from the last drawn quad down. A faint quad counts as the top here, although isVisibleAt
  // would let the thing beneath show through it.
  for (size_t i = drawn_.size(); i-- > 0;) {
    if (coverAt(drawn_[i], p) == engine::Cover::Clear) continue;
    for (const std::vector<Shown>* list : {&shown_, &buttons_})
      for (const Shown& s : *list)
        if (i >= s.firstQuad && i < s.firstQuad + s.quadCount) return &s;
    return nullptr;
  }
  return nullptr;
}

const Shown* ScreenView::find(std::string_view image) const {
  for (const Shown& s : shown_)
    if (s.image == image) return &s;
  return nullptr;
}

const Shown* ScreenView::firstPresent(const std::vector<Shown>& all, std::string_view image) const {
  // The grid search in seen() is the costly test, so it comes last. The middle meant here is that
  // of the whole box, so a sprite mostly off the screen is skipped, though findAll may still
  // return it.
  for (const Shown& s : all)
    if (s.image == image && isThere(s) && kScreen.containsPoint(centreOf(s.box)) && seen(s))
      return &s;
  return nullptr;
}

const Shown* ScreenView::findPresent(std::string_view image) const {
  return firstPresent(shown_, image);
}

const Shown* ScreenView::findButton(std::string_view image) const {
  return firstPresent(buttons_, image);
}

std::vector<const Shown*> ScreenView::findAll(std::string_view image) const {
  return where([&](std::string_view i) { return i == image; });
}

std::vector<const Shown*> ScreenView::findAllShown(std::string_view image) const {
  std::vector<const Shown*> out;
  for (const Shown& s : shown_)
    if (s.image == image) out.push_back(&s);
  return out;
}

Vec2 centreOf(const Rect& r) {
  return {r.midX(), r.midY()};
}

Rect onScreenPart(const Rect& r) {
  const float x0 = std::max(r.minX(), kScreen.minX()), x1 = std::min(r.maxX(), kScreen.maxX());
  const float y0 = std::max(r.minY(), kScreen.minY()), y1 = std::min(r.maxY(), kScreen.maxY());
  // A box that only touches the screen's edge counts as outside.
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool present(const Rect& r) {
  return r.size.width > kVisibleSize && r.size.height > kVisibleSize;
}

// A box from x 1000 to 1100 has only 24 units on the screen, below kGrabbable, so it is refused
// however large it is.
bool grabbable(const Rect& r) {
  const Rect part = onScreenPart(r);
  return part.size.width >= kGrabbable && part.size.height >= kGrabbable;
}

// With the default margin x ends in 5 to 1019 and y in 5 to 763. The margin must not exceed 384,
// half the height, or std::clamp gets its bounds the wrong way round.
Vec2 clampToScreen(Vec2 p, float margin) {
  return {std::clamp(p.x, kScreen.minX() + margin, kScreen.maxX() - margin),
          std::clamp(p.y, kScreen.minY() + margin, kScreen.maxY() - margin)};
}

// Losing sight of the thing forgets it, so its rest starts from zero when it comes back.
void Stillness::see(const Shown* seen, double now) {
  if (!seen) {
    known_ = false;
    return;
  }
  if (!known_ || moved(seen->box)) {
    // The box is stored only when the clock restarts, not every frame, so a slow drift adds up: at
    // 0.2 units a frame the middle has moved 0.6 after three frames and counts as a move.
    box_ = seen->box;
    since_ = now;
    known_ = true;
  }
}

bool Stillness::moved(const engine::Rect& box) const {
  if (watch_ == Watch::Box) return !(box == box_);
  return std::fabs(box.midX() - box_.midX()) > 0.5f || std::fabs(box.midY() - box_.midY()) > 0.5f;
}

}  // namespace autoplay
