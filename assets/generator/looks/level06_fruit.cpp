// Level 6, fruit collection: the landscape in three scrolling layers (each four tiles that meet
// without a seam, drawn from one world-wide x), the fruit trees, fruit, crates, the tractor with
// its trailer and the farmer driving it.
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

constexpr float kTileWidth = 1024;

// The world x of a pixel column of tile n (1 to 4). A tile wider than the screen reaches equally
// into its neighbours, where it draws the same landscape as they do.
float worldX(const Ctx& c, float x) {
  return (c.param(0, 1) - 1) * kTileWidth + x - (c.W - kTileWidth) / 2;
}

float rolling(float wx, float seed) {
  return std::sin(wx / 260 + seed) * 0.6f + std::sin(wx / 117 + seed * 2.3f) * 0.4f;
}

// --- the landscape ---

// Sky from deep blue to a pale horizon, with a far blue range of mountains.
void lookSky(Ctx& c) {
  Paint sky = Ctx::flat(Rgba{0.55f, 0.78f, 0.96f, 1});
  sky.fillBottom = Rgba{0.9f, 0.96f, 0.99f, 1};
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  if (c.param(0, 1) == 1) {
    c.pt.circle(c.X(0.18f), c.Y(0.86f), c.m * 0.11f, Ctx::flat(Rgba{1, 0.95f, 0.7f, 0.5f}));
    c.pt.circle(c.X(0.18f), c.Y(0.86f), c.m * 0.075f, Ctx::shaded(Rgba{1, 0.88f, 0.4f, 1}, 0.1f));
  }
  Paint far = Ctx::shaded(Rgba{0.66f, 0.74f, 0.9f, 1}, 0.06f);
  far.outline = 1.5f;
  regionBelow(
      c,
      [&](float x) {
        const float wx = worldX(c, x);
        const float peak = std::fabs(std::sin(wx / 330)) * 0.09f + std::sin(wx / 90) * 0.01f;
        return c.Y(0.52f + peak);
      },
      far);
}

// Rolling green hills, transparent above their crest: the flag and the windmills stand behind
// their feet.
void lookHills(Ctx& c) {
  regionBelow(
      c, [&](float x) { return c.Y(0.5f + 0.03f * rolling(worldX(c, x), 1.7f)); },
      Ctx::shaded(Rgba{0.72f, 0.88f, 0.6f, 1}, 0.08f));
  regionBelow(
      c, [&](float x) { return c.Y(0.42f + 0.025f * rolling(worldX(c, x) + 400, 0.4f)); },
      Ctx::shaded(Rgba{0.6f, 0.82f, 0.5f, 1}, 0.08f));
}

// The ground in front: a sandy track along the top, on which the tractor rolls, and meadow below
// with flowers.
void lookGround(Ctx& c) {
  const float track = 0.37f;  // the track's far edge, where the wheels stand
  regionBelow(
      c, [&](float x) { return c.Y(track) + 1.5f * std::sin(worldX(c, x) / 40); },
      Ctx::shaded(Rgba{0.9f, 0.8f, 0.6f, 1}, 0.06f));
  regionBelow(
      c, [&](float x) { return c.Y(0.3f) + 3.0f * rolling(worldX(c, x), 3.1f); },
      Ctx::shaded(Rgba{0.6f, 0.84f, 0.48f, 1}, 0.14f));
  Noise n(static_cast<uint32_t>(c.param(0, 1) * 131));
  for (int i = 0; i < 26; ++i) {
    const float u = n.next(), v = 0.03f + 0.2f * n.next();
    const Rgba petal = i % 3 == 0 ? kWhite : i % 3 == 1 ? Rgba{1, 0.86f, 0.4f, 1} : kPink;
    c.pt.circle(c.X(u), c.Y(v), c.m * 0.008f, Ctx::flat(petal));
  }
  for (int i = 0; i < 14; ++i) {
    const float u = n.next();
    c.pt.ellipse(c.X(u), c.Y(track - 0.02f), c.W * 0.006f, c.H * 0.005f,
                 Ctx::flat(Rgba{0.78f, 0.68f, 0.5f, 1}));
  }
}

