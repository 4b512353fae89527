/*
 * Draws the picture of one ImageSpec. renderImage looks the spec's look up in a table that is
 * built on first use, sets up a canvas, a painter and a Ctx of normalised coordinates, calls the
 * look's drawing function and then adds the label where the look centres one. A drawing function
 * paints from back to front, because each shape is composited over those before it. Decoration
 * noise is seeded from constants or from the picture's size, so the same spec gives the same
 * decoration each time. Unknown looks, and unknown variants of the buttons, hands and arrows,
 * throw std::invalid_argument.
 */
#include "assets/generator/looks.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"
#include "assets/generator/text.h"

namespace assetgen {
namespace {

// ---------------------------------------------------------------- backgrounds and scenery

void lookSky(Ctx& c) {
  // The paint sets no gradient span, so the fill takes the box's own: the main colour at the top
  // edge, the second at the bottom.
  Paint p = Ctx::flat(c.c1);
  p.fillBottom = c.second(lighter(c.c1, 0.65f));
  c.pt.roundRect(0, 0, c.W, c.H, 0, p);
  // A few soft clouds high up.
  Noise n(static_cast<uint32_t>(c.s.width * 31 + c.s.height));
  // The slots keep the clouds apart: u falls in 0.15 to 0.23, 0.47 to 0.55 and 0.79 to 0.87. Each
  // round draws noise for u and then for v; another order or an extra draw moves the clouds.
  for (int i = 0; i < 3; ++i) {
    float u = 0.15f + 0.32f * i + 0.08f * n.next(), v = 0.78f + 0.15f * n.next();
    float r = 0.03f * c.W;
    Paint cloud = Ctx::flat(withAlpha(kWhite, 0.55f));
    // One union for the three circles, filled once. Filled one by one, the 0.55 white would build
    // up where they overlap, to 1 - 0.45 * 0.45, about 0.8.
    auto sdf = [&](Vec q) {
      return sdUnion(sdUnion(sdCircle(q, c.P(u, v), r),
                             sdCircle(q, {c.X(u) + 1.2f * r, c.Y(v) + 0.3f * r}, r * 0.8f)),
                     sdCircle(q, {c.X(u) - 1.1f * r, c.Y(v) + 0.35f * r}, r * 0.7f));
    };
    // The cloud reaches 2 r to the right, 1.8 r to the left and 1.1 r down, so this box holds it
    // whole while sparing the rest of the canvas.
    c.pt.fill(sdf, {c.X(u) - 3 * r, c.Y(v) - 2 * r, c.X(u) + 3 * r, c.Y(v) + 2 * r}, cloud);
  }
}

// Parameter 0 is the height of the crest and parameter 1 that of the water, as fractions from the
// bottom. wave() stays within -1 to 1, so on a canvas 1000 high a crest of 0.5 runs between y =
// 465 and 535, and the paler range 50 pixels above that.
void lookHills(Ctx& c) {
  float crest = c.param(0, 0.5f), water = c.param(1, -1);
  float amp = 0.035f * c.H;
  // A paler range behind, then the main one.
  regionBelow(
      c, [&](float x) { return c.Y(crest + 0.05f) + amp * wave(x / c.W, 0.37f); },
      Ctx::shaded(lighter(c.c1, 0.35f), 0.05f));
  regionBelow(
      c, [&](float x) { return c.Y(crest) + amp * wave(x / c.W, 0.11f); }, Ctx::shaded(c.c1, 0.1f));
  // The default of -1 means no water, and so does an explicit 0. The water comes last because it
  // covers the foot of the hills.
  if (water > 0) {
    Rgba w = c.second(Rgba{0.62f, 0.83f, 0.92f, 1});
    Paint p = Ctx::shaded(w, 0.15f);
    regionBelow(
        c, [&](float x) { return c.Y(water) + 0.004f * c.H * std::sin(x * 0.05f); }, p);
  }
}

// Parameter 0 is the height of the soil line as a fraction from the bottom; the surface swings 2 %
// of the canvas height around it.
void lookGround(Ctx& c) {
  float top = c.param(0, 0.3f);
  float amp = 0.02f * c.H;
  regionBelow(
      c, [&](float x) { return c.Y(top) + amp * wave(x / c.W, 0.73f); }, Ctx::shaded(c.c1, 0.1f));
  Rgba tuft = c.second(darker(c.c1, 0.2f));
  Noise n(7);
  int count = static_cast<int>(c.W / 24);
  // Pairs of short strokes, one pair for each 24 pixels of width: 50 on a canvas 1200 wide. The
  // factor of `top` runs from 0.1 to 0.85, so with the default 0.3 the tufts start between v =
  // 0.03 and 0.255, under the lowest dip of the surface at 0.28.
  for (int i = 0; i < count; ++i) {
    float u = n.next(), v = top * (0.1f + 0.75f * n.next());
    float r = c.m * 0.012f + 2;
    c.cap(u - 0.004f, v, u, v + 0.012f, r * 0.5f, Ctx::flat(tuft));
    c.cap(u + 0.004f, v, u + 0.008f, v + 0.014f, r * 0.5f, Ctx::flat(tuft));
  }
}

// Parameter 0 is the height of the surface. The ripple's period is set in pixels (about 180 of
// them), so a wider canvas shows more ripples and not longer ones.
void lookWater(Ctx& c) {
  float top = c.param(0, 0.92f);
  Paint p = Ctx::flat(c.c1);
  p.fillBottom = c.second(darker(c.c1, 0.2f));
  regionBelow(
      c, [&](float x) { return c.Y(top) + 0.015f * c.H * std::sin(x * 0.035f); }, p);
  Noise n(11);
  // Glints between 15 % and 90 % of the water's height. Their length is 4 % of the width, but
  // their thickness is fixed in pixels.
  for (int i = 0; i < 14; ++i) {
    float u = n.next(), v = top * (0.15f + 0.75f * n.next());
    c.cap(u, v, u + 0.04f, v, 1.5f, Ctx::flat(withAlpha(kWhite, 0.6f)));
  }
}

void lookMountain(Ctx& c) {
  float top = c.param(0, 0.97f);
  // Height of the mound at u, as a fraction of its peak: t is 0 in the middle and 1 at the sides,
  // and at u = 0.25 the power gives about 0.86. The test for t >= 1 is needed because regionBelow
  // samples a pixel beyond both sides, where the base would be negative and std::pow would return
  // NaN.
  auto profile = [&](float u) {
    float t = std::fabs(2 * u - 1);
    float p = t >= 1 ? 0.0f : std::pow(1 - std::pow(t, 2.2f), 0.6f);
    return p * (1 + 0.03f * wave(u, 0.5f));
  };
  auto topY = [&](float x) { return c.Y(top * profile(x / c.W)); };
  regionBelow(c, topY, Ctx::shaded(lighter(c.c1, 0.15f), 0.2f));
  // Sandy shore along the bottom, inside the mound.
  Rgba sand = c.second(Rgba{0.95f, 0.87f, 0.65f, 1});
  // Negative below the mound's contour. This is the plain vertical distance, without the slope
  // correction of regionBelow, and serves just to clip the shore.
  auto mound = [&](Vec q) {
    float t = topY(q.x);
    return t - q.y;
  };
  // The max is an intersection: inside the mound and below the wavy band. The band climbs to 0.085
  // at most, so the fill's box starting at 0.12 holds it.
  auto shore = [&](Vec q) {
    float band = c.Y(0.07f + 0.015f * wave(q.x / c.W, 0.9f));
    return std::max(mound(q), band - q.y);
  };
  c.pt.fill(shore, {0, c.Y(0.12f), c.W, c.H}, Ctx::flat(sand));
  // Darker grass patches.
  Noise n(static_cast<uint32_t>(c.s.height));
  // Scaling by profile(u) puts a patch's centre between 15 % and 65 % of the mound's height in its
  // own column, so none is centred in the sky near the sides.
  for (int i = 0; i < 9; ++i) {
    float u = 0.15f + 0.7f * n.next();
    float v = (0.15f + 0.5f * n.next()) * top * profile(u);
    c.pt.ellipse(c.X(u), c.Y(v), c.W * 0.03f, c.H * 0.012f, Ctx::flat(darker(c.c1, 0.12f)));
  }
}

void lookDim(Ctx& c) {
  c.pt.roundRect(0, 0, c.W, c.H, 0, Ctx::flat(c.c1));
}

// The frame is twice the painter's usual outline. It has to be set on the paint, since the
// painter's own width is fixed.
void lookPanel(Ctx& c) {
  float ow = c.pt.outlineWidth() * 2;
  Paint p = Ctx::paint(c.c1);
  p.outline = ow;
  p.outlineColour = darker(c.second(c.c1), 0.45f);
  c.pt.roundRect(ow, ow, c.W - ow, c.H - ow, c.m * 0.08f, p);
  Paint inner = Ctx::flat(withAlpha(c.second(darker(c.c1, 0.2f)), 0.5f));
  float in = c.m * 0.04f;
  c.pt.fill(
      [&](Vec q) {
        float d = sdRoundRect(q, in, in, c.W - in, c.H - in, c.m * 0.06f);
        return std::fabs(d) - 1.5f;
      },
      {in - 2, in - 2, c.W - in + 2, c.H - in + 2}, inner);
}

// ---------------------------------------------------------------- buttons and badges

void symbolPlay(Ctx& c, const Paint& p) {
  // The centroid lies at u = (0.4 + 0.4 + 0.68) / 3, about 0.49, so the triangle looks centred
  // though its corners are not.
  c.poly({{0.4f, 0.28f}, {0.4f, 0.72f}, {0.68f, 0.5f}}, p);
}

// One set of points serves both directions: for the left arrow u() mirrors about the middle, so
// the tip at 0.74 lands on 0.26.
void symbolArrow(Ctx& c, const Paint& p, bool right) {
  float s = right ? 1.0f : -1.0f;
  auto u = [&](float x) { return 0.5f + s * (x - 0.5f); };
  c.poly({{u(0.28f), 0.42f},
          {u(0.52f), 0.42f},
          {u(0.52f), 0.3f},
          {u(0.74f), 0.5f},
          {u(0.52f), 0.7f},
          {u(0.52f), 0.58f},
          {u(0.28f), 0.58f}},
         p);
}

void symbolGear(Ctx& c, const Paint& p) {
  Vec centre = c.P(0.5f, 0.5f);
  float r = c.m * 0.2f;
  // The teeth are eight thick spokes, 45 degrees apart, that start at the centre and reach 1.35 r
  // plus their own radius of 0.22 r. The hole must be subtracted after the loop, or the spokes
  // would fill it.
  auto sdf = [&](Vec q) {
    float d = sdCircle(q, centre, r);
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4;
      Vec tip{centre.x + std::cos(a) * r * 1.35f, centre.y + std::sin(a) * r * 1.35f};
      d = sdUnion(d, sdSegment(q, centre, tip, r * 0.22f));
    }
    return sdSubtract(d, sdCircle(q, centre, r * 0.42f));
  };
  c.pt.fill(sdf, {centre.x - 2 * r, centre.y - 2 * r, centre.x + 2 * r, centre.y + 2 * r}, p);
}

// Roof, then walls, then door: the walls reach up to 0.52 and so hide the middle of the roof's
// lower outline at 0.5.
void symbolHome(Ctx& c, const Paint& p) {
  c.poly({{0.26f, 0.5f}, {0.5f, 0.74f}, {0.74f, 0.5f}}, p);
  c.box(0.33f, 0.26f, 0.67f, 0.52f, 2, p);
  c.box(0.45f, 0.26f, 0.55f, 0.4f, 1, Ctx::paint(darker(p.fill, 0.4f)));
}

void symbolSpeaker(Ctx& c, const Paint& p, bool on) {
  c.poly(
      {{0.26f, 0.42f}, {0.36f, 0.42f}, {0.5f, 0.3f}, {0.5f, 0.7f}, {0.36f, 0.58f}, {0.26f, 0.58f}},
      p);
  if (on) {
    Vec centre = c.P(0.5f, 0.5f);
    for (float r : {0.12f, 0.2f}) {
      float rr = r * c.m;
      // Sound waves: a ring 5 % of the smaller side thick, cut to the part more than 0.3 rr right
      // of the centre. The two radii give two nested arcs beside the cone.
      auto arc = [&](Vec q) {
        float ring = std::fabs(sdCircle(q, centre, rr)) - c.m * 0.025f;
        return std::max(ring, centre.x + rr * 0.3f - q.x);
      };
      c.pt.fill(arc, {centre.x, centre.y - rr - 4, centre.x + rr + 4, centre.y + rr + 4}, p);
    }
  } else {
    float r = c.m * 0.03f;
    c.cap(0.56f, 0.4f, 0.74f, 0.6f, r, p);
    c.cap(0.56f, 0.6f, 0.74f, 0.4f, r, p);
  }
}

void symbolClose(Ctx& c, const Paint& p) {
  float r = c.m * 0.06f;
  c.cap(0.33f, 0.3f, 0.67f, 0.7f, r, p);
  c.cap(0.33f, 0.7f, 0.67f, 0.3f, r, p);
}

// Nine boxes in steps of 0.15 and 0.16. The grid spans u 0.3 to 0.7 and v 0.28 to 0.72, which
// centres it on the button.
void symbolLevels(Ctx& c, const Paint& p) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float u = 0.3f + 0.15f * i, v = 0.28f + 0.16f * j;
      c.box(u, v, u + 0.1f, v + 0.12f, 1.5f, p);
    }
  }
}

