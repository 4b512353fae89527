// The looks of the truck wash: the yard, the truck with its mud, the trolley and its front panel,
// the empty wheel place, the five tools (resting and carried), the drops and the foam.
//
// The truck's picture is laid out on the level's grid: in its 560 x 380 frame the wheel wells sit
// at (0.146, 0.113) and (0.841, 0.134), where the level puts its tyres; the mud covers the places
// of the foam and the drops. A carried tool is held at its bottom-right corner.
#include <array>
#include <cmath>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kMud{0.55f, 0.41f, 0.26f, 0.82f};
const Rgba kTrolleyBlue{0.55f, 0.72f, 0.93f, 1};
const Rgba kSteel{0.62f, 0.64f, 0.72f, 1};
const Rgba kWaterBlue{0.55f, 0.8f, 0.97f, 1};
const Rgba kSoapPink{0.98f, 0.7f, 0.82f, 1};
const Rgba kTowelTeal{0.52f, 0.84f, 0.8f, 1};

// A soft shadow: an ellipse in the row's colour whose alpha (the colour's own, at the middle) falls
// towards its rim. Parameters: the middle's height and the half height, as fractions of the image
// (default: an ellipse filling the image).
void softEllipse(Ctx& c, float ru) {
  const float cx = c.X(0.5f), cy = c.Y(c.param(0, 0.5f));
  const float rx = ru * c.W, ry = c.param(1, 0.48f) * c.H;
  const Rgba colour = withAlpha(c.c1, 1);
  for (int y = 0; y < c.s.height; ++y)
    for (int x = 0; x < c.s.width; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) c.pt.canvas().blend(x, y, colour, c.c1.a * std::pow(1 - d, 0.7f));
    }
}

// --- the yard ---

void lookWashYard(Ctx& c) {
  Paint sky = Ctx::flat(Rgba{0.72f, 0.87f, 0.98f, 1});
  sky.fillBottom = Rgba{0.93f, 0.97f, 1, 1};
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  Noise n(13);
  for (int i = 0; i < 4; ++i) {
    const float u = 0.1f + 0.25f * i + 0.06f * n.next(), v = 0.84f + 0.1f * n.next();
    const float r = 0.035f * c.W;
    auto cloud = [&](Vec q) {
      return sdUnion(
          sdUnion(sdCircle(q, c.P(u, v), r), sdCircle(q, c.P(u + 0.04f, v - 0.01f), r * 0.75f)),
          sdCircle(q, c.P(u - 0.035f, v - 0.012f), r * 0.7f));
    };
    c.pt.fill(cloud, {c.X(u) - 3 * r, c.Y(v) - 2 * r, c.X(u) + 3 * r, c.Y(v) + 2 * r},
              Ctx::paint(Rgba{0.99f, 0.99f, 1, 1}));
  }
  // Far hills.
  regionBelow(
      c, [&](float x) { return c.Y(0.66f) + 0.03f * c.H * wave(x / c.W, 0.3f); },
      Ctx::shaded(Rgba{0.7f, 0.87f, 0.64f, 1}, 0.06f));
  // The wash bay's back wall: pale tiles with a blue band, a roof edge above.
  c.box(-0.01f, 0.36f, 1.01f, 0.6f, 0, Ctx::shaded(Rgba{0.93f, 0.95f, 0.98f, 1}, 0.05f));
  for (float u = 0.0f; u < 1.0f; u += 0.0625f)
    c.cap(u, 0.365f, u, 0.595f, 0.8f, Ctx::flat(Rgba{0.8f, 0.84f, 0.9f, 1}));
  for (float v : {0.42f, 0.48f, 0.54f})
    c.cap(0, v, 1, v, 0.8f, Ctx::flat(Rgba{0.8f, 0.84f, 0.9f, 1}));
  c.box(-0.01f, 0.44f, 1.01f, 0.47f, 0, Ctx::flat(Rgba{0.58f, 0.76f, 0.95f, 1}));
  c.box(-0.02f, 0.59f, 1.02f, 0.63f, c.H * 0.01f, Ctx::shaded(Rgba{0.96f, 0.6f, 0.55f, 1}, 0.1f));
  // A tap on the wall with a coiled garden hose hanging under it, right of the trolley.
  const Rgba hose{0.55f, 0.82f, 0.5f, 1};
  c.cap(0.955f, 0.575f, 0.955f, 0.545f, c.H * 0.008f, Ctx::paint(kSteel));
  c.cap(0.94f, 0.575f, 0.97f, 0.575f, c.H * 0.007f, Ctx::paint(kSteel));
  c.pt.circle(c.X(0.955f), c.Y(0.49f), c.H * 0.05f, Ctx::paint(hose));
  c.pt.circle(c.X(0.955f), c.Y(0.49f), c.H * 0.034f, Ctx::paint(lighter(hose, 0.12f)));
  c.pt.circle(c.X(0.955f), c.Y(0.49f), c.H * 0.018f, Ctx::paint(Rgba{0.93f, 0.95f, 0.98f, 1}));
  c.cap(0.955f, 0.545f, 0.955f, 0.535f, c.H * 0.008f, Ctx::paint(hose));
  // The floor: wet tiles in soft blue-grey, with puddles.
  Paint floor = Ctx::flat(Rgba{0.78f, 0.84f, 0.9f, 1});
  floor.fillBottom = Rgba{0.68f, 0.75f, 0.83f, 1};
  c.box(-0.01f, -0.01f, 1.01f, 0.365f, 0, floor);
  for (float v : {0.3f, 0.22f, 0.12f})
    c.cap(0, v, 1, v, 0.9f, Ctx::flat(Rgba{0.66f, 0.72f, 0.8f, 1}));
  for (int i = 0; i <= 16; ++i) {
    const float top = i / 16.0f, bottom = 0.5f + (top - 0.5f) * 1.6f;
    c.cap(top, 0.36f, bottom, 0.0f, 0.9f, Ctx::flat(Rgba{0.66f, 0.72f, 0.8f, 1}));
  }
  const float puddles[][3] = {{0.72f, 0.26f, 0.07f}, {0.9f, 0.07f, 0.05f}, {0.05f, 0.06f, 0.04f}};
  for (const auto& p : puddles)
    c.pt.ellipse(c.X(p[0]), c.Y(p[1]), p[2] * c.W, p[2] * c.H * 0.45f,
                 Ctx::flat(Rgba{0.86f, 0.94f, 1, 0.8f}));
  // The tool mat along the bottom.
  c.box(0.025f, 0.115f, 0.975f, 0.315f, c.H * 0.03f,
        Ctx::shaded(Rgba{0.99f, 0.88f, 0.62f, 1}, 0.08f));
  c.box(0.04f, 0.135f, 0.96f, 0.295f, c.H * 0.02f, Ctx::flat(Rgba{1, 0.93f, 0.74f, 1}));
}

