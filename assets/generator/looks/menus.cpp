// The menus: the game's title banner.
//
//   title[:LANG]   an arched ribbon with the game's name, and a plaque under it with the name of
//   the
//                  language; the label is "Game name|Language name", LANG the language's tag, which
//                  picks the fonts and the shaping of the plaque's text
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"
#include "assets/generator/text.h"

namespace assetgen {
namespace {

// The arched ribbon with its folded tails, over the box u0..u1, v0..v1 (normalised).
void drawRibbon(Ctx& c, const Rgba& ribbon, const Rgba& tails, float u0, float u1, float v0,
                float v1) {
  // Map positions inside the ribbon, 0..1 each way, into the caller's box: with v0 = 0.3 and v1 =
  // 0.72, V(0.5) gives 0.51. v grows upwards, pixel y downwards.
  auto U = [&](float u) { return u0 + (u1 - u0) * u; };
  auto V = [&](float v) { return v0 + (v1 - v0) * v; };
  const float arch = 0.07f;  // the ribbon's middle rises this much (of the height)
  // A parabola, 0 at both ends and arch in the middle: lift(0.25) = 0.07 * (1 - 0.25) = 0.0525.
  auto lift = [&](float u) { return arch * (1 - std::pow(2 * u - 1, 2.0f)); };
  // Tails behind the ends, folded.
  for (float side : {0.0f, 1.0f}) {
    // Mirrors x for the right-hand tail, so 0.17 becomes 0.83. The tails reach in past the band's
    // end at 0.1, and the band must be drawn after them to cover the join.
    auto P = [&](float x, float y) { return std::pair{U(side == 0 ? x : 1 - x), V(y)}; };
    c.poly({P(0.0f, 0.38f), P(0.17f, 0.38f), P(0.17f, 0.74f), P(0.0f, 0.74f), P(0.06f, 0.56f)},
           Ctx::shaded(tails, 0.1f));
    c.poly({P(0.11f, 0.44f), P(0.17f, 0.38f), P(0.17f, 0.5f)}, Ctx::paint(darker(tails, 0.3f)));
  }
  // The arched band.
  std::vector<Vec> band;
  const int steps = 24;
  // The upper edge runs left to right and the lower edge back again, so the outline doesn't cross
  // itself. Taking arch off the upper edge keeps its peak at 0.97; its ends sit at 0.90, and the
  // band is 0.43 tall throughout.
  for (int i = 0; i <= steps; ++i) {
    float u = 0.1f + 0.8f * i / steps;
    band.push_back(c.P(U(u), V(0.97f - arch + lift((u - 0.1f) / 0.8f))));
  }
  for (int i = steps; i >= 0; --i) {
    float u = 0.1f + 0.8f * i / steps;
    band.push_back(c.P(U(u), V(0.47f + lift((u - 0.1f) / 0.8f))));
  }
  c.pt.polygon(band, Ctx::shaded(lighter(ribbon, 0.05f), 0.12f));
  Paint stitch = Ctx::flat(withAlpha(darker(ribbon, 0.3f), 0.7f));
  for (float v : {0.52f, 0.86f}) {
    // A dash starts every 0.74 / 40 = 0.0185 and is 0.009 long. Both of its ends get their own
    // lift, so the row follows the arch.
    for (int i = 0; i < 40; ++i) {
      float s0 = 0.13f + 0.74f * i / 40.0f, s1 = s0 + 0.009f;
      float l0 = lift((s0 - 0.1f) / 0.8f), l1 = lift((s1 - 0.1f) / 0.8f);
      c.cap(U(s0), V(v + l0), U(s1), V(v + l1), std::max(0.8f, c.m * 0.006f), stitch);
    }
  }
}

void lookTitle(Ctx& c) {
  drawRibbon(c, c.c1, c.second(darker(c.c1, 0.15f)), 0, 1, 0, 1);
  // The plaque under the band's middle.
  Rgba plaque = lighter(c.c1, 0.6f);
  c.box(0.26f, 0.04f, 0.74f, 0.44f, c.m * 0.12f, Ctx::shaded(plaque, 0.08f));

  const std::string& label = c.s.label;
  // Only the first '|' splits: "A|B|C" gives the name "A" and the language "B|C". Without a '|',
  // substr(0, npos) takes the whole label as the name and the plaque stays blank.
  const size_t bar = label.find('|');
  const std::string name = label.substr(0, bar);
  const std::string language = bar == std::string::npos ? std::string() : label.substr(bar + 1);
  const Rgba ink{0.17f, 0.17f, 0.24f, 1}, halo{1, 1, 1, 0.7f};
  drawTextFitted(c.pt.canvas(), name, {c.X(0.17f), c.Y(0.9f), c.X(0.83f), c.Y(0.56f)}, c.H * 0.36f,
                 ink, halo);
  if (!language.empty())
    drawTextFitted(c.pt.canvas(), language, {c.X(0.29f), c.Y(0.41f), c.X(0.71f), c.Y(0.07f)},
                   c.H * 0.26f, ink, halo, 1.0f, c.s.variant);
}

// Paints from back to front: sky, sun, clouds, hills, fence, ribbon, label. Each layer covers the
// ones before it, so the order of the blocks matters.
void lookFarmSplash(Ctx& c) {
  Paint sky = Ctx::flat(c.c1);
  sky.fillBottom = lighter(c.c1, 0.7f);
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  // The sun with its rays, top right.
  Vec sun = c.P(0.84f, 0.82f);
  float r = 0.07f * c.W;
  Paint ray = Ctx::paint(Rgba{0.99f, 0.85f, 0.5f, 1});
  // Twelve triangles, 30 degrees apart and about 15 wide at the base. They start at 1.1 r, which
  // leaves a thin gap around the disc.
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6, b = 0.13f;
    auto at = [&](float ang, float rad) {
      return Vec{sun.x + std::cos(ang) * rad, sun.y + std::sin(ang) * rad};
    };
    c.pt.polygon({at(a - b, r * 1.1f), at(a, r * 1.6f), at(a + b, r * 1.1f)}, ray);
  }
  c.pt.circle(sun.x, sun.y, r, Ctx::shaded(Rgba{0.99f, 0.92f, 0.6f, 1}, 0.08f));
  c.pt.circle(sun.x - r * 0.35f, sun.y - r * 0.1f, r * 0.09f, Ctx::flat(kInk));
  c.pt.circle(sun.x + r * 0.35f, sun.y - r * 0.1f, r * 0.09f, Ctx::flat(kInk));
  // The smile: a thin ring of radius 0.5 r, cut by max() to the part lower than 0.2 r under the
  // sun's centre.
  c.pt.fill(
      [&](Vec q) {
        return std::max(std::fabs(sdCircle(q, sun, r * 0.5f)) - r * 0.05f, sun.y + r * 0.2f - q.y);
      },
      {sun.x - r, sun.y, sun.x + r, sun.y + r}, Ctx::flat(kInk));
  // Position and scale of each cloud. The first element has to spell out std::tuple, since the
  // list's type is deduced from it.
  for (auto [u, v, k] :
       {std::tuple{0.15f, 0.86f, 1.0f}, {0.5f, 0.92f, 0.8f}, {0.64f, 0.74f, 0.6f}}) {
    Vec a = c.P(u, v);
    float rr = 0.035f * c.W * k;
    c.shape(
        [&](Vec q) {
          float d = sdCircle(q, a, rr);
          d = sdSmoothUnion(d, sdCircle(q, {a.x + rr * 1.2f, a.y + rr * 0.35f}, rr * 0.75f), 6);
          return sdSmoothUnion(d, sdCircle(q, {a.x - rr * 1.1f, a.y + rr * 0.4f}, rr * 0.65f), 6);
        },
        Ctx::flat(withAlpha(kWhite, 0.9f)));
  }
  Rgba grass = c.second(Rgba{0.66f, 0.86f, 0.54f, 1});
  regionBelow(
      c, [&](float x) { return c.Y(0.36f) + 0.05f * c.H * wave(x / c.W, 0.7f); },
      Ctx::shaded(lighter(grass, 0.3f), 0.06f));
  // The nearer hill comes second, so that it overlaps the paler one behind it.
  regionBelow(
      c, [&](float x) { return c.Y(0.24f) + 0.03f * c.H * wave(x / c.W, 0.2f); },
      Ctx::shaded(grass, 0.12f));
  Paint wood = Ctx::shaded(Rgba{0.88f, 0.72f, 0.52f, 1}, 0.1f);
  c.box(0.0f, 0.13f, 1.0f, 0.15f, 3, wood);
  for (float u = 0.02f; u < 1.0f; u += 0.06f) c.box(u, 0.05f, u + 0.014f, 0.19f, 3, wood);
  // In this box the band's middle spans V(0.54) = 0.527 to V(0.97) = 0.707, so the label's box,
  // 0.53 to 0.68, fits inside. Change both together.
  drawRibbon(c, Rgba{0.98f, 0.89f, 0.56f, 1}, Rgba{0.95f, 0.64f, 0.64f, 1}, 0.12f, 0.88f, 0.3f,
             0.72f);
  if (!c.s.label.empty())
    drawTextFitted(c.pt.canvas(), c.s.label, {c.X(0.24f), c.Y(0.68f), c.X(0.76f), c.Y(0.53f)},
                   c.H * 0.16f, Rgba{0.17f, 0.17f, 0.24f, 1}, Rgba{1, 1, 1, 0.7f}, 1.0f,
                   c.s.variant);
}

}  // namespace

void addMenuLooks(LookTable& t) {
  addLooks(t, {{"title", {lookTitle, LabelStyle::None, true}},
               {"farmsplash", {lookFarmSplash, LabelStyle::None, true}}});
}

}  // namespace assetgen