void symbolGlobe(Ctx& c, const Paint& p) {
  Vec centre = c.P(0.5f, 0.5f);
  float r = c.m * 0.25f;
  c.pt.circle(centre.x, centre.y, r, p);
  Paint line = Ctx::flat(darker(p.fill, 0.55f));
  // The line has a lower limit in pixels so that the meridian and the equator stay visible on
  // small buttons.
  float t = std::max(1.2f, c.m * 0.02f);
  // The contour of an ellipse less than half as wide as the globe reads as two meridians.
  // sdEllipse is approximate, so the line's thickness can vary a little along it.
  auto ring = [&](Vec q) { return std::fabs(sdEllipse(q, centre, r * 0.45f, r)) - t * 0.5f; };
  c.pt.fill(ring, {centre.x - r, centre.y - r, centre.x + r, centre.y + r}, line);
  c.pt.capsule({centre.x - r, centre.y}, {centre.x + r, centre.y}, t * 0.5f, line);
}

void lookButton(Ctx& c) {
  float ow = c.pt.outlineWidth();
  Paint body = Ctx::shaded(c.c1, 0.15f);
  c.pt.roundRect(ow * 0.5f, ow * 0.5f, c.W - ow * 0.5f, c.H - ow * 0.5f, c.m * 0.3f, body);
  c.pt.ellipse(c.X(0.5f), c.Y(0.8f), c.W * 0.32f, c.H * 0.08f, Ctx::flat(withAlpha(kWhite, 0.45f)));
  Paint sym = Ctx::paint(c.second(kWhite));
  // The symbol's outline comes from the button's colour and not from the symbol's fill, so a white
  // symbol gets a dark, matching edge.
  sym.outlineColour = darker(c.c1, 0.6f);
  // An empty variant gives a plain button. A name missing from this chain throws, so a misspelt
  // symbol cannot pass as a blank button; a new symbol needs its branch here.
  const std::string& v = c.s.variant;
  if (v == "play")
    symbolPlay(c, sym);
  else if (v == "next")
    symbolArrow(c, sym, true);
  else if (v == "prev")
    symbolArrow(c, sym, false);
  else if (v == "gear")
    symbolGear(c, sym);
  else if (v == "home")
    symbolHome(c, sym);
  else if (v == "soundon")
    symbolSpeaker(c, sym, true);
  else if (v == "soundoff")
    symbolSpeaker(c, sym, false);
  else if (v == "close")
    symbolClose(c, sym);
  else if (v == "levels")
    symbolLevels(c, sym);
  else if (v == "globe")
    symbolGlobe(c, sym);
  else if (!v.empty())
    throw std::invalid_argument("unknown button symbol '" + v + "'");
}

// A disc with an inner ring. At 100 x 100 the outline is 3, r is 48.5 and the ring lies at radius
// 38.8, 2 * 0.6 * 3 = 3.6 pixels wide.
void lookBadge(Ctx& c) {
  float ow = c.pt.outlineWidth();
  float r = c.m * 0.5f - ow * 0.5f;
  c.pt.circle(c.W * 0.5f, c.H * 0.5f, r, Ctx::shaded(c.c1, 0.15f));
  Paint ring = Ctx::flat(c.second(darker(c.c1, 0.2f)));
  c.pt.fill(
      [&](Vec q) {
        return std::fabs(sdCircle(q, {c.W * 0.5f, c.H * 0.5f}, r * 0.8f)) - ow * 0.6f;
      },
      {0, 0, c.W, c.H}, ring);
}

void lookTile(Ctx& c) {
  float ow = c.pt.outlineWidth();
  c.pt.roundRect(ow * 0.5f, ow * 0.5f, c.W - ow * 0.5f, c.H - ow * 0.5f, c.m * 0.22f,
                 Ctx::shaded(c.c1, 0.12f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.82f), c.W * 0.38f, c.H * 0.07f, Ctx::flat(withAlpha(kWhite, 0.4f)));
}

// The notched tails are drawn first: they run in to 0.16 and 0.84, and the board, from 0.08 to
// 0.92, then covers their inner ends. Their notches, at 0.06 and 0.94, stay clear of it.
void lookBanner(Ctx& c) {
  Rgba tail = c.second(darker(c.c1, 0.15f));
  c.poly({{0.0f, 0.2f}, {0.16f, 0.2f}, {0.16f, 0.62f}, {0.0f, 0.62f}, {0.06f, 0.41f}},
         Ctx::paint(tail));
  c.poly({{1.0f, 0.2f}, {0.84f, 0.2f}, {0.84f, 0.62f}, {1.0f, 0.62f}, {0.94f, 0.41f}},
         Ctx::paint(tail));
  c.box(0.08f, 0.3f, 0.92f, 0.94f, c.m * 0.15f, Ctx::shaded(c.c1, 0.1f));
}

void lookSplash(Ctx& c) {
  // In this look the second colour belongs to the ground, so the sky is drawn from a copy of the
  // spec without it; otherwise lookSky would fade into the ground's colour. Ctx holds a reference
  // to the spec, so the copy must live as long as skyCtx is used.
  ImageSpec sky = c.s;
  sky.colour2.reset();
  Ctx skyCtx{c.pt, sky, c.W, c.H, c.m, c.c1};
  lookSky(skyCtx);
  regionBelow(
      c, [&](float x) { return c.Y(0.28f) + 0.03f * c.H * wave(x / c.W, 0.2f); },
      Ctx::shaded(c.second(Rgba{0.66f, 0.86f, 0.54f, 1}), 0.12f));
  c.pt.circle(c.X(0.82f), c.Y(0.8f), c.m * 0.08f, Ctx::paint(Rgba{0.98f, 0.89f, 0.56f, 1}));
}

// ---------------------------------------------------------------- plants

void treeTrunk(Ctx& c, float topV, float halfWidth) {
  // Shared by lookTree and lookPine, which call it before the foliage so that the foliage hides
  // the trunk's upper end. `topV` is a height from the bottom, `halfWidth` a fraction of the
  // width.
  c.box(0.5f - halfWidth, 0.0f, 0.5f + halfWidth, topV, c.W * halfWidth * 0.6f,
        Ctx::shaded(c.second(kBark), 0.1f));
}