// --- the truck ---

constexpr float kWellU[] = {0.146f, 0.841f};
constexpr float kWellV[] = {0.113f, 0.134f};

void lookWashTruck(Ctx& c) {
  const Rgba cab = c.c1, box = c.second(Rgba{0.99f, 0.93f, 0.7f, 1});
  // Cargo box with a stripe and seams.
  c.box(0.3f, 0.15f, 0.995f, 0.985f, c.m * 0.04f, Ctx::shaded(box, 0.1f));
  c.box(0.3f, 0.42f, 0.995f, 0.5f, 0, Ctx::flat(Rgba{0.58f, 0.76f, 0.95f, 1}));
  for (float u : {0.53f, 0.76f})
    c.cap(u, 0.2f, u, 0.95f, std::max(1.0f, c.W * 0.003f), Ctx::flat(darker(box, 0.2f)));
  // Cab with its windscreen, door and lamp.
  auto cabShape = [&](Vec q) {
    return sdUnion(sdRoundRect(q, c.X(0.005f), c.Y(0.74f), c.X(0.33f), c.Y(0.12f), c.m * 0.05f),
                   sdRoundRect(q, c.X(0.06f), c.Y(0.9f), c.X(0.33f), c.Y(0.5f), c.m * 0.08f));
  };
  c.pt.fill(cabShape, {0, 0, c.X(0.34f), c.H}, Ctx::shaded(cab, 0.12f));
  c.poly({{0.1f, 0.6f}, {0.12f, 0.84f}, {0.29f, 0.84f}, {0.29f, 0.6f}}, Ctx::paint(kGlass));
  c.cap(0.14f, 0.8f, 0.2f, 0.66f, c.m * 0.008f, Ctx::flat(withAlpha(kWhite, 0.7f)));
  c.box(0.14f, 0.24f, 0.3f, 0.56f, c.m * 0.02f, Ctx::paint(lighter(cab, 0.12f)));
  c.cap(0.25f, 0.46f, 0.285f, 0.46f, c.m * 0.012f, Ctx::paint(kSteel));
  c.pt.circle(c.X(0.035f), c.Y(0.3f), c.m * 0.04f, Ctx::paint(Rgba{1, 0.96f, 0.62f, 1}));
  // A grille under the lamp and a mirror by the windscreen.
  for (float v : {0.2f, 0.235f})
    c.cap(0.015f, v, 0.075f, v, std::max(1.0f, c.m * 0.006f), Ctx::flat(darker(cab, 0.3f)));
  c.cap(0.075f, 0.66f, 0.045f, 0.7f, c.m * 0.008f, Ctx::paint(kSteel));
  c.box(0.02f, 0.68f, 0.05f, 0.78f, c.m * 0.015f, Ctx::paint(kSteel));
  // Bumper and chassis.
  c.box(0.0f, 0.085f, 1.0f, 0.175f, c.m * 0.03f, Ctx::shaded(kSteel, 0.1f));
  // Wheel wells, cut into the body above the chassis line.
  for (int i = 0; i < 2; ++i) {
    const Vec centre = c.P(kWellU[i], kWellV[i]);
    const float r = c.m * 0.16f, floorY = c.Y(0.05f);
    c.pt.fill([&](Vec q) { return std::max(sdCircle(q, centre, r), q.y - floorY); },
              {centre.x - r - 2, centre.y - r - 2, centre.x + r + 2, floorY + 2},
              Ctx::paint(Rgba{0.3f, 0.3f, 0.38f, 1}));
  }
}

