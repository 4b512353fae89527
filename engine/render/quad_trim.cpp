/*
 * Shrinks a quad to the part that samples visible texels. The padded visible bounds become ranges
 * of s (along the bottom edge) and t (up the left one), and the four corners are then interpolated
 * anew at those limits. Quads that do not qualify pass through unchanged with a true result; false
 * tells the caller to drop the quad.
 */
#include "engine/render/quad_trim.h"

#include <algorithm>
#include <cmath>

#include "engine/base/assert.h"
#include "engine/texture/texture.h"

namespace engine {

namespace {

constexpr uint32_t kOne = 1, kOneMinusSrcColor = 0x0301, kOneMinusSrcAlpha = 0x0303;

// The part [s0, s1] of 0..1 over which a coordinate running from a0 to a1 stays within [lo, hi].
bool span(float a0, float a1, float lo, float hi, float& s0, float& s1) {
  // A constant coordinate would divide by zero below; it lies inside for its whole length or not
  // at all.
  if (a0 == a1) {
    s0 = 0, s1 = 1;
    return a0 >= lo && a0 <= hi;
  }
  float sa = (lo - a0) / (a1 - a0), sb = (hi - a0) / (a1 - a0);
  // Mirrored coordinates run downwards: from 1 to 0 within [0.25, 0.5] gives 0.75 and 0.5, swapped
  // to 0.5..0.75.
  if (sa > sb) std::swap(sa, sb);
  s0 = std::max(0.0f, sa);
  s1 = std::min(1.0f, sb);
  return s0 < s1;
}

// Exact at both ends, so an edge that is not trimmed stays where it was.
float mix(float a, float b, float t) {
  return std::lerp(a, b, t);
}

QuadVertex at(const Quad& q, float s, float t) {
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2], &tr = q.v[3];
  // Colour is taken from this corner alone, which holds because the caller has checked that all
  // four match.
  QuadVertex v = bl;
  v.x = mix(mix(bl.x, br.x, s), mix(tl.x, tr.x, s), t);
  v.y = mix(mix(bl.y, br.y, s), mix(tl.y, tr.y, s), t);
  v.u = mix(bl.u, br.u, s);
  v.v = mix(bl.v, tl.v, t);
  return v;
}

}  // namespace

bool blendKeepsDestination(BlendFunc blend) {
  return blend.dst == kOne || blend.dst == kOneMinusSrcAlpha || blend.dst == kOneMinusSrcColor;
}

bool trimToVisible(const Texture& texture, BlendFunc blend, Quad& q) {
  PM_ASSERT(texture.visibleBoundsKnown());
  if (!blendKeepsDestination(blend)) return true;
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2], &tr = q.v[3];
  if (!(bl.color == br.color && bl.color == tl.color && bl.color == tr.color)) return true;
  if (bl.v != br.v || tl.v != tr.v || bl.u != tl.u || br.u != tr.u) return true;
  const float ex = br.x + tl.x - bl.x - tr.x, ey = br.y + tl.y - bl.y - tr.y;
  // Negated so that NaN corners also leave the quad untouched.
  if (!(std::fabs(ex) < 0.01f && std::fabs(ey) < 0.01f)) return true;  // not a parallelogram

  const Texture::PixelBounds& b = texture.visibleBounds();
  if (b.width == 0 || b.height == 0) return false;
  const float w = float(texture.pixelsWide()), h = float(texture.pixelsHigh());
  if (b.x == 0 && b.y == 0 && float(b.width) == w && float(b.height) == h) return true;
  float s0, s1, t0, t1;
  // With w = 100, b.x = 20 and b.width = 30, u from 0 to 1 is kept over s = 0.19..0.51.
  if (!span(bl.u, br.u, float(b.x - 1) / w, float(b.x + b.width + 1) / w, s0, s1) ||
      !span(bl.v, tl.v, float(b.y - 1) / h, float(b.y + b.height + 1) / h, t0, t1))
    return false;
  if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return true;
  // Each new corner depends on several old ones, so they are read from a copy while q is
  // overwritten.
  const Quad original = q;
  q.v[0] = at(original, s0, t0);
  q.v[1] = at(original, s1, t0);
  q.v[2] = at(original, s0, t1);
  q.v[3] = at(original, s1, t1);
  return true;
}

}  // namespace engine