void lookTree(Ctx& c) {
  float ow = c.pt.outlineWidth();
  // The crown is sized by whichever side is tighter. For 200 x 300 r is min(60, 72) = 60, the
  // outline 4 and cy = 73, so the crown's top is at y = 73 - 66 = 7 and the trunk runs up to v =
  // 0.76, hidden behind the crown's middle.
  float r = std::min(c.W * 0.3f, c.H * 0.24f);
  float cy = r * 1.15f + ow;
  treeTrunk(c, 1 - cy / c.H, 0.08f);
  Vec main{c.W * 0.5f, cy};
  Vec left{c.W * 0.5f - r * 0.75f, cy + r * 0.45f}, right{c.W * 0.5f + r * 0.75f, cy + r * 0.4f};
  auto crown = [&](Vec q) {
    return sdUnion(sdCircle(q, main, r * 1.1f),
                   sdUnion(sdCircle(q, left, r * 0.8f), sdCircle(q, right, r * 0.8f)));
  };
  c.pt.fill(crown, {0, 0, c.W, cy + r * 1.4f}, Ctx::shaded(lighter(c.c1, 0.1f), 0.12f));
  Noise n(static_cast<uint32_t>(c.s.width + c.s.height * 7));
  // Specks at a random angle and up to 0.6 r from the middle of the main circle, whose radius is
  // 1.1 r, so they stay on the crown. The angle is drawn before the distance.
  for (int i = 0; i < 4; ++i) {
    float a = n.next() * 2 * kPi, d = n.next() * r * 0.6f;
    c.pt.circle(main.x + std::cos(a) * d, main.y + std::sin(a) * d, std::max(1.5f, r * 0.09f),
                Ctx::flat(darker(c.c1, 0.15f)));
  }
}

// The tiers go from the lowest to the highest, each painted over the tip of the one below: the
// second starts at 0.42 where the first ends at 0.62.
void lookPine(Ctx& c) {
  treeTrunk(c, 0.25f, 0.07f);
  Paint p = Ctx::shaded(lighter(c.c1, 0.05f), 0.12f);
  c.poly({{0.06f, 0.16f}, {0.94f, 0.16f}, {0.5f, 0.62f}}, p);
  c.poly({{0.14f, 0.42f}, {0.86f, 0.42f}, {0.5f, 0.82f}}, p);
  c.poly({{0.24f, 0.64f}, {0.76f, 0.64f}, {0.5f, 0.99f}}, p);
}

void lookCrown(Ctx& c) {
  float ow = c.pt.outlineWidth();
  float r = std::min(c.W, c.H) * 0.3f;
  std::vector<Vec> blobs{{c.W * 0.5f, c.H * 0.42f},
                         {c.W * 0.5f - r * 0.95f, c.H * 0.58f},
                         {c.W * 0.5f + r * 0.95f, c.H * 0.58f},
                         {c.W * 0.5f - r * 0.5f, c.H * 0.3f},
                         {c.W * 0.5f + r * 0.5f, c.H * 0.3f}};
  // The first blob is the large middle one. The distance starts at 1e9, far beyond a canvas, so
  // the first union replaces it.
  auto sdf = [&](Vec q) {
    float d = 1e9f;
    for (size_t i = 0; i < blobs.size(); ++i)
      d = sdUnion(d, sdCircle(q, blobs[i], (i == 0 ? 1.2f : 0.85f) * r - ow));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(lighter(c.c1, 0.1f), 0.15f));
}

void lookTrunk(Ctx& c) {
  Paint p = Ctx::shaded(c.c1, 0.12f);
  c.box(0.3f, 0.0f, 0.7f, 0.98f, c.W * 0.15f, p);
  c.cap(0.55f, 0.6f, 0.88f, 0.8f, c.W * 0.08f, p);
}

// A carrot in the ground: its leaves and the top of the root show; the base is the soil line.
void lookCarrot(Ctx& c) {
  // The leaves come first and meet at v = 0.3, within the root's height of 0.36, so the root drawn
  // later covers where they join.
  Paint leaf = Ctx::paint(c.second(kLeaf));
  float r = c.W * 0.09f;
  c.cap(0.5f, 0.3f, 0.22f, 0.9f, r, leaf);
  // Taking r off the end point lets the capsule's round end stop at 0.99 instead of crossing the
  // top edge.
  c.cap(0.5f, 0.3f, 0.5f, 0.99f - r / c.H, r, leaf);
  c.cap(0.5f, 0.3f, 0.78f, 0.88f, r, leaf);
  // An ellipse centred on the bottom edge and cut off there. The cut counts as an edge of the
  // shape, so the outline runs along the soil line too.
  auto root = [&](Vec q) {
    return std::max(sdEllipse(q, c.P(0.5f, 0.0f), c.W * 0.4f, c.H * 0.36f), q.y - c.H);
  };
  c.pt.fill(root, {0, c.Y(0.37f), c.W, c.H}, Ctx::shaded(c.c1, 0.08f));
  Paint line = Ctx::flat(darker(c.c1, 0.3f));
  c.cap(0.3f, 0.14f, 0.42f, 0.14f, 0.8f, line);
  c.cap(0.55f, 0.24f, 0.66f, 0.24f, 0.8f, line);
}

void lookFruit(Ctx& c) {
  // Stalk before fruit: the body's top is at 0.42 + 0.4 = 0.82, where the stalk starts, so its
  // rounded foot disappears behind the body.
  c.cap(0.5f, 0.82f, 0.5f, 0.99f, c.W * 0.05f, Ctx::paint(kBark));
  c.pt.ellipse(c.X(0.5f), c.Y(0.42f), c.W * 0.44f, c.H * 0.4f, Ctx::shaded(c.c1, 0.12f));
  c.pt.ellipse(c.X(0.72f), c.Y(0.9f), c.W * 0.22f, c.H * 0.08f, Ctx::paint(c.second(kLeaf)));
  c.pt.ellipse(c.X(0.36f), c.Y(0.55f), c.W * 0.08f, c.H * 0.12f,
               Ctx::flat(withAlpha(kWhite, 0.5f)));
}

void lookSun(Ctx& c) {
  Vec centre = c.P(0.5f, 0.5f);
  float r = c.m * 0.3f;
  Paint ray = Ctx::paint(c.second(Rgba{0.97f, 0.76f, 0.48f, 1}));
  // Twelve rays, 30 degrees apart and 0.12 radians to either side of their axis. With a smaller
  // side of 100 the disc's radius is 30, the rays' base lies at 31.5 and their tips at 48.
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6, b = 0.12f;
    auto at = [&](float ang, float rad) {
      return Vec{centre.x + std::cos(ang) * rad, centre.y + std::sin(ang) * rad};
    };
    c.pt.polygon({at(a - b, r * 1.05f), at(a, c.m * 0.48f), at(a + b, r * 1.05f)}, ray);
  }
  c.pt.circle(centre.x, centre.y, r, Ctx::shaded(c.c1, 0.08f));
  c.pt.circle(centre.x - r * 0.35f, centre.y - r * 0.15f, r * 0.09f, Ctx::flat(kInk));
  c.pt.circle(centre.x + r * 0.35f, centre.y - r * 0.15f, r * 0.09f, Ctx::flat(kInk));
  // A thin ring of which just the part lower than 0.15 r below the centre is kept. y grows
  // downwards, so what remains is the bottom arc, a smile.
  auto smile = [&](Vec q) {
    return std::max(std::fabs(sdCircle(q, centre, r * 0.55f)) - r * 0.05f,
                    centre.y + r * 0.15f - q.y);
  };
  c.pt.fill(smile, {centre.x - r, centre.y, centre.x + r, centre.y + r}, Ctx::flat(kInk));
}

// ---------------------------------------------------------------- people

void drawFace(Ctx& c, Vec centre, float r, const Rgba& skin, const Rgba& hair, bool open) {
  // Centre and radius are in pixels, unlike the fractions most looks pass to Ctx, so a head stays
  // round on a canvas of uneven sides. The looks with people share this function.
  c.pt.circle(centre.x, centre.y, r, Ctx::paint(skin));
  // Hair: the part of the head's own circle more than 0.35 r above the centre, so its outer edge
  // follows the head exactly.
  auto cap = [&](Vec q) { return std::max(sdCircle(q, centre, r), q.y - (centre.y - r * 0.35f)); };
  c.pt.fill(cap, {centre.x - r, centre.y - r, centre.x + r, centre.y}, Ctx::paint(hair));
  // The lower limits in pixels here and below keep the eyes and the mouth from vanishing on small
  // faces.
  float er = std::max(1.0f, r * 0.11f);
  for (float side : {-1.0f, 1.0f}) {
    float ex = centre.x + side * r * 0.38f, ey = centre.y + r * 0.05f;
    if (open)
      c.pt.circle(ex, ey, er, Ctx::flat(kInk));
    else
      c.pt.capsule({ex - er * 1.3f, ey}, {ex + er * 1.3f, ey}, std::max(0.6f, er * 0.4f),
                   Ctx::flat(kInk));
    c.pt.circle(centre.x + side * r * 0.55f, centre.y + r * 0.38f, r * 0.13f,
                Ctx::flat(withAlpha(kPink, 0.8f)));
  }
  // The mouth's circle is centred 0.1 r below the face's centre with a radius of 0.42 r, so its
  // lowest point is at 0.52 r; cutting at 0.32 r leaves a shallow arc.
  auto smile = [&](Vec q) {
    return std::max(std::fabs(sdCircle(q, {centre.x, centre.y + r * 0.1f}, r * 0.42f)) -
                        std::max(0.6f, r * 0.05f),
                    centre.y + r * 0.32f - q.y);
  };
  c.pt.fill(smile, {centre.x - r, centre.y, centre.x + r, centre.y + r}, Ctx::flat(kInk));
}

// The face rests on the bottom edge, and a taller canvas leaves room above it. At 100 x 120 the
// outline is 3, r is 48.5 and the centre is at y = 70. A variant other than "closed" means open
// eyes; it does not throw.
void lookFace(Ctx& c) {
  float ow = c.pt.outlineWidth();
  float r = std::min(c.W, c.H) * 0.5f - ow * 0.5f;
  drawFace(c, {c.W * 0.5f, c.H - r - ow * 0.5f}, r, c.c1, c.second(kBark), c.s.variant != "closed");
}