// One lumpy splotch of mud: a few overlapping circles around a centre, with a drip or two.
void mudSplotch(Ctx& c, Noise& n, Vec centre, float r, const Paint& mud) {
  Vec lumps[6];
  float radii[6];
  for (int i = 0; i < 6; ++i) {
    const float a = n.next() * 2 * kPi, d = r * (0.3f + 0.6f * n.next());
    lumps[i] = {centre.x + std::cos(a) * d * 1.3f, centre.y + std::sin(a) * d * 0.8f};
    radii[i] = r * (0.35f + 0.4f * n.next());
  }
  c.pt.fill(
      [&](Vec q) {
        float d = sdCircle(q, centre, r * 0.7f);
        for (int i = 0; i < 6; ++i) d = sdUnion(d, sdCircle(q, lumps[i], radii[i]));
        return d;
      },
      {centre.x - 2.5f * r, centre.y - 2 * r, centre.x + 2.5f * r, centre.y + 2 * r}, mud);
  if (n.next() < 0.6f) {
    const float x = centre.x + (n.next() - 0.5f) * r, len = r * (0.8f + 1.2f * n.next());
    c.pt.capsule({x, centre.y}, {x, centre.y + len}, r * 0.18f, mud);
    c.pt.circle(x, centre.y + len, r * 0.26f, mud);
  }
}

void lookWashDirt(Ctx& c) {
  Noise n(5);
  Paint mud = Ctx::paint(kMud);
  mud.outlineColour = withAlpha(darker(kMud, 0.3f), 0.9f);
  mud.outline = std::max(1.0f, c.pt.outlineWidth() * 0.6f);
  Paint wet = mud;
  wet.fill = withAlpha(darker(kMud, 0.15f), 0.85f);
  // Big smears low on the body, where the wheels throw the mud, smaller ones higher up.
  for (int i = 0; i < 22; ++i) {
    const float u = 0.05f + 0.9f * n.next();
    float v = 0.22f + 0.7f * std::pow(n.next(), 1.6f);
    if (u < 0.3f && v > 0.84f) v = 0.84f - 0.3f * n.next();
    const float r = c.m * (0.03f + 0.05f * (1 - v) * n.next() + 0.015f);
    mudSplotch(c, n, c.P(u, v), r, i % 3 ? mud : wet);
  }
  // A band of splashes along the bottom, thickest over the wheel wells.
  for (int i = 0; i < 26; ++i) {
    const float u = 0.02f + 0.96f * n.next(), v = 0.2f + 0.1f * n.next();
    const float r = c.m * (0.012f + 0.02f * n.next());
    c.pt.circle(c.X(u), c.Y(v), r, i % 2 ? mud : wet);
  }
  for (float u : kWellU)
    for (int i = 0; i < 5; ++i) {
      const float a = kPi * (0.15f + 0.7f * n.next());
      const float d = c.m * (0.19f + 0.04f * n.next());
      mudSplotch(c, n, {c.X(u) + std::cos(a) * d, c.Y(0.12f) - std::sin(a) * d},
                 c.m * (0.02f + 0.015f * n.next()), wet);
    }
}