void lookCloud(Ctx& c) {
  Paint p = Ctx::shaded(kWhite, 0.06f);
  p.outlineColour = Rgba{0.78f, 0.84f, 0.92f, 1};
  auto sdf = [&](Vec q) {
    float d = sdEllipse(q, c.P(0.5f, 0.3f), c.W * 0.44f, c.H * 0.24f);
    d = sdUnion(d, sdCircle(q, c.P(0.36f, 0.52f), c.H * 0.3f));
    d = sdUnion(d, sdCircle(q, c.P(0.6f, 0.58f), c.H * 0.38f));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, p);
}

void lookPole(Ctx& c) {
  c.box(0.3f, 0.0f, 0.7f, 0.97f, c.W * 0.2f, Ctx::shaded(Rgba{0.92f, 0.92f, 0.95f, 1}, 0.1f));
  c.pt.circle(c.X(0.5f), c.Y(0.97f), c.W * 0.45f, Ctx::shaded(Rgba{1, 0.85f, 0.35f, 1}, 0.1f));
}

// A pennant waving; frame 2 waves the other way.
void lookPennant(Ctx& c) {
  const float phase = c.param(0, 1) == 2 ? kPi : 0;
  std::vector<Vec> pts;
  const int steps = 10;
  for (int i = 0; i <= steps; ++i) {
    const float u = i / float(steps);
    pts.push_back(c.P(0.02f + 0.94f * u, 0.92f - 0.32f * u + 0.06f * std::sin(6 * u + phase)));
  }
  for (int i = steps; i >= 0; --i) {
    const float u = i / float(steps);
    pts.push_back(c.P(0.02f + 0.94f * u, 0.08f + 0.32f * u + 0.06f * std::sin(6 * u + phase)));
  }
  c.pt.polygon(pts, Ctx::shaded(c.c1, 0.12f));
}

// A windmill's tapering tower with a door and a little window.
void lookMillTower(Ctx& c) {
  c.poly({{0.12f, 0.0f}, {0.88f, 0.0f}, {0.68f, 0.95f}, {0.32f, 0.95f}},
         Ctx::shaded(Rgba{0.97f, 0.93f, 0.84f, 1}, 0.1f));
  c.poly({{0.22f, 0.92f}, {0.78f, 0.92f}, {0.5f, 1.0f}}, Ctx::shaded(Rgba{0.85f, 0.4f, 0.35f, 1}));
  c.box(0.4f, 0.0f, 0.6f, 0.16f, c.W * 0.08f, Ctx::paint(kBark));
  c.pt.circle(c.X(0.5f), c.Y(0.62f), c.W * 0.08f, Ctx::paint(kGlass));
}

// Four sails round a hub, turning about the image's centre.
void lookMillFan(Ctx& c) {
  const Vec centre{c.W * 0.5f, c.H * 0.5f};
  const float len = c.m * 0.47f, w = c.m * 0.09f;
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 4 + i * kPi / 2;
    const Vec dir{std::cos(a), std::sin(a)}, side{-std::sin(a), std::cos(a)};
    auto at = [&](float along, float across) {
      return Vec{centre.x + dir.x * along + side.x * across,
                 centre.y + dir.y * along + side.y * across};
    };
    c.pt.capsule(centre, at(len * 0.95f, 0), c.m * 0.015f, Ctx::paint(kBark));
    c.pt.polygon({at(len * 0.25f, 0), at(len, 0), at(len, w * 1.6f), at(len * 0.25f, w)},
                 Ctx::shaded(kWhite, 0.08f));
  }
  c.pt.circle(centre.x, centre.y, c.m * 0.06f, Ctx::paint(Rgba{0.85f, 0.4f, 0.35f, 1}));
}

// --- trees and fruit ---

