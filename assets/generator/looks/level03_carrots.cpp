// Level 3, carrot farming: the field, the tools and the soil, and the carrots.
//
//   carrotfield            sky, far hills and a ploughed field with furrows across the screen
//   shovel[:soil]          D-grip, wooden shaft and a steel spade blade at the bottom; with soil on
//   it seedbag                a paper sack, its top rolled open, seeds and a sprout printed on it
//   wateringcan            can, handle, and a long spout to the right ending in a sprinkler rose
//   hole                   a dug hole: dark inside, the lit far wall, a rim of loose soil
//   soilheap               a lumpy heap of dug soil with clods
//   soilpatch              a flat patch of fresh soil where a hole was filled
//   soilmound              the low ridge on a filled hole
//   carrotplant            a whole carrot, its root tapering down, its feathery leaves above
#include <cmath>
#include <stdexcept>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kSteel{0.78f, 0.8f, 0.86f, 1};
const Rgba kSoil{0.55f, 0.38f, 0.24f, 1};

void lookCarrotField(Ctx& c) {
  Paint sky = Ctx::flat(c.c1);
  sky.fillBottom = lighter(c.c1, 0.6f);
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  Vec sun = c.P(0.12f, 0.9f);
  float r = 0.05f * c.W;
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6, b = 0.13f;
    auto at = [&](float ang, float rad) {
      return Vec{sun.x + std::cos(ang) * rad, sun.y + std::sin(ang) * rad};
    };
    c.pt.polygon({at(a - b, r * 1.1f), at(a, r * 1.55f), at(a + b, r * 1.1f)},
                 Ctx::paint(Rgba{0.99f, 0.85f, 0.5f, 1}));
  }
  c.pt.circle(sun.x, sun.y, r, Ctx::shaded(Rgba{0.99f, 0.92f, 0.6f, 1}, 0.08f));
  Rgba grass = c.second(Rgba{0.66f, 0.84f, 0.5f, 1});
  regionBelow(
      c, [&](float x) { return c.Y(0.84f) + 0.03f * c.H * wave(x / c.W, 0.6f); },
      Ctx::shaded(lighter(grass, 0.3f), 0.06f));
  regionBelow(
      c, [&](float x) { return c.Y(0.78f) + 0.02f * c.H * wave(x / c.W, 0.15f); },
      Ctx::shaded(grass, 0.1f));
  // The ploughed field: wider towards the front, furrows running across it.
  Rgba earth = Rgba{0.72f, 0.52f, 0.36f, 1};
  auto field = [&](Vec q) {
    return sdPolygon(q, {c.P(0.1f, 0.7f), c.P(0.9f, 0.7f), c.P(1.04f, 0.06f), c.P(-0.04f, 0.06f)}) -
           10;
  };
  c.shape(field, Ctx::shaded(lighter(earth, 0.06f), 0.1f));
  // Furrows run from the front up to the far edge, closing in with the distance.
  Paint furrow = Ctx::flat(withAlpha(darker(earth, 0.28f), 0.85f));
  Paint ridge = Ctx::flat(withAlpha(lighter(earth, 0.2f), 0.9f));
  const int rows = 12;
  for (int i = 1; i < rows; ++i) {
    float t = i / float(rows);
    float ub = -0.04f + 1.08f * t, ut = 0.1f + 0.8f * t;
    auto strip = [&](float offset, float wBottom, float wTop, const Paint& p) {
      std::vector<Vec> quad{c.P(ub + offset - wBottom, 0.04f), c.P(ub + offset + wBottom, 0.04f),
                            c.P(ut + offset * 0.3f + wTop, 0.7f),
                            c.P(ut + offset * 0.3f - wTop, 0.7f)};
      c.pt.fill([&](Vec q) { return std::max(field(q) + 3, sdPolygon(q, quad)); }, {0, 0, c.W, c.H},
                p);
    };
    strip(0.0f, 0.006f, 0.0015f, furrow);
    strip(0.018f, 0.009f, 0.002f, ridge);
  }
  Noise n(5);
  for (int i = 0; i < 50; ++i) {
    float u = n.next(), v = 0.02f + 0.78f * n.next();
    Vec p = c.P(u, v);
    if (field(p) < 6) continue;
    c.cap(u, v, u - 0.006f, v + 0.02f, 1.6f, Ctx::flat(darker(grass, 0.18f)));
    c.cap(u + 0.005f, v, u + 0.01f, v + 0.018f, 1.6f, Ctx::flat(darker(grass, 0.18f)));
  }
}