// A body in a shirt and dungarees, standing on two booted legs; with `head` > 0 the top part of
// that height is the head.
void lookFigure(Ctx& c) {
  // Parameter 0 is the head's share of the height and moves the clothes with it: a head of 0.3
  // puts the torso's top at 0.7 and the bib's at 0.34 + 0.36 * 0.62 = 0.56. Without a head the
  // torso fills the canvas to its top.
  float head = c.param(0, 0.0f);
  float torsoTop = 1 - head;
  Rgba legs = c.second(kDenim), boots{0.52f, 0.38f, 0.3f, 1};
  float lr = c.W * 0.13f;
  // Adding lr / H lifts the end point by the capsule's radius, so the leg's round end stops at v =
  // 0.06, behind the boot drawn next.
  for (float u : {0.36f, 0.64f}) c.cap(u, 0.4f, u, 0.06f + lr / c.H, lr, Ctx::shaded(legs, 0.1f));
  for (float u : {0.33f, 0.67f})
    c.ell(u, 0.045f, 0.16f, 0.04f + c.pt.outlineWidth() / c.H, Ctx::shaded(boots, 0.1f));
  c.box(0.2f, 0.34f, 0.8f, torsoTop, c.W * 0.22f, Ctx::shaded(c.c1, 0.1f));
  // The dungarees' bib and straps over the shirt.
  float bibTop = 0.34f + (torsoTop - 0.34f) * 0.62f;
  c.box(0.27f, 0.32f, 0.73f, bibTop, c.W * 0.08f, Ctx::shaded(legs, 0.08f));
  float strap = std::max(0.8f, c.W * 0.04f);
  c.cap(0.32f, bibTop - 0.01f, 0.3f, torsoTop - 0.04f, strap, Ctx::flat(darker(legs, 0.12f)));
  c.cap(0.68f, bibTop - 0.01f, 0.7f, torsoTop - 0.04f, strap, Ctx::flat(darker(legs, 0.12f)));
  for (float u : {0.34f, 0.66f})
    c.circ(u, bibTop - 0.02f, std::max(0.02f, 0.035f), Ctx::flat(Rgba{0.98f, 0.86f, 0.55f, 1}));
  c.box(0.4f, 0.36f + (bibTop - 0.36f) * 0.2f, 0.6f, 0.36f + (bibTop - 0.36f) * 0.6f, 1.5f,
        Ctx::flat(darker(legs, 0.1f)));
  if (head > 0) {
    // The width also limits the head: on 100 x 300 with a head of 0.3 the height allows a radius
    // of 45 and the width 42, so 42 is taken.
    float r = std::min(head * c.H * 0.5f, c.W * 0.42f);
    drawFace(c, {c.W * 0.5f, r + c.pt.outlineWidth() * 0.5f}, r, kSkin, kBark, true);
  }
}

void lookArm(Ctx& c) {
  // The sleeve's end point lies one radius below the top, so its round end just touches the edge.
  // The hand is drawn afterwards near the bottom edge and covers the sleeve wherever they overlap.
  float r = c.W * 0.36f;
  c.cap(0.5f, 1 - r / c.H, 0.5f, 0.3f, r, Ctx::paint(c.c1));
  float hr = c.W * 0.42f;
  c.pt.circle(c.X(0.5f), c.H - hr - 0.5f, hr, Ctx::paint(c.second(kSkin)));
}

void lookEye(Ctx& c) {
  float rx = c.W * 0.5f - 1, ry = c.H * 0.5f - 1;
  // The main colour is the lid's and shows on a closed eye. An open eye takes the second colour,
  // or white, for its ball and leaves the main colour unused.
  if (c.s.variant == "closed") {
    c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, rx, ry, Ctx::paint(c.c1));
    c.pt.capsule({c.W * 0.15f, c.H * 0.55f}, {c.W * 0.85f, c.H * 0.55f},
                 std::max(0.7f, c.H * 0.07f), Ctx::flat(kInk));
  } else {
    c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, rx, ry, Ctx::paint(c.second(kWhite)));
    float pr = std::min(rx, ry) * 0.55f;
    // Offsets here are in pixels with y down, so 0.55 and 0.55 set the pupil slightly right and
    // low; the highlight sits towards its upper left.
    c.pt.circle(c.W * 0.55f, c.H * 0.55f, pr, Ctx::flat(kInk));
    c.pt.circle(c.W * 0.55f - pr * 0.35f, c.H * 0.55f - pr * 0.35f, pr * 0.3f, Ctx::flat(kWhite));
  }
}

void lookCharacter(Ctx& c) {
  Rgba shirt = c.c1, hat = c.second(Rgba{0.98f, 0.86f, 0.55f, 1});
  float lr = c.W * 0.055f;
  // Torch held up in the left hand; its top is where a flame sprite sits.
  c.cap(0.47f, 0.7f, 0.47f, 0.995f - lr / c.H, c.W * 0.025f, Ctx::paint(kBark));
  c.cap(0.62f, 0.37f, 0.62f, 0.05f, lr, Ctx::paint(kDenim));
  c.cap(0.78f, 0.37f, 0.78f, 0.05f, lr, Ctx::paint(kDenim));
  c.pt.ellipse(c.X(0.6f), c.Y(0.035f), c.W * 0.07f, c.H * 0.025f,
               Ctx::paint(Rgba{0.5f, 0.38f, 0.3f, 1}));
  c.pt.ellipse(c.X(0.8f), c.Y(0.035f), c.W * 0.07f, c.H * 0.025f,
               Ctx::paint(Rgba{0.5f, 0.38f, 0.3f, 1}));
  c.cap(0.86f, 0.62f, 0.9f, 0.42f, lr, Ctx::paint(shirt));
  c.pt.circle(c.X(0.9f), c.Y(0.41f), lr * 1.1f, Ctx::paint(kSkin));
  c.box(0.56f, 0.34f, 0.86f, 0.66f, c.W * 0.06f, Ctx::shaded(shirt, 0.1f));
  c.box(0.6f, 0.34f, 0.82f, 0.55f, c.W * 0.03f, Ctx::shaded(kDenim, 0.08f));
  c.cap(0.62f, 0.54f, 0.61f, 0.65f, std::max(0.8f, c.W * 0.012f), Ctx::flat(darker(kDenim, 0.12f)));
  c.cap(0.8f, 0.54f, 0.81f, 0.65f, std::max(0.8f, c.W * 0.012f), Ctx::flat(darker(kDenim, 0.12f)));
  for (float u : {0.63f, 0.79f})
    c.pt.circle(c.X(u), c.Y(0.535f), std::max(1.0f, c.W * 0.012f),
                Ctx::flat(Rgba{0.98f, 0.86f, 0.55f, 1}));
  // This arm is drawn after the torso and its hand after the torch, so the hand closes over the
  // handle at u = 0.47.
  c.cap(0.58f, 0.63f, 0.47f, 0.8f, lr, Ctx::paint(shirt));
  c.pt.circle(c.X(0.47f), c.Y(0.81f), lr * 1.15f, Ctx::paint(kSkin));
  float r = c.W * 0.16f;
  Vec head = c.P(0.71f, 0.76f);
  drawFace(c, head, r, kSkin, kBark, true);
  // The hat must follow drawFace, as it covers part of the hair. The brim lies 0.75 r above the
  // head's centre, and the crown rises from there to 1.45 r.
  c.pt.ellipse(head.x, head.y - r * 0.75f, r * 1.5f, r * 0.25f, Ctx::paint(hat));
  c.pt.roundRect(head.x - r * 0.7f, head.y - r * 1.45f, head.x + r * 0.7f, head.y - r * 0.75f,
                 r * 0.3f, Ctx::paint(hat));
}

// A seated rower pulling an oar; the frame number (1..7) sets the stroke.
void lookRower(Ctx& c) {
  float frame = c.param(0, 1);
  // Frame 1 gives 0, frame 4 gives 1 and frame 7 gives 0 again, so the stroke ends where it began.
  // Numbers outside 1 to 7 swing the other way: frame 8 gives -0.5.
  float swing = std::sin(kPi * (frame - 1) / 6.0f);  // 0 .. 1 .. 0 over the seven frames
  Rgba shirt = c.c1;
  float r = c.W * 0.2f;
  Vec head = c.P(0.5f, 0.6f + r / c.H);
  drawFace(c, head, r, kSkin, c.second(kBark), true);
  c.box(0.28f, 0.0f, 0.72f, 0.6f, c.W * 0.15f, Ctx::shaded(shirt, 0.1f));
  // The grip moves right while the oar's foot moves left: frame 1 has them at u = 0.3 and 0.95,
  // frame 4 at 0.7 and 0.05. Both arms end at the grip, and the hand goes over their meeting
  // point.
  float gripU = 0.3f + 0.4f * swing, gripV = 0.4f + 0.08f * swing;
  c.cap(gripU, gripV, 0.95f - 0.9f * swing, 0.02f, std::max(1.2f, c.W * 0.045f), Ctx::paint(kBark));
  c.cap(0.38f, 0.52f, gripU, gripV, c.W * 0.07f, Ctx::paint(shirt));
  c.cap(0.62f, 0.52f, gripU, gripV, c.W * 0.07f, Ctx::paint(shirt));
  c.pt.circle(c.X(gripU), c.Y(gripV), c.W * 0.07f, Ctx::paint(kSkin));
}

// ---------------------------------------------------------------- animals

void lookSheep(Ctx& c) {
  Rgba wool = c.c1, dark = c.second(Rgba{0.4f, 0.4f, 0.5f, 1});
  float lr = c.W * 0.04f;
  for (float u : {0.3f, 0.42f, 0.64f, 0.76f})
    c.cap(u, 0.35f, u, lr / c.H + 0.01f, lr, Ctx::paint(dark));
  std::vector<std::pair<Vec, float>> puffs;
  // Five columns of puffs from u = 0.3 to 0.78; the upper row alternates between v = 0.64 and
  // 0.76, which makes the back bumpy.
  for (int i = 0; i < 5; ++i) {
    float u = 0.3f + 0.12f * i;
    puffs.push_back({c.P(u, 0.7f + 0.06f * ((i % 2) ? 1 : -1)), c.m * 0.2f});
    puffs.push_back({c.P(u, 0.45f), c.m * 0.18f});
  }
  // A union of the puffs gives one outline around the whole fleece. Drawn as separate circles,
  // each would show its own ring.
  auto body = [&](Vec q) {
    float d = 1e9f;
    for (auto& [p, r] : puffs) d = sdUnion(d, sdCircle(q, p, r));
    return d;
  };
  c.pt.fill(body, {0, 0, c.W, c.H}, Ctx::shaded(wool, 0.08f));
  c.pt.ellipse(c.X(0.17f), c.Y(0.62f), c.W * 0.12f, c.H * 0.16f, Ctx::paint(dark));
  c.pt.ellipse(c.X(0.2f), c.Y(0.8f), c.W * 0.08f, c.H * 0.05f, Ctx::paint(dark));
  c.pt.circle(c.X(0.14f), c.Y(0.66f), std::max(1.0f, c.m * 0.03f), Ctx::flat(kWhite));
}