// A fruit tree: a trunk with two branches and a crown of leaf puffs. The crown's middle and radii
// (params 1 to 4, fractions of the image) give its core; params 5 to 8 (left, bottom, right, top,
// fractions) are a clearing where the farmer on his tractor stands in front of the tree at its
// stop, which no part of the tree covers; the pairs after them are the places where the tree's
// fruit hang (fractions of the image), and a puff of leaves grows round each, so that the crown
// hugs its fruit and leaves the sky between them open. A fruit in the clearing hangs there alone.
void lookFruitTree(Ctx& c) {
  const float cu = c.param(0, 0.5f), cv = c.param(1, 0.65f);
  const float ru = c.param(2, 0.45f), rv = c.param(3, 0.3f);
  const float clear[4] = {c.param(4, 0), c.param(5, 0), c.param(6, 0), c.param(7, 0)};
  const Rgba leaf = c.c1, bark = c.second(kBark);
  // Outside the clearing: the distance to it, positive; inside, negative.
  auto clearing = [&](Vec q) {
    if (clear[2] <= clear[0]) return 1e9f;
    return sdRoundRect(q, c.X(clear[0]), c.Y(clear[3]), c.X(clear[2]), c.Y(clear[1]), c.m * 0.08f);
  };
  const Box all{0, 0, c.W, c.H};
  const std::vector<Vec> trunk{c.P(0.44f, 0.02f), c.P(0.56f, 0.02f), c.P(0.54f, cv),
                               c.P(0.46f, cv)};
  c.pt.fill([&](Vec q) { return sdSubtract(sdPolygon(q, trunk), clearing(q)); }, all,
            Ctx::shaded(bark, 0.12f));
  const float branch = c.W * 0.02f;
  const Vec leftFrom = c.P(0.5f, cv - rv * 0.6f), leftTo = c.P(cu - ru * 0.55f, cv - rv * 0.1f);
  const Vec rightFrom = c.P(0.5f, cv - rv * 0.5f), rightTo = c.P(cu + ru * 0.55f, cv);
  c.pt.fill(
      [&](Vec q) {
        return sdSubtract(sdUnion(sdSegment(q, leftFrom, leftTo, branch),
                                  sdSegment(q, rightFrom, rightTo, branch)),
                          clearing(q));
      },
      all, Ctx::paint(bark));
  const Vec mid = c.P(cu, cv);
  const float rx = ru * c.W, ry = rv * c.H;
  std::vector<Vec> fruit;
  for (size_t i = 8; i + 1 < c.s.params.size(); i += 2)
    fruit.push_back(c.P(c.s.params[i], c.s.params[i + 1]));
  const float puff = c.W * 0.125f;
  auto sdf = [&](Vec q) {
    float d = sdEllipse(q, mid, rx * 0.84f, ry * 0.84f);
    for (const Vec& f : fruit) d = sdUnion(d, sdCircle(q, f, puff));
    if (fruit.empty())
      for (int i = 0; i < 9; ++i) {
        const float a = i * 2 * kPi / 9 + 0.3f;
        const Vec p{mid.x + std::cos(a) * rx * 0.72f, mid.y + std::sin(a) * ry * 0.72f};
        d = sdUnion(d, sdCircle(q, p, std::min(rx, ry) * 0.36f));
      }
    return sdSubtract(d, clearing(q));
  };
  c.pt.fill(sdf, all, Ctx::shaded(leaf, 0.18f));
  Noise n(static_cast<uint32_t>(c.W * 7 + c.H));
  for (int i = 0; i < 8; ++i) {
    const float a = n.next() * 2 * kPi, r = 0.2f + 0.4f * n.next();
    const Vec at{mid.x + std::cos(a) * rx * r, mid.y + std::sin(a) * ry * r};
    if (clearing(at) < rx * 0.09f) continue;
    c.pt.ellipse(at.x, at.y, rx * 0.09f, ry * 0.05f,
                 Ctx::flat(withAlpha(lighter(leaf, 0.35f), 0.7f)));
  }
}

enum class Fruit { Apple, Orange, Pear };

Fruit fruitOf(const Ctx& c) {
  if (c.s.variant == "orange") return Fruit::Orange;
  if (c.s.variant == "pear") return Fruit::Pear;
  return Fruit::Apple;
}