// Held at the top left: the grip at the top, the blade at the bottom.
void lookShovel(Ctx& c) {
  Rgba wood = c.c1;
  float shaftR = 0.1f * c.W;
  Paint handle = Ctx::shaded(wood, 0.12f);
  // D-grip.
  c.pt.fill(
      [&](Vec q) {
        Vec centre = c.P(0.5f, 0.9f);
        return std::fabs(sdEllipse(q, centre, 0.34f * c.W, 0.07f * c.H)) - 0.07f * c.W;
      },
      {0, 0, c.W, c.Y(0.8f)}, handle);
  c.cap(0.5f, 0.36f, 0.5f, 0.83f, shaftR, handle);
  c.cap(0.46f, 0.75f, 0.46f, 0.42f, std::max(0.8f, shaftR * 0.25f),
        Ctx::flat(withAlpha(kWhite, 0.4f)));
  // Collar and blade.
  c.box(0.36f, 0.32f, 0.64f, 0.4f, 2, Ctx::shaded(darker(kSteel, 0.1f), 0.1f));
  auto blade = [&](Vec q) {
    float top = c.Y(0.34f);
    float body = sdRoundRect(q, c.X(0.08f), top, c.X(0.92f), c.Y(0.1f), 0.12f * c.W);
    float point = sdEllipse(q, c.P(0.5f, 0.1f), 0.42f * c.W, 0.09f * c.H);
    return sdUnion(body, std::max(point, c.Y(0.1f) - q.y));
  };
  c.shape(blade, Ctx::shaded(kSteel, 0.18f));
  c.cap(0.3f, 0.28f, 0.3f, 0.12f, std::max(1.0f, 0.04f * c.W), Ctx::flat(withAlpha(kWhite, 0.7f)));
  if (c.s.variant == "soil") {
    Rgba soil = c.second(kSoil);
    Noise n(9);
    c.shape(
        [&](Vec q) {
          float d = sdEllipse(q, c.P(0.5f, 0.2f), 0.4f * c.W, 0.06f * c.H);
          for (int i = 0; i < 4; ++i)
            d = sdSmoothUnion(
                d, sdCircle(q, c.P(0.2f + 0.2f * i, 0.24f + 0.02f * (i % 2)), 0.13f * c.W), 3);
          return d;
        },
        Ctx::shaded(lighter(soil, 0.08f), 0.12f));
    for (int i = 0; i < 5; ++i)
      c.circ(0.22f + 0.56f * n.next(), 0.18f + 0.08f * n.next(), 0.035f,
             Ctx::flat(darker(soil, 0.2f)));
  } else if (!c.s.variant.empty()) {
    throw std::invalid_argument("unknown shovel '" + c.s.variant + "'");
  }
}