void lookShadow(Ctx& c) {
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.5f - 0.5f, c.H * 0.5f - 0.5f, Ctx::flat(c.c1));
}

void lookPig(Ctx& c) {
  Rgba pink = c.c1, snout = c.second(darker(c.c1, 0.12f));
  c.pt.ellipse(c.X(0.58f), c.Y(0.38f), c.W * 0.38f, c.H * 0.32f, Ctx::shaded(pink, 0.08f));
  // The ears come before the head so that the head's circle covers their inner parts; the snout
  // follows the head for the opposite reason.
  c.poly({{0.16f, 0.82f}, {0.24f, 0.98f}, {0.34f, 0.84f}}, Ctx::paint(snout));
  c.poly({{0.4f, 0.84f}, {0.5f, 0.98f}, {0.56f, 0.8f}}, Ctx::paint(snout));
  c.pt.circle(c.X(0.34f), c.Y(0.62f), c.m * 0.28f, Ctx::paint(pink));
  c.pt.ellipse(c.X(0.24f), c.Y(0.52f), c.W * 0.1f, c.H * 0.08f, Ctx::paint(snout));
  c.pt.circle(c.X(0.22f), c.Y(0.52f), std::max(1.0f, c.m * 0.02f), Ctx::flat(kInk));
  c.pt.circle(c.X(0.27f), c.Y(0.52f), std::max(1.0f, c.m * 0.02f), Ctx::flat(kInk));
  c.pt.circle(c.X(0.3f), c.Y(0.72f), std::max(1.0f, c.m * 0.03f), Ctx::flat(kInk));
  c.pt.circle(c.X(0.44f), c.Y(0.72f), std::max(1.0f, c.m * 0.03f), Ctx::flat(kInk));
}

void lookCow(Ctx& c) {
  Rgba coat = c.c1, spot = c.second(Rgba{0.35f, 0.33f, 0.42f, 1});
  float lr = c.W * 0.04f;
  for (float u : {0.22f, 0.34f, 0.72f, 0.84f})
    c.cap(u, 0.45f, u, lr / c.H + 0.01f, lr, Ctx::paint(coat));
  c.cap(0.93f, 0.8f, 0.98f, 0.45f, std::max(1.0f, c.W * 0.015f), Ctx::paint(spot));
  c.pt.ellipse(c.X(0.62f), c.Y(0.33f), c.W * 0.08f, c.H * 0.07f, Ctx::paint(kPink));
  // The body's rectangle is kept in pixels because the spots below are clipped against exactly the
  // same shape.
  float x0 = c.X(0.1f), x1 = c.X(0.95f), y0 = c.Y(0.92f), y1 = c.Y(0.35f), r = c.H * 0.2f;
  c.pt.roundRect(x0, y0, x1, y1, r, Ctx::shaded(coat, 0.06f));
  std::vector<std::pair<Vec, Vec>> spots{{c.P(0.35f, 0.75f), {c.W * 0.1f, c.H * 0.12f}},
                                         {c.P(0.7f, 0.62f), {c.W * 0.12f, c.H * 0.15f}},
                                         {c.P(0.9f, 0.85f), {c.W * 0.08f, c.H * 0.1f}}};
  for (const auto& spotAndRadius : spots) {
    Vec p = spotAndRadius.first, rr = spotAndRadius.second;
    // Intersecting with the body keeps the spots on the coat: the third reaches u = 0.9 + 0.08 =
    // 0.98, past the body's right side at 0.95.
    auto sdf = [&](Vec q) {
      return std::max(sdEllipse(q, p, rr.x, rr.y), sdRoundRect(q, x0, y0, x1, y1, r));
    };
    c.pt.fill(sdf, {p.x - rr.x, p.y - rr.y, p.x + rr.x, p.y + rr.y}, Ctx::flat(spot));
  }
}

void lookCowFace(Ctx& c) {
  Rgba coat = c.c1, horn = c.second(Rgba{0.98f, 0.9f, 0.65f, 1});
  // Horns and ears first, then the head over their roots, then the muzzle over the head.
  c.cap(0.3f, 0.78f, 0.18f, 0.96f, c.W * 0.05f, Ctx::paint(horn));
  c.cap(0.7f, 0.78f, 0.82f, 0.96f, c.W * 0.05f, Ctx::paint(horn));
  c.pt.ellipse(c.X(0.12f), c.Y(0.66f), c.W * 0.12f, c.H * 0.07f, Ctx::paint(coat));
  c.pt.ellipse(c.X(0.88f), c.Y(0.66f), c.W * 0.12f, c.H * 0.07f, Ctx::paint(coat));
  c.pt.ellipse(c.X(0.5f), c.Y(0.55f), c.W * 0.34f, c.H * 0.36f, Ctx::shaded(coat, 0.06f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.25f), c.W * 0.3f, c.H * 0.18f, Ctx::paint(kPink));
  for (float u : {0.4f, 0.6f})
    c.pt.circle(c.X(u), c.Y(0.25f), std::max(1.0f, c.m * 0.03f), Ctx::flat(darker(kPink, 0.5f)));
  for (float u : {0.36f, 0.64f})
    c.pt.circle(c.X(u), c.Y(0.6f), std::max(1.0f, c.m * 0.045f), Ctx::flat(kInk));
}

void lookCatBody(Ctx& c) {
  Rgba fur = c.c1, stripe = c.second(darker(c.c1, 0.18f));
  // Two overlapping ellipses, haunches and chest, joined before the fill so that no outline
  // crosses the body where they meet.
  auto body = [&](Vec q) {
    return sdUnion(sdEllipse(q, c.P(0.5f, 0.38f), c.W * 0.46f, c.H * 0.37f),
                   sdEllipse(q, c.P(0.5f, 0.72f), c.W * 0.32f, c.H * 0.27f));
  };
  c.pt.fill(body, {0, 0, c.W, c.H}, Ctx::shaded(fur, 0.08f));
  for (float v : {0.5f, 0.62f})
    c.cap(0.2f, v, 0.32f, v - 0.03f, std::max(1.0f, c.W * 0.025f), Ctx::flat(stripe));
  c.pt.ellipse(c.X(0.36f), c.Y(0.06f), c.W * 0.12f, c.H * 0.06f, Ctx::paint(lighter(fur, 0.4f)));
  c.pt.ellipse(c.X(0.64f), c.Y(0.06f), c.W * 0.12f, c.H * 0.06f, Ctx::paint(lighter(fur, 0.4f)));
}

void lookCatFace(Ctx& c) {
  Rgba fur = c.c1;
  c.poly({{0.12f, 0.55f}, {0.16f, 0.99f}, {0.44f, 0.78f}}, Ctx::paint(fur));
  c.poly({{0.88f, 0.55f}, {0.84f, 0.99f}, {0.56f, 0.78f}}, Ctx::paint(fur));
  c.pt.ellipse(c.X(0.5f), c.Y(0.42f), c.W * 0.42f, c.H * 0.4f, Ctx::shaded(fur, 0.06f));
  // Both radii are taken from the smaller side, so the eyes keep their 2 to 3 proportion on a
  // canvas of uneven sides, while the head stretches with it.
  for (float u : {0.34f, 0.66f})
    c.pt.ellipse(c.X(u), c.Y(0.48f), c.m * 0.06f, c.m * 0.09f, Ctx::flat(kInk));
  c.poly({{0.45f, 0.36f}, {0.55f, 0.36f}, {0.5f, 0.3f}}, Ctx::flat(kPink));
  Paint whisker = Ctx::flat(withAlpha(kInk, 0.8f));
  float t = std::max(0.5f, c.m * 0.012f);
  // `side` mirrors the whiskers about u = 0.5, with two on either cheek.
  for (float side : {-1.0f, 1.0f}) {
    c.cap(0.5f + side * 0.12f, 0.3f, 0.5f + side * 0.45f, 0.36f, t, whisker);
    c.cap(0.5f + side * 0.12f, 0.27f, 0.5f + side * 0.45f, 0.24f, t, whisker);
  }
  c.poly({{0.4f, 0.22f}, {0.5f, 0.17f}, {0.6f, 0.22f}, {0.5f, 0.2f}}, Ctx::flat(kInk));
}

void lookTail(Ctx& c) {
  std::vector<Vec> pts{c.P(0.12f, 0.06f), c.P(0.5f, 0.18f), c.P(0.78f, 0.42f), c.P(0.8f, 0.72f),
                       c.P(0.6f, 0.9f)};
  float r = c.W * 0.1f;
  // Five points make four thick segments, hence the `i + 1` in the bound. Their round ends fill
  // the bends, and the union leaves one outline along the whole tail.
  auto sdf = [&](Vec q) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = sdUnion(d, sdSegment(q, pts[i], pts[i + 1], r));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::paint(c.c1));
}

// ---------------------------------------------------------------- machines and buildings

