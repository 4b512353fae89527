/*
 * Each look() walks the scene tree depth first and rebuilds two flat lists, one of sprites and one
 * of image buttons, which the finders then search by image name. The pointers they return lead
 * into those lists, so they hold only until the next look(). The free functions judge boxes in
 * design units against the screen. Stillness carries a box and a time from frame to frame, so it
 * has to be fed every frame to tell the truth.
 */
#include "levels/autoplay/screen_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/menu.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace autoplay {

using engine::Rect;
using engine::Vec2;

void ScreenView::look(const engine::Node* root) {
  shown_.clear();
  buttons_.clear();
  if (root) collect(root);
}

void ScreenView::collect(const engine::Node* node) {
  // Ends the whole branch: a visible child of a hidden node is left out too.
  if (!node->isVisible()) return;
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
    shown_.push_back(
        {sprite, sprite->getImageName(), sprite->worldBoundingBox(), sprite->getOpacity()});
  } else if (const auto* button = dynamic_cast<const engine::MenuItemImage*>(node)) {
    buttons_.push_back(
        {nullptr, button->getShownImage(), button->worldBoundingBox(), button->getOpacity()});
  }
  for (const auto& child : node->getChildren()) collect(child.get());
}

bool ScreenView::isThere(const Shown& s) {
  return s.opacity > 0 && present(s.box);
}

const Shown* ScreenView::find(std::string_view image) const {
  for (const Shown& s : shown_)
    if (s.image == image) return &s;
  return nullptr;
}

const Shown* ScreenView::firstPresent(const std::vector<Shown>& all, std::string_view image) {
  for (const Shown& s : all)
    if (s.image == image && isThere(s) && kScreen.containsPoint(centreOf(s.box))) return &s;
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
  // A box from x = -20 to 50 keeps 0 to 50. One from 1030 to 1100 gives x0 = 1030 and x1 = 1024,
  // so the result is the empty box.
  const float x0 = std::max(r.minX(), kScreen.minX()), x1 = std::min(r.maxX(), kScreen.maxX());
  const float y0 = std::max(r.minY(), kScreen.minY()), y1 = std::min(r.maxY(), kScreen.maxY());
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool present(const Rect& r) {
  return r.size.width > kVisibleSize && r.size.height > kVisibleSize;
}

bool grabbable(const Rect& r) {
  const Rect part = onScreenPart(r);
  return part.size.width >= kGrabbable && part.size.height >= kGrabbable;
}

Vec2 clampToScreen(Vec2 p, float margin) {
  // std::clamp needs its low bound no higher than its high one, so the margin may be at most 384,
  // half the screen's height.
  return {std::clamp(p.x, kScreen.minX() + margin, kScreen.maxX() - margin),
          std::clamp(p.y, kScreen.minY() + margin, kScreen.maxY() - margin)};
}

void Stillness::see(const Shown* seen, double now) {
  if (!seen) {
    // Forgets the place, so the rest starts again from zero even if the thing comes back to the
    // same spot.
    known_ = false;
    return;
  }
  // While nothing counts as a move, box_ stays the first one seen. Under Watch::Middle a slow
  // drift therefore adds up against it until it passes half a unit.
  if (!known_ || moved(seen->box)) {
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