void lookSeedBag(Ctx& c) {
  Rgba paper = c.c1, print = c.second(kLeaf);
  auto sack = [&](Vec q) {
    return sdPolygon(q,
                     {c.P(0.14f, 0.78f), c.P(0.86f, 0.78f), c.P(0.93f, 0.08f), c.P(0.07f, 0.08f)}) -
           0.05f * c.m;
  };
  c.shape(sack, Ctx::shaded(paper, 0.12f));
  // The rolled-open top, the mouth the seeds pour from.
  c.ell(0.5f, 0.82f, 0.38f, 0.07f, Ctx::paint(darker(paper, 0.08f)));
  c.ell(0.5f, 0.83f, 0.3f, 0.04f, Ctx::paint(darker(paper, 0.5f)));
  for (auto [u, v] : {std::pair{0.4f, 0.86f}, {0.52f, 0.88f}, {0.6f, 0.85f}})
    c.ell(u, v, 0.045f, 0.025f, Ctx::paint(Rgba{0.96f, 0.83f, 0.5f, 1}));
  // The printed label: a sprout over a row of seeds.
  c.box(0.24f, 0.2f, 0.76f, 0.6f, 0.06f * c.m, Ctx::paint(lighter(paper, 0.5f)));
  c.cap(0.5f, 0.3f, 0.5f, 0.46f, std::max(1.0f, 0.025f * c.m), Ctx::flat(darker(print, 0.3f)));
  c.shape(
      [&](Vec q) { return sdEllipseTurned(q, c.P(0.4f, 0.48f), 0.1f * c.W, 0.04f * c.H, 0.5f); },
      Ctx::paint(print));
  c.shape(
      [&](Vec q) { return sdEllipseTurned(q, c.P(0.6f, 0.5f), 0.1f * c.W, 0.04f * c.H, -0.5f); },
      Ctx::paint(print));
  for (float u : {0.36f, 0.5f, 0.64f})
    c.ell(u, 0.27f, 0.04f, 0.022f, Ctx::paint(Rgba{0.93f, 0.78f, 0.45f, 1}));
  c.ell(0.24f, 0.66f, 0.05f, 0.08f, shine(0.3f));
}

// Held at its left middle; the sprinkler rose at the spout's end is at 85 % of the width.
void lookWateringCan(Ctx& c) {
  Rgba tin = c.c1;
  Paint body = Ctx::shaded(lighter(tin, 0.08f), 0.16f);
  // Handle arching over the back, then the spout rising to the right.
  c.pt.fill(
      [&](Vec q) {
        float ring =
            std::fabs(sdEllipse(q, c.P(0.27f, 0.62f), 0.2f * c.W, 0.3f * c.H)) - 0.035f * c.m;
        return std::max(ring, q.y - c.Y(0.62f));
      },
      {0, 0, c.W * 0.6f, c.Y(0.55f)}, body);
  c.pt.polygon({c.P(0.46f, 0.22f), c.P(0.84f, 0.58f), c.P(0.86f, 0.52f), c.P(0.5f, 0.36f)}, body);
  c.shape(
      [&](Vec q) { return sdEllipseTurned(q, c.P(0.86f, 0.56f), 0.03f * c.W, 0.13f * c.H, -0.6f); },
      Ctx::shaded(darker(tin, 0.05f), 0.12f));
  Paint holes = Ctx::flat(darker(tin, 0.45f));
  for (float t : {-0.6f, 0.0f, 0.6f}) c.circ(0.865f + 0.01f * t, 0.56f + 0.07f * t, 0.012f, holes);
  c.box(0.06f, 0.1f, 0.52f, 0.58f, 0.08f * c.m, body);
  c.ell(0.29f, 0.58f, 0.23f, 0.05f, Ctx::paint(darker(tin, 0.12f)));
  c.box(0.06f, 0.24f, 0.52f, 0.3f, 1, Ctx::flat(withAlpha(darker(tin, 0.25f), 0.6f)));
  c.ell(0.16f, 0.44f, 0.04f, 0.1f, shine(0.5f));
  // A flower on the can, for a child's garden.
  Rgba petal{0.99f, 0.86f, 0.55f, 1};
  for (int k = 0; k < 5; ++k) {
    float a = k * 2 * kPi / 5;
    c.circ(0.34f + std::cos(a) * 0.035f, 0.42f + std::sin(a) * 0.055f, 0.05f, Ctx::flat(petal));
  }
  c.circ(0.34f, 0.42f, 0.04f, Ctx::flat(Rgba{0.97f, 0.62f, 0.42f, 1}));
}