// A windmill's tower: a tapering wall of boards, a cap roof on top (where the sails turn), an
// arched door and a round window.
void lookTower(Ctx& c) {
  Rgba wall = c.c1, roof = c.second(Rgba{0.95f, 0.6f, 0.6f, 1});
  auto body = [&](Vec q) {
    return sdPolygon(q, {c.P(0.12f, 0.0f), c.P(0.88f, 0.0f), c.P(0.72f, 0.84f), c.P(0.28f, 0.84f)});
  };
  c.shape(body, Ctx::shaded(wall, 0.12f));
  Paint board = Ctx::flat(withAlpha(darker(wall, 0.2f), 0.7f));
  // Board lines at v = 0.12, 0.24 and so on up to 0.72. Adding 2 to the wall's distance shrinks it
  // by 2 pixels, so the lines end short of its very edge; 0.8 is half of a line's thickness.
  for (float v = 0.12f; v < 0.8f; v += 0.12f)
    c.pt.fill([&](Vec q) { return std::max(body(q) + 2, std::fabs(q.y - c.Y(v)) - 0.8f); },
              {0, c.Y(v) - 2, c.W, c.Y(v) + 2}, board);
  // The roof is the part above v = 0.82 of an ellipse that peaks at 0.84 + 0.15 = 0.99. The ledge
  // drawn next, from 0.8 to 0.85, hides the flat cut.
  c.shape(
      [&](Vec q) {
        float cap = sdEllipse(q, c.P(0.5f, 0.84f), 0.34f * c.W, 0.15f * c.H);
        return std::max(cap, q.y - c.Y(0.82f));
      },
      Ctx::shaded(roof, 0.12f));
  c.box(0.2f, 0.8f, 0.8f, 0.85f, 2, Ctx::paint(darker(roof, 0.15f)));
  // The arch's radius of 0.12 of the width equals half the door's width, 0.38 to 0.62, so the
  // circle runs into the straight sides without a step.
  c.shape(
      [&](Vec q) {
        float arch = sdCircle(q, c.P(0.5f, 0.16f), 0.12f * c.W);
        return sdUnion(arch, sdRoundRect(q, c.X(0.38f), c.Y(0.16f), c.X(0.62f), c.H, 1));
      },
      Ctx::shaded(kBark, 0.1f));
  c.pt.circle(c.X(0.5f), c.Y(0.5f), c.m * 0.12f, Ctx::paint(kGlass));
  c.pt.capsule(c.P(0.5f, 0.5f), {c.X(0.5f), c.Y(0.5f) - c.m * 0.1f}, 0.6f,
               Ctx::flat(darker(kGlass, 0.4f)));
}

void lookBlades(Ctx& c) {
  Rgba sail = c.c1, hub = c.second(kBark);
  Vec centre{c.W * 0.5f, c.H * 0.5f};
  float len = c.m * 0.47f;
  for (int i = 0; i < 4; ++i) {
    // Starting at 45 degrees sets the sails as an X. `dir` points along a sail and `side` is the
    // same vector turned by a quarter, so at() can describe each sail in its own axes.
    float a = kPi / 4 + i * kPi / 2;
    Vec dir{std::cos(a), std::sin(a)}, side{-std::sin(a), std::cos(a)};
    auto at = [&](float along, float across) {
      return Vec{centre.x + dir.x * along + side.x * across,
                 centre.y + dir.y * along + side.y * across};
    };
    // The sail lies mostly to one side of its spar, the same side on all four. At 200 x 200 its
    // farthest corner is at (94, 22.4), 96.6 from the centre and so within the half side of 100:
    // the picture can turn about its centre without losing a corner.
    float w = c.m * 0.07f;
    c.pt.polygon(
        {at(c.m * 0.08f, 0), at(len * 0.35f, w * 1.6f), at(len, w * 1.6f), at(len, -w * 0.2f)},
        Ctx::shaded(sail, 0.08f));
    c.pt.capsule(centre, at(len, 0), std::max(1.0f, c.m * 0.015f), Ctx::paint(hub));
  }
  c.pt.circle(centre.x, centre.y, c.m * 0.08f, Ctx::paint(hub));
}

void lookTruck(Ctx& c) {
  Rgba cab = c.c1, cargo = c.second(Rgba{0.98f, 0.9f, 0.62f, 1});
  c.box(0.02f, 0.3f, 0.62f, 0.96f, c.m * 0.06f, Ctx::shaded(cargo, 0.08f));
  for (float u : {0.17f, 0.32f, 0.47f})
    c.cap(u, 0.4f, u, 0.86f, std::max(1.0f, c.W * 0.008f), Ctx::flat(darker(cargo, 0.25f)));
  c.box(0.62f, 0.3f, 0.98f, 0.75f, c.m * 0.1f, Ctx::shaded(cab, 0.1f));
  c.box(0.7f, 0.5f, 0.92f, 0.7f, c.m * 0.04f, Ctx::paint(kGlass));
  // The chassis, up to v = 0.34, follows the cargo and the cab, which start at 0.3, and covers
  // their lower edges.
  c.box(0.0f, 0.12f, 1.0f, 0.34f, c.m * 0.05f, Ctx::paint(Rgba{0.55f, 0.56f, 0.64f, 1}));
  for (float u : {0.185f, 0.846f})
    c.pt.circle(c.X(u), c.Y(0.15f), c.m * 0.3f, Ctx::flat(withAlpha(kInk, 0.7f)));
  c.pt.circle(c.X(0.985f), c.Y(0.26f), c.m * 0.05f, Ctx::paint(Rgba{0.99f, 0.95f, 0.6f, 1}));
}

void lookCar(Ctx& c) {
  Rgba body = c.c1;
  c.poly({{0.2f, 0.52f}, {0.3f, 0.95f}, {0.72f, 0.95f}, {0.84f, 0.52f}},
         Ctx::shaded(lighter(body, 0.1f), 0.08f));
  c.poly({{0.27f, 0.56f}, {0.34f, 0.88f}, {0.5f, 0.88f}, {0.5f, 0.56f}}, Ctx::paint(kGlass));
  c.poly({{0.54f, 0.56f}, {0.54f, 0.88f}, {0.69f, 0.88f}, {0.78f, 0.56f}}, Ctx::paint(kGlass));
  // The lower body is drawn over the cabin: its top at 0.58 hides the feet of the cabin (0.52) and
  // of the windows (0.56).
  c.box(0.02f, 0.1f, 0.98f, 0.58f, c.m * 0.15f, Ctx::shaded(body, 0.1f));
  for (float u : {0.146f, 0.842f})
    c.pt.circle(c.X(u), c.Y(0.07f), c.m * 0.25f, Ctx::flat(withAlpha(kInk, 0.7f)));
  c.pt.circle(c.X(0.05f), c.Y(0.4f), c.m * 0.05f, Ctx::paint(Rgba{0.99f, 0.95f, 0.6f, 1}));
  c.pt.circle(c.X(0.96f), c.Y(0.4f), c.m * 0.04f, Ctx::paint(Rgba{0.95f, 0.5f, 0.5f, 1}));
}

void lookTyre(Ctx& c) {
  Vec centre{c.W * 0.5f, c.H * 0.5f};
  float r = c.m * 0.5f - c.pt.outlineWidth() * 0.5f;
  c.pt.circle(centre.x, centre.y, r, Ctx::paint(c.c1));
  Rgba hub = c.second(Rgba{0.8f, 0.82f, 0.88f, 1});
  c.pt.circle(centre.x, centre.y, r * 0.55f, Ctx::paint(hub));
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPi / 5;
    c.pt.capsule(centre, {centre.x + std::cos(a) * r * 0.5f, centre.y + std::sin(a) * r * 0.5f},
                 std::max(0.8f, r * 0.07f), Ctx::flat(darker(hub, 0.35f)));
  }
  // Drawn last, to cover the point where the five spokes meet.
  c.pt.circle(centre.x, centre.y, r * 0.14f, Ctx::paint(darker(hub, 0.2f)));
}

void lookFence(Ctx& c) {
  Paint wood = Ctx::shaded(c.c1, 0.1f);
  c.box(0.0f, 0.3f, 1.0f, 0.42f, c.H * 0.04f, wood);
  c.box(0.0f, 0.64f, 1.0f, 0.76f, c.H * 0.04f, wood);
  // Posts are spaced in pixels, not fractions, so a wider fence gets more posts of the same size.
  // On a width of 200 they stand at x = 20, 80 and 140. `pw`, 9 pixels, is divided by the width
  // because poly() takes fractions.
  float post = 60.0f, pw = 9.0f / c.W;
  for (float x = 20; x < c.W; x += post) {
    float u = x / c.W;
    c.poly({{u - pw, 0.02f}, {u + pw, 0.02f}, {u + pw, 0.86f}, {u, 0.97f}, {u - pw, 0.86f}}, wood);
  }
}

// A flame: a teardrop with its tip up, orange outside and yellow inside; the frame number sways
// the tip and stretches the flame a little.
void lookFire(Ctx& c) {
  float k = c.param(0, 1);
  Rgba outer = c.c1, inner = c.second(Rgba{0.99f, 0.93f, 0.6f, 1});
  // Contour of one flame: `cu` is its middle, `cv` the height of its foot and `cv + height` that
  // of its tip.
  auto drop = [&](float cu, float cv, float halfW, float height, float sway) {
    std::vector<Vec> pts;
    for (int i = 0; i < 48; ++i) {
      float t = 2 * kPi * i / 48;
      // The power of sin(t / 2) pinches the contour near the tip, where t is close to 0 or to a
      // full turn, and leaves it round at the foot. t stays below a full turn, so the base is not
      // negative and the power is defined.
      float x = std::sin(t) * std::pow(std::sin(t * 0.5f), 1.4f);
      float y = std::cos(t);  // 1 at the tip
      // `rise` is 0 at the foot and 1 at the tip; squared, it bends the upper part while the foot
      // stands still.
      float rise = (y + 1) * 0.5f;
      pts.push_back(
          c.P(cu + halfW * x + sway * rise * rise, cv + height * 0.5f * (y - 1) + height));
    }
    return pts;
  };
  // The factors 1.7 and 2.3 differ, so lean and height do not change in step. Frame 1 leans by
  // 0.079 and stretches to 0.925. The stretch is 0.95 at most, which keeps the outer tip below
  // 0.06 + 0.9 * 0.95 = 0.92.
  float sway = 0.08f * std::sin(k * 1.7f), stretch = 0.85f + 0.1f * std::sin(k * 2.3f);
  c.pt.polygon(drop(0.5f, 0.06f, 0.46f, 0.9f * stretch, sway), Ctx::shaded(outer, 0.1f));
  c.pt.polygon(drop(0.5f, 0.1f, 0.26f, 0.55f * stretch, sway * 0.6f), Ctx::flat(inner));
}