void lookWashShadow(Ctx& c) {
  softEllipse(c, 0.49f);
}

// --- the trolley ---

// The cart body: a frame of two posts and rails. Open, its inside shows dark behind the frame;
// the front panel covers the opening.
void lookWashTrolley(Ctx& c) {
  const Rgba paint = c.c1;
  c.box(0.04f, 0.08f, 0.96f, 0.92f, c.m * 0.03f, Ctx::shaded(darker(paint, 0.35f), 0.1f));
  for (float v : {0.3f, 0.52f, 0.74f})
    c.cap(0.06f, v, 0.94f, v, std::max(1.0f, c.m * 0.006f), Ctx::flat(darker(paint, 0.5f)));
  // Crates inside, seen through the open side, at both ends of the cart.
  const Rgba crate{0.93f, 0.74f, 0.5f, 1};
  const std::array<std::array<float, 4>, 3> crates{
      {{0.09f, 0.12f, 0.33f, 0.5f}, {0.12f, 0.5f, 0.3f, 0.74f}, {0.7f, 0.12f, 0.91f, 0.44f}}};
  for (const auto& [u0, v0, u1, v1] : crates) {
    c.box(u0, v0, u1, v1, c.m * 0.02f, Ctx::shaded(crate, 0.12f));
    c.cap(u0 + 0.03f, (v0 + v1) / 2, u1 - 0.03f, (v0 + v1) / 2, std::max(1.0f, c.m * 0.008f),
          Ctx::flat(darker(crate, 0.25f)));
  }
  c.box(0.0f, 0.0f, 1.0f, 0.12f, c.m * 0.03f, Ctx::shaded(paint, 0.1f));
  c.box(0.0f, 0.9f, 1.0f, 1.0f, c.m * 0.03f, Ctx::shaded(paint, 0.1f));
  c.box(0.0f, 0.0f, 0.07f, 1.0f, c.m * 0.03f, Ctx::shaded(paint, 0.1f));
  c.box(0.93f, 0.0f, 1.0f, 1.0f, c.m * 0.03f, Ctx::shaded(paint, 0.1f));
}

void lookWashPanel(Ctx& c) {
  const Rgba paint = c.c1;
  c.box(0.01f, 0.02f, 0.99f, 0.98f, c.m * 0.06f, Ctx::shaded(lighter(paint, 0.15f), 0.12f));
  for (float v : {0.27f, 0.51f, 0.75f})
    c.cap(0.05f, v, 0.95f, v, std::max(1.0f, c.m * 0.012f), Ctx::flat(darker(paint, 0.25f)));
  for (float u : {0.12f, 0.88f})
    for (float v : {0.15f, 0.87f}) c.pt.circle(c.X(u), c.Y(v), c.m * 0.04f, Ctx::paint(kSteel));
}

void lookWashTrolleyBase(Ctx& c) {
  // Drawbar from the truck's hitch, then the beam under the cart.
  c.cap(0.03f, 0.55f, 0.3f, 0.55f, c.H * 0.13f, Ctx::shaded(kSteel, 0.1f));
  c.pt.circle(c.X(0.03f), c.Y(0.55f), c.H * 0.2f, Ctx::paint(darker(kSteel, 0.1f)));
  c.box(0.26f, 0.25f, 0.97f, 0.85f, c.H * 0.2f, Ctx::shaded(kSteel, 0.12f));
}