// One fruit filling the box (u0..u1, v0..v1) of the image.
void drawFruit(Ctx& c, Fruit kind, float u0, float v0, float u1, float v1) {
  const float cu = (u0 + u1) / 2, w = (u1 - u0) * c.W, h = (v1 - v0) * c.H;
  const Paint skin = Ctx::shaded(c.c1, 0.14f);
  if (kind == Fruit::Pear) {
    auto sdf = [&](Vec q) {
      return sdUnion(sdCircle(q, c.P(cu, v0 + (v1 - v0) * 0.33f), w * 0.46f),
                     sdCircle(q, c.P(cu, v0 + (v1 - v0) * 0.68f), w * 0.3f));
    };
    c.pt.fill(sdf, {c.X(u0) - 2, c.Y(v1) - 2, c.X(u1) + 2, c.Y(v0) + 2}, skin);
  } else {
    c.pt.ellipse(c.X(cu), c.Y(v0 + (v1 - v0) * 0.45f), w * 0.47f, h * 0.43f, skin);
  }
  c.pt.capsule(c.P(cu, v1 - (v1 - v0) * 0.14f), c.P(cu + 0.02f, v1 - (v1 - v0) * 0.01f),
               std::max(1.0f, w * 0.05f), Ctx::paint(kBark));
  c.pt.ellipse(c.X(cu + (u1 - u0) * 0.2f), c.Y(v1 - (v1 - v0) * 0.08f), w * 0.18f, h * 0.08f,
               Ctx::paint(kLeaf));
  c.pt.ellipse(c.X(cu - (u1 - u0) * 0.17f), c.Y(v0 + (v1 - v0) * 0.58f), w * 0.09f, h * 0.12f,
               Ctx::flat(withAlpha(kWhite, 0.55f)));
}

void lookFruit(Ctx& c) {
  drawFruit(c, fruitOf(c), 0.04f, 0.03f, 0.96f, 0.98f);
}

// --- crates ---

// A wooden crate filling the bottom `height` of the image: three slats with dark gaps.
void drawCrate(Ctx& c, float height) {
  const Rgba wood = c.second(Rgba{0.86f, 0.64f, 0.4f, 1});
  c.box(0.02f, 0.02f, 0.98f, height, c.m * 0.06f, Ctx::shaded(darker(wood, 0.25f), 0.05f));
  for (int i = 0; i < 3; ++i) {
    const float v0 = 0.04f + (height - 0.06f) * i / 3, v1 = v0 + (height - 0.06f) / 3 - 0.02f;
    c.box(0.05f, v0, 0.95f, v1, c.m * 0.03f, Ctx::shaded(wood, 0.08f));
  }
  for (float u : {0.1f, 0.9f})
    c.box(u - 0.04f, 0.02f, u + 0.04f, height, c.m * 0.03f, Ctx::shaded(lighter(wood, 0.1f)));
}

void lookCrate(Ctx& c) {
  drawCrate(c, 0.98f);
}

// The crate full of fruit: the crate in the bottom part, a heap of fruit above its rim.
void lookFullCrate(Ctx& c) {
  const float rim = c.param(0, 0.7f);
  const Fruit kind = fruitOf(c);
  const float fw = std::min(0.26f, (1 - rim) * c.H * 1.6f / c.W);
  const float fh = fw * c.W / c.H;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4 - row; ++i) {
      const float u = 0.1f + fw * 0.45f + row * fw * 0.5f + i * (0.8f - fw) / 3.2f;
      const float v = rim - fh * 0.45f + row * fh * 0.42f;
      drawFruit(c, kind, u - fw / 2, v, u + fw / 2, std::min(0.99f, v + fh));
    }
  drawCrate(c, rim);
}

// A soft shadow on the ground under a crate (the bottom of the image).
void lookCrateShadow(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.14f), c.W * 0.48f, c.H * 0.12f,
               Ctx::flat(Rgba{0.25f, 0.38f, 0.2f, 0.52f}));
}

// A round bale of hay, seen from its end.
void lookBale(Ctx& c) {
  const Rgba hay{0.96f, 0.84f, 0.46f, 1};
  c.box(0.05f, 0.04f, 0.7f, 0.94f, c.m * 0.2f, Ctx::shaded(darker(hay, 0.1f), 0.1f));
  const Vec end = c.P(0.68f, 0.49f);
  c.pt.ellipse(end.x, end.y, c.W * 0.28f, c.H * 0.45f, Ctx::shaded(hay, 0.08f));
  for (float r : {0.75f, 0.5f, 0.25f}) {
    Paint ring = Ctx::flat(withAlpha(darker(hay, 0.3f), 0.7f));
    auto sdf = [&](Vec q) {
      return std::fabs(sdEllipse(q, end, c.W * 0.28f * r, c.H * 0.45f * r)) - 1.2f;
    };
    c.pt.fill(sdf, {0, 0, c.W, c.H}, ring);
  }
  c.box(0.3f, 0.04f, 0.36f, 0.94f, 2, Ctx::flat(Rgba{0.85f, 0.4f, 0.35f, 1}));
}

