/*
 * Draws part of a sprite's image as a gauge: a rectangle cut out of it, or a sector swept about a
 * point. Percentage, midpoint and rate are stored clamped, and the geometry is worked out afresh
 * at each draw. draw() checks that there is something to show, then drawBar() emits one quad,
 * while drawRadial() emits a fan of triangles. Both work in the unit square with y up before
 * converting to content space and texture coordinates. The sprite supplies frame and flips; colour
 * and opacity are the timer's own.
 */
#include "engine/scene/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/quad_sink.h"

namespace engine {
namespace {

float clamp01(float v) {
  // std::clamp passes NaN through, since its comparisons with NaN are false, so NaN is turned into
  // 0 first.
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Maps points of the image's unit square (y up) to content space and texture coordinates.
struct UnitMapping {
  Size content;
  Rect tex;  // texture pixels, origin top-left
  float texW = 1, texH = 1;
  bool flipX = false, flipY = false;

  // A flip mirrors only the texture lookup, so the swept shape stays put on screen. Unflipped, p.y
  // = 1 gives fy = 0, the top row of tex.
  QuadVertex vertex(Vec2 p, const AffineTransform& toWorld, Color4B color) const {
    Vec2 w = toWorld.apply(Vec2(p.x * content.width, p.y * content.height));
    float fx = flipX ? 1 - p.x : p.x;
    float fy = flipY ? p.y : 1 - p.y;
    return {w.x, w.y, (tex.minX() + fx * tex.size.width) / texW,
            (tex.minY() + fy * tex.size.height) / texH, color};
  }
};

}  // namespace

ProgressTimer::ProgressTimer() {
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<ProgressTimer> ProgressTimer::create(const Ptr<Sprite>& sprite) {
  Ptr<ProgressTimer> p(new ProgressTimer);
  if (!p->init()) return nullptr;
  p->setSprite(sprite);
  return p;
}

Ptr<ProgressTimer> ProgressTimer::create(std::string_view imageFile) {
  return create(Sprite::create(imageFile));
}

// Null is allowed: the size becomes Size() and draw() emits nothing. The content size is copied
// here, whereas the frame and flips are read from the sprite at each draw.
void ProgressTimer::setSprite(const Ptr<Sprite>& sprite) {
  sprite_ = sprite;
  setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
  percentage_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
  midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
  rate_ = {clamp01(rate.x), clamp01(rate.y)};
}

Rect ProgressTimer::barRegion() const {
  const float alpha = percentage_ / 100.0f;
  auto axis = [&](float mid, float rate, float& lo, float& hi) {
    // The shown length is 1 less rate times the missing share. At 25 percent, rate 1 gives 0.25
    // and rate 0.5 gives 0.625.
    float extent = 1 - rate * (1 - alpha);
    if (reverse_ && rate > 0) mid = 1 - mid;
    // The midpoint divides the hidden length between the two sides, which keeps lo and hi within
    // 0..1. With extent 0.25, midpoint 0.5 gives 0.375 to 0.625, and midpoint 1 gives 0.75 to 1.
    lo = mid * (1 - extent);
    hi = lo + extent;
  };
  float x0, x1, y0, y1;
  axis(midpoint_.x, rate_.x, x0, x1);
  axis(midpoint_.y, rate_.y, y0, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(QuadSink& sink, const AffineTransform& toWorld) {
  // drawBar() and drawRadial() use sprite_ unchecked and rely on this test.
  if (!sprite_ || !sprite_->getFrame().texture || getOpacity() == 0) return;
  if (type_ == ProgressTimerType::Bar)
    drawBar(sink, toWorld);
  else
    drawRadial(sink, toWorld);
}

void ProgressTimer::drawBar(QuadSink& sink, const AffineTransform& toWorld) {
  Rect r = barRegion();
  // Empty at 0 percent if either rate is 1; with both rates below 1, part of the image still
  // shows.
  if (r.size.width <= 0 || r.size.height <= 0) return;
  const ImageFrame& frame = sprite_->getFrame();
  Size s = getContentSize();
  const Rect& t = frame.rect;
  const bool fx = sprite_->isFlipX(), fy = sprite_->isFlipY();
  // The texture part for the region; for a flipped image, the mirrored part (emitImageQuad flips
  // it back).
  float tx0 = fx ? 1 - r.maxX() : r.minX();
  // Texture y runs down, so a region from 0 to 0.25 starts at 0.75 of an unflipped frame.
  float ty0 = fy ? r.minY() : 1 - r.maxY();
  Rect texPart(t.minX() + tx0 * t.size.width, t.minY() + ty0 * t.size.height,
               r.size.width * t.size.width, r.size.height * t.size.height);
  Rect contentPart(r.minX() * s.width, r.minY() * s.height, r.size.width * s.width,
                   r.size.height * s.height);
  emitImageQuad(sink, toWorld, frame, contentPart, texPart, getColor(), getOpacity(),
                BlendFunc::premultiplied(), fx, fy);
}

void ProgressTimer::drawRadial(QuadSink& sink, const AffineTransform& toWorld) {
  const float alpha = percentage_ / 100.0f;
  if (alpha <= 0) return;
  const ImageFrame& frame = sprite_->getFrame();
  if (alpha >= 1) {
    Size s = getContentSize();
    emitImageQuad(sink, toWorld, frame, Rect(0, 0, s.width, s.height), frame.rect, getColor(),
                  getOpacity(), BlendFunc::premultiplied(), sprite_->isFlipX(), sprite_->isFlipY());
    return;
  }
  UnitMapping map;
  map.content = getContentSize();
  map.tex = frame.rect;
  if (Texture* tex = frame.texture.get()) {
    map.texW = float(tex->pixelsWide());
    map.texH = float(tex->pixelsHigh());
  }
  map.flipX = sprite_->isFlipX();
  map.flipY = sprite_->isFlipY();

  const Vec2 c = midpoint_;
  const float side = reverse_ ? -1.0f : 1.0f;  // x of the direction; clockwise when positive
  const float sweep = alpha * 2 * kPi;
  // Angle of a direction, measured from twelve o'clock in the sweep's sense, in [0, 2 pi).
  auto angleOf = [&](Vec2 d) {
    // Passing x before y puts zero at straight up. Unreversed, right gives pi/2, and left gives
    // -pi/2, which becomes 3 pi/2.
    float a = std::atan2(side * d.x, d.y);
    return a < 0 ? a + 2 * kPi : a;
  };
  // Where the ray from the centre at an angle leaves the unit square.
  auto edgePoint = [&](float angle) {
    Vec2 d(side * std::sin(angle), std::cos(angle));
    // The nearest side ahead ends the ray. Components near zero are skipped to avoid dividing by
    // them; d has unit length, so the other one still makes t finite. From (0.5, 0.5) at pi/2, t
    // is 0.5 and the point (1, 0.5).
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
  };

  // Boundary of the swept region: start, the corners passed, end.
  struct Corner {
    float angle;
    Vec2 p;
  };
  Corner corners[4];
  int n = 0;
  for (Vec2 k : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    Vec2 d = k - c;
    // With the midpoint on a corner there is no direction to it, and the fan's centre already
    // covers it.
    if (d.x == 0 && d.y == 0) continue;
    float a = angleOf(d);
    if (!(a > 0 && a < sweep)) continue;
    // Insertion by angle (at most four corners).
    int i = n++;
    for (; i > 0 && corners[i - 1].angle > a; --i) corners[i] = corners[i - 1];
    corners[i] = {a, k};
  }
  // Room for the start, up to four corners and the end. At 50 percent about (0.5, 0.5),
  // unreversed, it holds (0.5, 1), (1, 1), (1, 0) and (0.5, 0), giving three triangles.
  Vec2 boundary[6];
  int m = 0;
  boundary[m++] = edgePoint(0);
  for (int i = 0; i < n; ++i) boundary[m++] = corners[i].p;
  boundary[m++] = edgePoint(sweep);

  uint8_t o = getOpacity();
  Color3B col = getColor();
  Color4B color{uint8_t(col.r * o / 255), uint8_t(col.g * o / 255), uint8_t(col.b * o / 255), o};
  QuadVertex centre = map.vertex(c, toWorld, color);
  for (int i = 0; i + 1 < m; ++i) {
    Quad q;
    q.v[0] = centre;
    q.v[1] = map.vertex(boundary[i], toWorld, color);
    q.v[2] = map.vertex(boundary[i + 1], toWorld, color);
    q.v[3] = q.v[2];
    sink.addQuad(frame.texture.get(), BlendFunc::premultiplied(), q);
  }
}

void ProgressTimer::describeFields(FieldSink& out) const {
  out.text("image", sprite_ ? std::string_view(sprite_->getImageName()) : std::string_view());
  out.number("percentage", percentage_);
  out.text("kind", type_ == ProgressTimerType::Bar ? "bar" : "radial");
}

}  // namespace engine