void lookHole(Ctx& c) {
  float ow = c.pt.outlineWidth();
  Rgba soil = c.c1;
  Vec centre{c.W * 0.5f, c.H * 0.5f};
  float rx = c.W * 0.5f - ow - 0.03f * c.m, ry = c.H * 0.5f - ow - 0.03f * c.m;
  // Loose soil thrown up round the edge: a lumpy ring, lighter than the ground.
  auto lumpy = [&](Vec q) {
    float a = std::atan2((q.y - centre.y) / ry, (q.x - centre.x) / rx);
    return sdEllipse(q, centre, rx, ry) - 0.03f * c.m * (1 + std::sin(7 * a + 0.5f));
  };
  c.shape(lumpy, Ctx::shaded(lighter(soil, 0.28f), 0.12f));
  Paint inside = Ctx::flat(darker(soil, 0.55f));
  inside.fillBottom = darker(soil, 0.3f);
  c.pt.ellipse(centre.x, centre.y + ry * 0.08f, rx * 0.78f, ry * 0.66f, inside);
  // The far wall, lit from above, inside the upper edge.
  c.pt.fill(
      [&](Vec q) {
        return std::max(sdEllipse(q, {centre.x, centre.y + ry * 0.08f}, rx * 0.78f, ry * 0.66f),
                        q.y - (centre.y - ry * 0.12f));
      },
      {0, 0, c.W, c.H}, Ctx::flat(darker(soil, 0.1f)));
  Noise n(static_cast<uint32_t>(c.s.width));
  for (int i = 0; i < 10; ++i) {
    float a = n.next() * 2 * kPi;
    float k = 0.84f + 0.1f * n.next();
    c.pt.circle(centre.x + std::cos(a) * rx * k, centre.y + std::sin(a) * ry * k,
                std::max(1.2f, c.m * (0.03f + 0.02f * n.next())),
                Ctx::flat(i % 2 ? lighter(soil, 0.4f) : darker(soil, 0.05f)));
  }
}

void clods(Ctx& c, const Rgba& soil, int count, float v0, float v1, uint32_t seed) {
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    float u = 0.2f + 0.6f * n.next(), v = v0 + (v1 - v0) * n.next();
    c.circ(u, v, 0.035f + 0.02f * n.next(),
           Ctx::flat(n.next() < 0.5f ? darker(soil, 0.18f) : lighter(soil, 0.15f)));
  }
}

void lookSoilHeap(Ctx& c) {
  Rgba soil = c.c1;
  float ow = c.pt.outlineWidth();
  auto heap = [&](Vec q) {
    float d =
        std::max(sdEllipse(q, c.P(0.5f, 0.06f), 0.48f * c.W - ow, 0.8f * c.H), q.y - (c.H - ow));
    d = sdSmoothUnion(d, sdCircle(q, c.P(0.36f, 0.55f), 0.26f * c.m), 6);
    d = sdSmoothUnion(d, sdCircle(q, c.P(0.62f, 0.6f), 0.3f * c.m), 6);
    return sdSmoothUnion(d, sdCircle(q, c.P(0.5f, 0.72f), 0.24f * c.m), 6);
  };
  c.shape(heap, Ctx::shaded(lighter(soil, 0.1f), 0.2f));
  clods(c, soil, 12, 0.15f, 0.75f, 31);
  c.ell(0.42f, 0.78f, 0.1f, 0.06f, shine(0.25f));
}

void lookSoilPatch(Ctx& c) {
  Rgba soil = c.c1;
  float ow = c.pt.outlineWidth();
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.5f - ow, c.H * 0.5f - ow,
               Ctx::shaded(lighter(soil, 0.08f), 0.15f));
  clods(c, soil, 14, 0.25f, 0.75f, 17);
}

void lookSoilMound(Ctx& c) {
  Rgba soil = c.c1;
  float ow = c.pt.outlineWidth();
  c.shape(
      [&](Vec q) {
        return std::max(sdEllipse(q, c.P(0.5f, 0.0f), 0.5f * c.W - ow, c.H - ow),
                        q.y - (c.H - ow * 0.5f));
      },
      Ctx::shaded(lighter(soil, 0.15f), 0.15f));
  c.ell(0.4f, 0.55f, 0.12f, 0.14f, shine(0.2f));
}