// --- the tractor ---

const Rgba kTractorRed{0.93f, 0.42f, 0.38f, 1};
const Rgba kSteel{0.72f, 0.75f, 0.82f, 1};

// The bonnet: a long rounded engine block with its grille to the right and a headlight.
void lookEngine(Ctx& c) {
  c.box(0.02f, 0.05f, 0.96f, 0.78f, c.m * 0.22f, Ctx::shaded(c.c1, 0.12f));
  c.box(0.02f, 0.6f, 0.5f, 0.98f, c.m * 0.12f, Ctx::shaded(lighter(c.c1, 0.12f), 0.12f));
  c.box(0.84f, 0.14f, 0.97f, 0.66f, c.m * 0.05f, Ctx::shaded(kSteel, 0.12f));
  for (int i = 0; i < 4; ++i) {
    const float v = 0.22f + i * 0.12f;
    c.cap(0.87f, v, 0.94f, v, c.m * 0.015f, Ctx::flat(darker(kSteel, 0.35f)));
  }
  c.pt.circle(c.X(0.78f), c.Y(0.62f), c.m * 0.09f, Ctx::paint(Rgba{1, 0.95f, 0.7f, 1}));
  c.box(0.1f, 0.3f, 0.7f, 0.36f, 2, Ctx::flat(withAlpha(darker(c.c1, 0.3f), 0.5f)));
}

void lookExhaust(Ctx& c) {
  c.box(0.25f, 0.0f, 0.75f, 0.9f, c.W * 0.2f, Ctx::shaded(kSteel, 0.2f));
  c.box(0.1f, 0.86f, 0.9f, 0.99f, c.W * 0.2f, Ctx::shaded(darker(kSteel, 0.15f), 0.1f));
}

// The seat: a cushion along the bottom and a backrest on the left.
void lookSeat(Ctx& c) {
  const Rgba cushion = c.c1;
  c.box(0.02f, 0.0f, 0.26f, 0.98f, c.m * 0.15f, Ctx::shaded(cushion, 0.15f));
  c.box(0.02f, 0.0f, 0.98f, 0.36f, c.m * 0.15f, Ctx::shaded(cushion, 0.15f));
}

// The trailer: a wooden cart box with its rim at the top, the drawbar to the right towards the
// tractor's hitch, and a mudguard over its wheel.
void lookTrailer(Ctx& c) {
  const Rgba wood = c.c1;
  c.box(0.72f, 0.28f, 0.99f, 0.38f, c.m * 0.05f, Ctx::shaded(kSteel, 0.1f));
  c.box(0.02f, 0.24f, 0.8f, 0.74f, c.m * 0.08f, Ctx::shaded(wood, 0.12f));
  for (int i = 0; i < 3; ++i) {
    const float v = 0.36f + i * 0.13f;
    c.cap(0.05f, v, 0.77f, v, c.m * 0.012f, Ctx::flat(withAlpha(darker(wood, 0.35f), 0.6f)));
  }
  c.box(0.0f, 0.68f, 0.82f, 0.78f, c.m * 0.04f, Ctx::shaded(darker(wood, 0.15f), 0.1f));
  for (float u : {0.03f, 0.79f})
    c.box(u - 0.02f, 0.22f, u + 0.02f, 0.78f, c.m * 0.03f, Ctx::shaded(darker(wood, 0.2f)));
}

// A half disc behind the big rear wheel: the mudguard shows as a ring round its top. The wheel's
// middle is param 1 and 2 (fractions of the image), its radius param 3 (fraction of the width).
void lookFender(Ctx& c) {
  const Vec mid = c.P(c.param(0, 0.42f), c.param(1, 0.05f));
  const float r = c.param(2, 0.47f) * c.W;
  auto sdf = [&](Vec q) { return std::max(sdCircle(q, mid, r), q.y - mid.y - c.H * 0.05f); };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.12f));
}