void lookSteamboat(Ctx& c) {
  Rgba hull = c.c1, cabin = c.second(kWhite);
  // Mast for the flag at 45 % of the width; chimney at 87.5 %; the deck at 30 % of the height.
  c.cap(0.45f, 0.3f, 0.45f, 0.985f, std::max(1.5f, c.W * 0.008f), Ctx::paint(kBark));
  c.box(0.83f, 0.45f, 0.92f, 0.72f, c.W * 0.01f, Ctx::shaded(Rgba{0.98f, 0.75f, 0.5f, 1}, 0.1f));
  c.box(0.83f, 0.66f, 0.92f, 0.72f, c.W * 0.01f, Ctx::paint(Rgba{0.35f, 0.33f, 0.42f, 1}));
  c.box(0.6f, 0.28f, 0.97f, 0.52f, c.W * 0.02f, Ctx::shaded(cabin, 0.06f));
  for (float u : {0.66f, 0.74f}) c.pt.circle(c.X(u), c.Y(0.42f), c.m * 0.035f, Ctx::paint(kGlass));
  // The hull follows the mast, chimney and cabin; its deck at 0.3 covers the cabin's lower edge at
  // 0.28.
  c.poly({{0.0f, 0.3f}, {1.0f, 0.3f}, {0.92f, 0.02f}, {0.12f, 0.02f}}, Ctx::shaded(hull, 0.1f));
  c.box(0.05f, 0.17f, 0.96f, 0.22f, 1.0f, Ctx::flat(withAlpha(kWhite, 0.7f)));
}

void lookSailboat(Ctx& c) {
  Rgba hull = c.c1, sail = c.second(kWhite);
  c.cap(0.5f, 0.26f, 0.5f, 0.98f, std::max(1.2f, c.W * 0.015f), Ctx::paint(kBark));
  c.poly({{0.54f, 0.34f}, {0.54f, 0.96f}, {0.92f, 0.34f}}, Ctx::shaded(sail, 0.06f));
  c.poly({{0.46f, 0.38f}, {0.46f, 0.82f}, {0.18f, 0.38f}}, Ctx::shaded(sail, 0.06f));
  c.poly({{0.02f, 0.3f}, {0.98f, 0.3f}, {0.84f, 0.02f}, {0.16f, 0.02f}}, Ctx::shaded(hull, 0.1f));
}

void lookFlag(Ctx& c) {
  float k = c.param(0, 1);
  std::vector<Vec> pts;
  const int steps = 12;
  float amp = c.H * 0.08f, phase = k * kPi;
  // The contour runs along the top edge from left to right and then back along the bottom edge, so
  // the loops must go in opposite directions or the sides would cross. The factor `u` holds the
  // left end still. A whole frame number shifts the wave by half turns, so odd and even frames
  // show opposite waves.
  for (int i = 0; i <= steps; ++i) {
    float u = i / float(steps);
    pts.push_back({c.X(0.02f + 0.96f * u), c.H * 0.12f + amp * std::sin(2 * kPi * u + phase) * u});
  }
  for (int i = steps; i >= 0; --i) {
    float u = i / float(steps);
    pts.push_back({c.X(0.02f + 0.96f * u), c.H * 0.88f + amp * std::sin(2 * kPi * u + phase) * u});
  }
  c.pt.polygon(pts, Ctx::shaded(c.c1, 0.08f));
}

// The tub is two pictures, so that something can be drawn between them: the back has the rim and
// the water, the front the wall and feet. Both take the rim's centre and radii from the same
// lines, so they fit when laid over each other at one size.
void lookTub(Ctx& c, bool front) {
  Rgba enamel = c.c1, rim = c.second(Rgba{0.98f, 0.98f, 1.0f, 1});
  Vec rimCentre = c.P(0.5f, 0.58f);
  float rx = c.W * 0.47f, ry = c.H * 0.12f;
  if (!front) {
    c.pt.ellipse(rimCentre.x, rimCentre.y, rx, ry, Ctx::paint(rim));
    c.pt.ellipse(rimCentre.x, rimCentre.y, rx * 0.9f, ry * 0.7f,
                 Ctx::paint(Rgba{0.66f, 0.84f, 0.95f, 1}));
    return;
  }
  c.cap(0.2f, 0.1f, 0.16f, 0.02f, c.m * 0.04f, Ctx::paint(kBark));
  c.cap(0.8f, 0.1f, 0.84f, 0.02f, c.m * 0.04f, Ctx::paint(kBark));
  auto body = [&](Vec q) {
    float trap =
        sdPolygon(q, {c.P(0.03f, 0.58f), c.P(0.97f, 0.58f), c.P(0.88f, 0.08f), c.P(0.12f, 0.08f)});
    // The lower half of the rim's ellipse, added to the wall. The wall's top runs from 0.03 to
    // 0.97, which is 0.5 with 0.47 to either side, as wide as the rim, so the front edge curves
    // from corner to corner.
    float lowerRim = std::max(sdEllipse(q, rimCentre, rx, ry), rimCentre.y - q.y);
    return sdUnion(trap, lowerRim);
  };
  c.pt.fill(body, {0, rimCentre.y - ry, c.W, c.H}, Ctx::shaded(enamel, 0.1f));
  c.box(0.06f, 0.44f, 0.94f, 0.5f, 1.0f, Ctx::flat(withAlpha(kWhite, 0.6f)));
}

// ---------------------------------------------------------------- pointers

// A pointing hand drawn in a unit frame (fingertip at the top), turned by `angle` degrees.
void drawHand(Ctx& c, float angle, Rgba skin, Rgba cuff) {
  // The unit frame is a square on the smaller side, centred in the canvas, so the hand keeps its
  // proportions on any shape of canvas.
  float s = c.m, ox = (c.W - s) * 0.5f, oy = (c.H - s) * 0.5f;
  float a = angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  // Turns a point about the middle of the frame; y points down, so a positive angle is clockwise.
  // At -40 degrees the fingertip (0.47, 0.1) moves to about (0.22, 0.21), the upper left.
  auto T = [&](float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f;
    return Vec{ox + s * (0.5f + dx * ca - dy * sa), oy + s * (0.5f + dx * sa + dy * ca)};
  };
  Paint sk = Ctx::paint(skin);
  c.pt.capsule(T(0.4f, 0.88f), T(0.62f, 0.88f), s * 0.1f, Ctx::paint(cuff));
  c.pt.capsule(T(0.47f, 0.1f), T(0.47f, 0.5f), s * 0.085f, sk);
  c.pt.capsule(T(0.44f, 0.6f), T(0.6f, 0.62f), s * 0.17f, sk);
  c.pt.capsule(T(0.3f, 0.52f), T(0.34f, 0.66f), s * 0.07f, sk);
  Paint crease = Ctx::flat(darker(skin, 0.35f));
  for (float y : {0.55f, 0.64f})
    c.pt.capsule(T(0.56f, y), T(0.7f, y), std::max(0.6f, s * 0.008f), crease);
}

void lookHand(Ctx& c) {
  // An empty variant counts as "up". 1e9 is no real angle: it marks an unknown direction for the
  // test that follows.
  float angle = c.s.variant == "upleft"                      ? -40.0f
                : c.s.variant == "up" || c.s.variant.empty() ? 0.0f
                                                             : 1e9f;
  if (angle > 1e8f) throw std::invalid_argument("unknown hand direction '" + c.s.variant + "'");
  drawHand(c, angle, c.c1, c.second(Rgba{0.56f, 0.72f, 0.91f, 1}));
}

void lookArrow(Ctx& c) {
  bool right = c.s.variant != "left";
  // The direction must be given: unlike lookHand, this look also refuses an empty variant.
  if (c.s.variant != "left" && c.s.variant != "right")
    throw std::invalid_argument("arrow needs :left or :right");
  float s = right ? 1.0f : -1.0f;
  auto u = [&](float x) { return 0.5f + s * (x - 0.5f); };
  c.poly({{u(0.04f), 0.35f},
          {u(0.55f), 0.35f},
          {u(0.55f), 0.08f},
          {u(0.96f), 0.5f},
          {u(0.55f), 0.92f},
          {u(0.55f), 0.65f},
          {u(0.04f), 0.65f}},
         Ctx::shaded(c.c1, 0.12f));
}

// ---------------------------------------------------------------- particle textures (no outline)

void lookStar(Ctx& c) {
  // A glow in half-strength colour first, then the crisp star over it.
  softSpot(c, c.W * 0.5f, c.H * 0.5f, c.m * 0.5f, withAlpha(c.c1, 0.5f), 2.0f);
  std::vector<Vec> pts;
  // Ten corners, 36 degrees apart, alternate between the radii 0.44 and 0.18. The start at -90
  // degrees puts the first, an outer one, at the top, as y points down.
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5, r = (i % 2 ? 0.18f : 0.44f) * c.m;
    pts.push_back({c.W * 0.5f + std::cos(a) * r, c.H * 0.5f + std::sin(a) * r});
  }
  Paint p = Ctx::flat(c.c1);
  c.pt.polygon(pts, p);
}

void lookSoftDot(Ctx& c) {
  // The power bends the falloff: halfway to the edge the coverage is 0.5 to the power 1.6, about
  // 0.33.
  softSpot(c, c.W * 0.5f, c.H * 0.5f, c.m * 0.5f, c.c1, 1.6f);
}