void lookWashEmptyWheel(Ctx& c) {
  // The bare hub where a wheel belongs: a dashed ring and a grey drum with bolts.
  const Vec centre{c.W * 0.5f, c.H * 0.5f};
  const float r = c.m * 0.46f;
  c.pt.circle(centre.x, centre.y, r, Ctx::flat(Rgba{0.42f, 0.43f, 0.5f, 0.55f}));
  for (int i = 0; i < 16; ++i) {
    const float a0 = i * 2 * kPi / 16, a1 = a0 + 0.22f;
    c.pt.capsule({centre.x + std::cos(a0) * r, centre.y + std::sin(a0) * r},
                 {centre.x + std::cos(a1) * r, centre.y + std::sin(a1) * r}, c.m * 0.022f,
                 Ctx::flat(Rgba{0.9f, 0.92f, 0.96f, 0.9f}));
  }
  c.pt.circle(centre.x, centre.y, r * 0.5f, Ctx::shaded(Rgba{0.78f, 0.8f, 0.86f, 1}, 0.15f));
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2 * kPi / 5 - kPi / 2;
    c.pt.circle(centre.x + std::cos(a) * r * 0.3f, centre.y + std::sin(a) * r * 0.3f, r * 0.06f,
                Ctx::paint(kSteel));
  }
}

// --- the tools ---

void lookWashSoap(Ctx& c) {
  const bool carried = c.s.variant == "move";
  const Rgba soap = c.c1;
  if (carried) {
    c.poly({{0.06f, 0.36f}, {0.72f, 0.12f}, {0.94f, 0.58f}, {0.28f, 0.82f}},
           Ctx::shaded(soap, 0.12f));
    c.poly({{0.2f, 0.44f}, {0.66f, 0.27f}, {0.78f, 0.5f}, {0.33f, 0.67f}},
           Ctx::paint(lighter(soap, 0.3f)));
  } else {
    c.box(0.08f, 0.14f, 0.92f, 0.7f, c.m * 0.18f, Ctx::shaded(soap, 0.12f));
    c.box(0.2f, 0.3f, 0.8f, 0.58f, c.m * 0.12f, Ctx::paint(lighter(soap, 0.3f)));
  }
  // Foam on top.
  const float bubbles[][3] = {
      {0.3f, 0.78f, 0.1f}, {0.45f, 0.86f, 0.12f}, {0.62f, 0.8f, 0.09f}, {0.74f, 0.9f, 0.07f}};
  for (const auto& b : bubbles)
    c.pt.circle(c.X(b[0]), c.Y(b[1] - (carried ? 0.02f : 0.0f)), b[2] * c.m,
                Ctx::paint(Rgba{0.97f, 0.98f, 1, 1}));
}

void lookWashTowel(Ctx& c) {
  const Rgba towel = c.c1;
  const Rgba stripe = c.second(lighter(towel, 0.45f));
  if (c.s.variant == "move") {
    auto bunch = [&](Vec q) {
      return sdUnion(sdUnion(sdCircle(q, c.P(0.34f, 0.56f), c.m * 0.3f),
                             sdCircle(q, c.P(0.62f, 0.52f), c.m * 0.32f)),
                     sdCircle(q, c.P(0.5f, 0.7f), c.m * 0.24f));
    };
    c.pt.fill(bunch, {0, 0, c.W, c.H}, Ctx::shaded(towel, 0.12f));
    c.cap(0.2f, 0.46f, 0.82f, 0.4f, c.m * 0.04f, Ctx::flat(stripe));
    c.cap(0.24f, 0.6f, 0.78f, 0.56f, c.m * 0.03f, Ctx::flat(stripe));
    c.cap(0.66f, 0.22f, 0.9f, 0.08f, c.m * 0.08f, Ctx::shaded(towel, 0.12f));
    return;
  }
  c.box(0.05f, 0.1f, 0.95f, 0.48f, c.m * 0.12f, Ctx::shaded(darker(towel, 0.05f), 0.1f));
  c.box(0.08f, 0.42f, 0.92f, 0.82f, c.m * 0.12f, Ctx::shaded(towel, 0.1f));
  c.box(0.08f, 0.56f, 0.92f, 0.64f, 0, Ctx::flat(stripe));
  c.box(0.05f, 0.24f, 0.95f, 0.3f, 0, Ctx::flat(stripe));
}