// A tractor tyre with treads round its rim and a yellow hub with bolts, so that it is seen to turn.
void lookTyre(Ctx& c) {
  const Vec mid{c.W * 0.5f, c.H * 0.5f};
  const float r = c.m * 0.5f - 2;
  const Rgba rubber{0.3f, 0.3f, 0.36f, 1};
  auto tread = [&](Vec q) {
    float d = sdCircle(q, mid, r * 0.92f);
    for (int i = 0; i < 16; ++i) {
      const float a = i * 2 * kPi / 16;
      d = sdUnion(d, sdCircle(q, {mid.x + std::cos(a) * r * 0.9f, mid.y + std::sin(a) * r * 0.9f},
                              r * 0.1f));
    }
    return d;
  };
  c.pt.fill(tread, {0, 0, c.W, c.H}, Ctx::shaded(rubber, 0.1f));
  c.pt.circle(mid.x, mid.y, r * 0.56f, Ctx::shaded(c.c1, 0.12f));
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2 * kPi / 5;
    c.pt.circle(mid.x + std::cos(a) * r * 0.36f, mid.y + std::sin(a) * r * 0.36f, r * 0.06f,
                Ctx::paint(darker(c.c1, 0.3f)));
  }
  c.pt.circle(mid.x, mid.y, r * 0.16f, Ctx::paint(kSteel));
}

// --- the farmer ---

// The farmer's head under a straw hat, turned to the viewer; `closed` blinks.
void lookFarmerFace(Ctx& c) {
  const Rgba hat{0.97f, 0.86f, 0.52f, 1};
  const Vec mid = c.P(0.5f, 0.4f);
  const float r = c.W * 0.36f;
  c.pt.circle(c.X(0.14f), c.Y(0.42f), c.W * 0.07f, Ctx::paint(kSkin));
  c.pt.circle(c.X(0.86f), c.Y(0.42f), c.W * 0.07f, Ctx::paint(kSkin));
  c.pt.circle(mid.x, mid.y, r, Ctx::shaded(kSkin, 0.06f));
  c.pt.ellipse(c.X(0.3f), c.Y(0.3f), c.W * 0.07f, c.H * 0.04f, Ctx::flat(withAlpha(kPink, 0.8f)));
  c.pt.ellipse(c.X(0.7f), c.Y(0.3f), c.W * 0.07f, c.H * 0.04f, Ctx::flat(withAlpha(kPink, 0.8f)));
  const bool closed = c.s.variant == "closed";
  for (float u : {0.37f, 0.63f}) {
    if (closed)
      c.cap(u - 0.05f, 0.42f, u + 0.05f, 0.42f, std::max(1.0f, c.m * 0.015f), Ctx::flat(kInk));
    else
      c.pt.ellipse(c.X(u), c.Y(0.43f), c.W * 0.04f, c.H * 0.05f, Ctx::flat(kInk));
  }
  c.pt.circle(c.X(0.5f), c.Y(0.34f), c.W * 0.05f, Ctx::paint(darker(kSkin, 0.08f)));
  auto smile = [&](Vec q) {
    return std::max(std::fabs(sdCircle(q, c.P(0.5f, 0.3f), c.W * 0.14f)) - 1.5f, c.Y(0.26f) - q.y);
  };
  c.pt.fill(smile, {0, 0, c.W, c.H}, Ctx::flat(kInk));
  c.pt.ellipse(c.X(0.5f), c.Y(0.7f), c.W * 0.49f, c.H * 0.08f, Ctx::shaded(hat, 0.12f));
  c.box(0.24f, 0.7f, 0.76f, 0.97f, c.m * 0.14f, Ctx::shaded(hat, 0.12f));
  c.box(0.24f, 0.72f, 0.76f, 0.79f, 1, Ctx::flat(Rgba{0.85f, 0.4f, 0.35f, 1}));
}

// Dungarees over a shirt: the body of the farmer from the shoulders to the seat.
void lookFarmerBody(Ctx& c) {
  const Rgba shirt = c.c1, denim = c.second(kDenim);
  c.box(0.04f, 0.3f, 0.96f, 0.98f, c.m * 0.3f, Ctx::shaded(shirt, 0.1f));
  c.box(0.14f, 0.02f, 0.86f, 0.66f, c.m * 0.2f, Ctx::shaded(denim, 0.1f));
  for (float u : {0.24f, 0.76f}) {
    c.cap(u, 0.62f, u + (u < 0.5f ? 0.06f : -0.06f), 0.96f, c.m * 0.05f, Ctx::paint(denim));
    c.pt.circle(c.X(u), c.Y(0.6f), c.m * 0.04f, Ctx::paint(Rgba{1, 0.85f, 0.35f, 1}));
  }
  c.box(0.36f, 0.34f, 0.64f, 0.5f, c.m * 0.06f, Ctx::shaded(darker(denim, 0.1f), 0.1f));
}