void lookPuff(Ctx& c) {
  std::vector<std::pair<Vec, float>> blobs{{c.P(0.5f, 0.45f), 0.26f},
                                           {c.P(0.3f, 0.42f), 0.19f},
                                           {c.P(0.7f, 0.42f), 0.2f},
                                           {c.P(0.42f, 0.6f), 0.2f},
                                           {c.P(0.6f, 0.62f), 0.18f}};
  // Width of the blurred edge. Painter::fill softens an edge over one pixel, so this look blends
  // its pixels itself. With a smaller side of 100 the edge is 12 pixels: full coverage from 6
  // inside the contour, half on it, none from 6 outside.
  float soft = c.m * 0.12f;
  for (int y = 0; y < c.s.height; ++y) {
    for (int x = 0; x < c.s.width; ++x) {
      Vec q{x + 0.5f, y + 0.5f};
      float d = 1e9f;
      for (auto& [p, r] : blobs) d = sdUnion(d, sdCircle(q, p, r * c.m));
      float a = std::clamp(-d / soft + 0.5f, 0.0f, 1.0f);
      if (a > 0) c.pt.canvas().blend(x, y, c.c1, a);
    }
  }
}

// A faint disc, a rim and a small highlight. At 64 x 64 r is 28.8 and the rim extends 3.2 to
// either side, so it ends at 32, right at the canvas edge.
void lookRing(Ctx& c) {
  Vec centre{c.W * 0.5f, c.H * 0.5f};
  float r = c.m * 0.45f;
  c.pt.circle(centre.x, centre.y, r, Ctx::flat(withAlpha(c.c1, 0.2f)));
  c.pt.fill([&](Vec q) { return std::fabs(sdCircle(q, centre, r)) - std::max(1.0f, c.m * 0.05f); },
            {0, 0, c.W, c.H}, Ctx::flat(c.c1));
  c.pt.circle(centre.x - r * 0.4f, centre.y - r * 0.4f, r * 0.18f, Ctx::flat(c.c1));
}

// ---------------------------------------------------------------- plain shapes

void lookRect(Ctx& c) {
  // Half an outline of margin, used by the three plain shapes, keeps the soft edge off the canvas
  // border.
  float ow = c.pt.outlineWidth() * 0.5f;
  c.pt.roundRect(ow, ow, c.W - ow, c.H - ow, 0, Ctx::shaded(c.c1, 0.1f));
}
void lookRoundRect(Ctx& c) {
  float ow = c.pt.outlineWidth() * 0.5f;
  c.pt.roundRect(ow, ow, c.W - ow, c.H - ow, c.m * 0.2f, Ctx::shaded(c.c1, 0.1f));
}
void lookEllipse(Ctx& c) {
  float ow = c.pt.outlineWidth() * 0.5f;
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.5f - ow, c.H * 0.5f - ow, Ctx::shaded(c.c1, 0.1f));
}

// The table is built on the first call and shared from then on; the language makes that first
// initialisation thread-safe. A row holds the drawing function, the label's place and whether
// shapes get an outline. Two equal names within this list would not be reported, as the map keeps
// just one of them; addLooks, in contrast, throws on a name that is taken.
const std::map<std::string, Look>& looks() {
  static const LookTable table = [] {
    LookTable t{
        {"sky", {lookSky, LabelStyle::Corner, false}},
        {"splash", {lookSplash, LabelStyle::Centre, true}},
        {"hills", {lookHills, LabelStyle::Corner, true}},
        {"ground", {lookGround, LabelStyle::Corner, true}},
        {"water", {lookWater, LabelStyle::Corner, true}},
        {"mountain", {lookMountain, LabelStyle::Corner, true}},
        {"dim", {lookDim, LabelStyle::Corner, false}},
        {"panel", {lookPanel, LabelStyle::Corner, true}},
        {"button", {lookButton, LabelStyle::Corner, true}},
        {"badge", {lookBadge, LabelStyle::Centre, true}},
        {"tile", {lookTile, LabelStyle::Centre, true}},
        {"banner", {lookBanner, LabelStyle::Centre, true}},
        {"tree", {lookTree, LabelStyle::Corner, true}},
        {"pine", {lookPine, LabelStyle::Corner, true}},
        {"crown", {lookCrown, LabelStyle::Corner, true}},
        {"trunk", {lookTrunk, LabelStyle::Corner, true}},
        {"carrot", {lookCarrot, LabelStyle::Corner, true}},
        {"fruit", {lookFruit, LabelStyle::Corner, true}},
        {"sun", {lookSun, LabelStyle::Corner, true}},
        {"face", {lookFace, LabelStyle::Corner, true}},
        {"figure", {lookFigure, LabelStyle::Corner, true}},
        {"arm", {lookArm, LabelStyle::None, true}},
        {"eye", {lookEye, LabelStyle::None, true}},
        {"character", {lookCharacter, LabelStyle::Corner, true}},
        {"rower", {lookRower, LabelStyle::Corner, true}},
        {"sheep", {lookSheep, LabelStyle::Corner, true}},
        {"shadow", {lookShadow, LabelStyle::None, false}},
        {"pig", {lookPig, LabelStyle::Corner, true}},
        {"cow", {lookCow, LabelStyle::Corner, true}},
        {"cowface", {lookCowFace, LabelStyle::Corner, true}},
        {"catbody", {lookCatBody, LabelStyle::Corner, true}},
        {"catface", {lookCatFace, LabelStyle::Corner, true}},
        {"tail", {lookTail, LabelStyle::Corner, true}},
        {"tower", {lookTower, LabelStyle::Corner, true}},
        {"blades", {lookBlades, LabelStyle::Corner, true}},
        {"truck", {lookTruck, LabelStyle::Corner, true}},
        {"car", {lookCar, LabelStyle::Corner, true}},
        {"tyre", {lookTyre, LabelStyle::Corner, true}},
        {"fence", {lookFence, LabelStyle::Corner, true}},
        {"fire", {lookFire, LabelStyle::Corner, true}},
        {"steamboat", {lookSteamboat, LabelStyle::Corner, true}},
        {"sailboat", {lookSailboat, LabelStyle::Corner, true}},
        {"flag", {lookFlag, LabelStyle::Corner, true}},
        {"tubback", {[](Ctx& c) { lookTub(c, false); }, LabelStyle::None, true}},
        {"tubfront", {[](Ctx& c) { lookTub(c, true); }, LabelStyle::Corner, true}},
        {"hand", {lookHand, LabelStyle::Corner, true}},
        {"arrow", {lookArrow, LabelStyle::Corner, true}},
        {"star", {lookStar, LabelStyle::None, false}},
        {"softdot", {lookSoftDot, LabelStyle::None, false}},
        {"puff", {lookPuff, LabelStyle::None, false}},
        {"ring", {lookRing, LabelStyle::None, false}},
        {"rect", {lookRect, LabelStyle::Corner, true}},
        {"roundrect", {lookRoundRect, LabelStyle::Corner, true}},
        {"ellipse", {lookEllipse, LabelStyle::Corner, true}},
    };
    // The sets of the game's areas, each in assets/generator/looks/.
    addMenuLooks(t);
    // The sets receive the table with the common looks already in it, so a set that adds a common
    // name through addLooks fails here, on the first use of the table.
    addFarmLooks(t);
    addBasketLooks(t);
    addLevel3Looks(t);
    addLevel4Looks(t);
    addLevel5Looks(t);
    addLevel6Looks(t);
    addLevel7Looks(t);
    addLevel8Looks(t);
    addLevel9Looks(t);
    addLevel10Looks(t);
    addLevel11Looks(t);
    addLevel12Looks(t);
    addLevel13Looks(t);
    addLevel14Looks(t);
    addDesktopIconLooks(t);
    return t;
  }();
  return table;
}

}  // namespace

// The names come out sorted, since the table is a std::map.
std::vector<std::string> knownLooks() {
  std::vector<std::string> names;
  for (const auto& [name, look] : looks()) names.push_back(name);
  return names;
}

// Lets a caller check a name beforehand; renderImage throws for one that is not in the table.
bool isKnownLook(const std::string& look) {
  return looks().count(look) != 0;
}

Canvas renderImage(const ImageSpec& spec) {
  auto it = looks().find(spec.look);
  if (it == looks().end()) throw std::invalid_argument("unknown look '" + spec.look + "'");
  Canvas canvas(spec.width, spec.height);
  float m = static_cast<float>(std::min(spec.width, spec.height));
  // 3 % of the smaller side, held between 1.2 and 4 pixels: a side of 30 gives 1.2, 100 gives 3
  // and 200 gives 4. With 0, Painter::fill draws no outline ring at all.
  float outline = it->second.outline ? std::clamp(m * 0.03f, 1.2f, 4.0f) : 0.0f;
  Painter painter(canvas, outline);
  // The context refers to the painter and the spec without owning them, so a look must not keep it
  // after drawing. `mirrored` is left at its default, false.
  Ctx ctx{painter, spec, float(spec.width), float(spec.height), m, spec.colour};
  it->second.draw(ctx);
  // Text only where the image is text by nature (titles, language names, numbers): the looks
  // whose label is centred. Every other look is drawn without its name.
  if (!spec.label.empty() && it->second.label == LabelStyle::Centre) {
    Box box{spec.width * 0.14f, spec.height * 0.2f, spec.width * 0.86f, spec.height * 0.8f};
    // The banner's board spans v 0.3 to 0.94, that is 6 % to 70 % from the top. Its text box runs
    // from 12 % to 64 %, so both are centred at 38 %, higher than the usual box.
    if (spec.look == "banner")
      box = {spec.width * 0.14f, spec.height * 0.12f, spec.width * 0.86f, spec.height * 0.64f};
    if (spec.look == "splash")
      box = {spec.width * 0.15f, spec.height * 0.25f, spec.width * 0.85f, spec.height * 0.55f};
    // A tile's first parameter stretches its text, for tiles shown at an uneven scale.
    float stretch = spec.look == "tile" && !spec.params.empty() ? spec.params[0] : 1.0f;
    // Upper limit of the text size: on a canvas 200 high a tile's text stays within 52, that of
    // other looks within 120.
    float maxSize = spec.look == "tile" ? spec.height * 0.26f : spec.height * 0.6f;
    // The variant of a text look is the language of its text.
    drawTextFitted(canvas, spec.label, box, maxSize, Rgba{0.17f, 0.17f, 0.24f, 1},
                   Rgba{1, 1, 1, 0.6f}, stretch, spec.variant);
  }
  return canvas;
}

}  // namespace assetgen