// A hand shower: the head on the left with its holes facing down and to the right, the handle
// running to the bottom-right, where it is held.
void lookWashShower(Ctx& c) {
  const Rgba body = c.c1;
  const bool carried = c.s.variant == "move";
  const Vec head = carried ? c.P(0.3f, 0.56f) : c.P(0.22f, 0.55f);
  const Vec grip = carried ? c.P(0.9f, 0.12f) : c.P(0.9f, 0.42f);
  // The hose.
  Paint hose = Ctx::paint(kSteel);
  if (carried) {
    c.cap(0.9f, 0.12f, 0.98f, 0.02f, c.m * 0.04f, hose);
  } else {
    c.cap(0.9f, 0.42f, 0.96f, 0.2f, c.m * 0.035f, hose);
    c.cap(0.96f, 0.2f, 0.7f, 0.1f, c.m * 0.035f, hose);
  }
  c.pt.capsule(head, grip, c.m * 0.075f, Ctx::shaded(body, 0.12f));
  const float r = c.m * (carried ? 0.26f : 0.28f);
  c.pt.circle(head.x, head.y, r, Ctx::shaded(lighter(body, 0.1f), 0.15f));
  // The face of the head, turned down-right.
  const Vec face{head.x + r * 0.22f, head.y + r * 0.22f};
  c.pt.circle(face.x, face.y, r * 0.72f, Ctx::paint(Rgba{0.9f, 0.95f, 1, 1}));
  for (int i = 0; i < 7; ++i) {
    const float a = i * 2 * kPi / 7;
    c.pt.circle(face.x + std::cos(a) * r * 0.42f, face.y + std::sin(a) * r * 0.42f, r * 0.07f,
                Ctx::flat(Rgba{0.35f, 0.55f, 0.8f, 1}));
  }
  c.pt.circle(face.x, face.y, r * 0.08f, Ctx::flat(Rgba{0.35f, 0.55f, 0.8f, 1}));
}

void lookWashToolShadow(Ctx& c) {
  softEllipse(c, 0.46f);
}

// --- water and foam ---

void lookWashDrop(Ctx& c) {
  const Vec centre = c.P(0.5f, 0.36f);
  const float r = c.W * 0.4f;
  auto drop = [&](Vec q) {
    return sdUnion(sdCircle(q, centre, r),
                   sdPolygon(q, {c.P(0.5f, 0.98f),
                                 {centre.x - r * 0.92f, centre.y - r * 0.3f},
                                 {centre.x + r * 0.92f, centre.y - r * 0.3f}}));
  };
  c.pt.fill(drop, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.15f));
  c.pt.ellipse(c.X(0.38f), c.Y(0.42f), r * 0.22f, r * 0.35f, Ctx::flat(withAlpha(kWhite, 0.85f)));
}

void lookWashFoam(Ctx& c) {
  const float blobs[][3] = {{0.3f, 0.38f, 0.24f}, {0.55f, 0.5f, 0.3f},  {0.76f, 0.36f, 0.22f},
                            {0.42f, 0.68f, 0.2f}, {0.68f, 0.7f, 0.17f}, {0.18f, 0.62f, 0.14f}};
  for (const auto& b : blobs) {
    const Vec p = c.P(b[0], b[1]);
    const float r = b[2] * c.m;
    Paint foam = Ctx::shaded(c.c1, 0.08f);
    foam.outlineColour = Rgba{0.7f, 0.74f, 0.9f, 1};
    c.pt.circle(p.x, p.y, r, foam);
    c.pt.circle(p.x - r * 0.35f, p.y - r * 0.35f, r * 0.22f, Ctx::flat(withAlpha(kWhite, 0.95f)));
  }
}

}  // namespace

void addLevel13Looks(LookTable& t) {
  addLooks(t, {
                  {"washyard", {lookWashYard, LabelStyle::None, true}},
                  {"washtruck", {lookWashTruck, LabelStyle::None, true}},
                  {"washdirt", {lookWashDirt, LabelStyle::None, true}},
                  {"washshadow", {lookWashShadow, LabelStyle::None, false}},
                  {"washtrolley", {lookWashTrolley, LabelStyle::None, true}},
                  {"washpanel", {lookWashPanel, LabelStyle::None, true}},
                  {"washtrolleybase", {lookWashTrolleyBase, LabelStyle::None, true}},
                  {"washemptywheel", {lookWashEmptyWheel, LabelStyle::None, false}},
                  {"washsoap", {lookWashSoap, LabelStyle::None, true}},
                  {"washtowel", {lookWashTowel, LabelStyle::None, true}},
                  {"washshower", {lookWashShower, LabelStyle::None, true}},
                  {"washtoolshadow", {lookWashToolShadow, LabelStyle::None, false}},
                  {"washdrop", {lookWashDrop, LabelStyle::None, true}},
                  {"washfoam", {lookWashFoam, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