// An arm in a shirt sleeve with the hand at the image's right; `up` raises it to a wave.
void lookFarmerArm(Ctx& c) {
  const bool up = c.s.variant == "up";
  const Vec shoulder = c.P(0.18f, up ? 0.2f : 0.72f), hand = c.P(0.8f, up ? 0.78f : 0.3f);
  const float r = std::min(c.W, c.H) * 0.2f;
  c.pt.capsule(shoulder, hand, r, Ctx::shaded(c.c1, 0.1f));
  c.pt.circle(hand.x, hand.y, r * 1.05f, Ctx::shaded(kSkin, 0.06f));
}

// A leg in dungarees bent at the knee, with a boot at the bottom right.
void lookFarmerLeg(Ctx& c) {
  const Rgba denim = c.c1;
  const float r = c.H * 0.15f;
  const Vec hip = c.P(0.16f, 0.78f), knee = c.P(0.66f, 0.7f), ankle = c.P(0.72f, 0.22f);
  c.pt.capsule(hip, knee, r, Ctx::shaded(denim, 0.1f));
  c.pt.capsule(knee, ankle, r * 0.9f, Ctx::shaded(denim, 0.1f));
  c.box(0.6f, 0.02f, 0.98f, 0.22f, c.m * 0.08f, Ctx::shaded(Rgba{0.55f, 0.38f, 0.25f, 1}, 0.1f));
}

// The drive signal: a fat arrow pointing the way on, ahead of the tractor.
void lookGoArrow(Ctx& c) {
  c.poly({{0.03f, 0.32f},
          {0.58f, 0.32f},
          {0.58f, 0.08f},
          {0.97f, 0.5f},
          {0.58f, 0.92f},
          {0.58f, 0.68f},
          {0.03f, 0.68f}},
         Ctx::shaded(c.c1, 0.15f));
  c.cap(0.1f, 0.58f, 0.5f, 0.58f, c.m * 0.035f, Ctx::flat(withAlpha(kWhite, 0.55f)));
}

}  // namespace

void addLevel6Looks(LookTable& t) {
  addLooks(t, {
                  {"p6sky", {lookSky, LabelStyle::None, true}},
                  {"p6hills", {lookHills, LabelStyle::None, true}},
                  {"p6ground", {lookGround, LabelStyle::None, true}},
                  {"p6cloud", {lookCloud, LabelStyle::None, true}},
                  {"p6pole", {lookPole, LabelStyle::None, true}},
                  {"p6pennant", {lookPennant, LabelStyle::None, true}},
                  {"p6milltower", {lookMillTower, LabelStyle::None, true}},
                  {"p6millfan", {lookMillFan, LabelStyle::None, true}},
                  {"p6tree", {lookFruitTree, LabelStyle::None, true}},
                  {"p6fruit", {lookFruit, LabelStyle::None, true}},
                  {"p6crate", {lookCrate, LabelStyle::None, true}},
                  {"p6fullcrate", {lookFullCrate, LabelStyle::None, true}},
                  {"p6crateshadow", {lookCrateShadow, LabelStyle::None, false}},
                  {"p6bale", {lookBale, LabelStyle::None, true}},
                  {"p6engine", {lookEngine, LabelStyle::None, true}},
                  {"p6exhaust", {lookExhaust, LabelStyle::None, true}},
                  {"p6seat", {lookSeat, LabelStyle::None, true}},
                  {"p6trailer", {lookTrailer, LabelStyle::None, true}},
                  {"p6fender", {lookFender, LabelStyle::None, true}},
                  {"p6tyre", {lookTyre, LabelStyle::None, true}},
                  {"p6face", {lookFarmerFace, LabelStyle::None, true}},
                  {"p6body", {lookFarmerBody, LabelStyle::None, true}},
                  {"p6arm", {lookFarmerArm, LabelStyle::None, true}},
                  {"p6leg", {lookFarmerLeg, LabelStyle::None, true}},
                  {"p6go", {lookGoArrow, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