// A whole carrot: the root in the lower part (param 0: its share of the height, default 0.5),
// three stalks of feathery leaves above it.
void lookCarrotPlant(Ctx& c) {
  float rootTop = c.param(0, 0.5f);
  Rgba orange = c.c1, leaf = c.second(kLeaf);
  float ow = c.pt.outlineWidth();
  Paint stalk = Ctx::paint(darker(leaf, 0.1f));
  float sr = std::max(1.2f, 0.045f * c.W);
  struct Stalk {
    float u, v;
  };
  const Stalk tips[] = {{0.2f, 0.92f}, {0.5f, 0.99f}, {0.8f, 0.9f}};
  for (const Stalk& s : tips) {
    c.cap(0.5f, rootTop, s.u, s.v - 0.03f, sr, stalk);
    // Feathery leaflets in pairs along the stalk, growing towards its tip.
    Vec a = c.P(0.5f, rootTop), b = c.P(s.u, s.v - 0.03f);
    float angle = std::atan2(b.y - a.y, b.x - a.x);
    for (int k = 1; k <= 4; ++k) {
      float t = 0.3f + 0.18f * k;
      Vec p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      float len = (0.1f + 0.02f * k) * c.W + 0.02f * c.H, wid = 0.07f * c.W;
      for (float side : {-1.0f, 1.0f}) {
        float turn = angle + side * 0.75f;
        Vec centre{p.x + std::cos(turn) * len * 0.8f, p.y + std::sin(turn) * len * 0.8f};
        Paint leaflet = Ctx::shaded(lighter(leaf, 0.06f * k), 0.08f);
        leaflet.outline = c.pt.outlineWidth() * 0.6f;
        c.shape([&](Vec q) { return sdEllipseTurned(q, centre, len, wid, turn); }, leaflet);
      }
    }
    Vec tip = b;
    c.pt.fill(
        [&](Vec q) {
          return sdEllipseTurned(q, tip, 0.1f * c.W + 0.02f * c.H, 0.08f * c.W, angle);
        },
        {0, 0, c.W, c.H}, Ctx::shaded(lighter(leaf, 0.25f), 0.08f));
  }
  Vec top = c.P(0.5f, rootTop);
  float half = 0.42f * c.W - ow, length = top.y - (c.H * 0.02f + ow);
  auto root = [&](Vec q) {
    float t = std::clamp((q.y - top.y) / length, 0.0f, 1.0f);
    float w = half * (1 - t) * (1 - 0.3f * t) + 1.0f;
    float side = std::fabs(q.x - top.x) - w;
    float cap = sdEllipse(q, top, half, half * 0.5f);
    return sdUnion(std::max(side, std::max(top.y - q.y, q.y - (top.y + length))),
                   std::max(cap, q.y - top.y));
  };
  c.shape(root, Ctx::shaded(lighter(orange, 0.05f), 0.12f));
  Paint line = Ctx::flat(darker(orange, 0.28f));
  for (int i = 1; i <= 4; ++i) {
    float y = top.y + length * 0.18f * i;
    float w = half * (1 - 0.18f * i) * 0.5f;
    float x = top.x + (i % 2 ? -w * 0.4f : w * 0.3f);
    c.pt.capsule({x - w * 0.5f, y}, {x + w * 0.5f, y}, std::max(0.6f, 0.012f * c.W), line);
  }
  c.pt.capsule({top.x - half * 0.45f, top.y + length * 0.1f},
               {top.x - half * 0.3f, top.y + length * 0.45f}, std::max(0.8f, 0.03f * c.W),
               Ctx::flat(withAlpha(kWhite, 0.45f)));
}

}  // namespace

void addLevel3Looks(LookTable& t) {
  addLooks(t, {
                  {"carrotfield", {lookCarrotField, LabelStyle::None, true}},
                  {"shovel", {lookShovel, LabelStyle::None, true}},
                  {"seedbag", {lookSeedBag, LabelStyle::None, true}},
                  {"wateringcan", {lookWateringCan, LabelStyle::None, true}},
                  {"hole", {lookHole, LabelStyle::None, true}},
                  {"soilheap", {lookSoilHeap, LabelStyle::None, true}},
                  {"soilpatch", {lookSoilPatch, LabelStyle::None, true}},
                  {"soilmound", {lookSoilMound, LabelStyle::None, true}},
                  {"carrotplant", {lookCarrotPlant, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
