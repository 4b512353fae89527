// Level 12, loading the truck: the farmyard by the road, the truck with its cargo bed and number
// board, the five ground sacks (back and front) and the pieces the child carries.
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

// --- the yard ---

// Sky, far hills with round trees, the road the truck stops on (y 255..320 of 768) and the grass
// where the sacks stand.
void lookYard(Ctx& c) {
  Paint sky = Ctx::flat(Rgba{0.62f, 0.82f, 0.97f, 1});
  sky.fillBottom = Rgba{0.86f, 0.94f, 0.99f, 1};
  c.box(-0.01f, 0.4f, 1.01f, 1.01f, 0, sky);
  Noise n(12);
  for (int i = 0; i < 4; ++i) {
    const float u = 0.12f + 0.26f * i + 0.05f * n.next(), v = 0.82f + 0.1f * n.next();
    for (float d : {-0.035f, 0.0f, 0.035f})
      c.pt.circle(c.X(u + d), c.Y(v + (d == 0 ? 0.02f : 0)), c.m * 0.045f, Ctx::flat(kWhite));
  }
  regionBelow(
      c, [&](float x) { return c.Y(0.56f + 0.05f * wave(x / c.W, 0.3f)); },
      Ctx::shaded(Rgba{0.7f, 0.86f, 0.62f, 1}, 0.06f));
  for (int i = 0; i < 9; ++i) {
    const float u = 0.04f + 0.115f * i + 0.03f * n.next();
    const float v = 0.5f + 0.04f * n.next();
    c.cap(u, v, u, v + 0.05f, c.W * 0.005f, Ctx::paint(kBark));
    c.pt.circle(c.X(u), c.Y(v + 0.08f), c.m * (0.04f + 0.015f * n.next()),
                Ctx::shaded(kLeaf, 0.12f));
  }
  regionBelow(
      c, [&](float x) { return c.Y(0.47f + 0.012f * wave(x / c.W, 0.8f)); },
      Ctx::shaded(Rgba{0.6f, 0.82f, 0.52f, 1}, 0.05f));
  // The road, with a soft kerb line and dashes.
  c.box(-0.01f, 0.325f, 1.01f, 0.425f, c.m * 0.01f, Ctx::shaded(Rgba{0.8f, 0.76f, 0.7f, 1}, 0.1f));
  for (int i = 0; i < 10; ++i) {
    const float u = 0.03f + 0.1f * i;
    c.box(u, 0.37f, u + 0.05f, 0.382f, c.m * 0.006f, Ctx::flat(Rgba{0.97f, 0.95f, 0.86f, 1}));
  }
  // The grass in front, with a light patch of trodden earth under each sack.
  c.box(-0.01f, -0.01f, 1.01f, 0.33f, 0, Ctx::shaded(Rgba{0.66f, 0.86f, 0.55f, 1}, 0.1f));
  for (float u : {0.103f, 0.29f, 0.493f, 0.695f, 0.884f})
    c.pt.ellipse(c.X(u), c.Y(0.13f), c.W * 0.085f, c.H * 0.045f,
                 Ctx::flat(Rgba{0.83f, 0.76f, 0.58f, 0.7f}));
  for (int i = 0; i < 60; ++i) {
    const float u = n.next(), v = 0.02f + 0.28f * n.next();
    c.cap(u, v, u + 0.004f, v + 0.02f, c.W * 0.0018f, Ctx::flat(Rgba{0.48f, 0.7f, 0.42f, 0.8f}));
  }
}

// Grass tufts and flowers along the bottom edge, in front of everything; the rest is clear.
void lookYardFront(Ctx& c) {
  Noise n(121);
  for (int i = 0; i < 40; ++i) {
    const float u = i / 39.0f + 0.01f * n.next();
    const float h = 0.03f + 0.03f * n.next();
    c.poly({{u - 0.012f, -0.01f}, {u + 0.004f, h}, {u + 0.014f, -0.01f}},
           Ctx::shaded(Rgba{0.5f, 0.78f, 0.45f, 1}, 0.1f));
  }
  const Rgba petals[] = {kPink, Rgba{0.99f, 0.93f, 0.55f, 1}, kWhite, Rgba{0.78f, 0.72f, 0.98f, 1}};
  for (int i = 0; i < 9; ++i) {
    const float u = 0.02f + 0.12f * i + 0.02f * n.next(), v = 0.03f + 0.015f * n.next();
    for (int k = 0; k < 5; ++k) {
      const float a = k * 2 * kPi / 5;
      c.pt.circle(c.X(u) + std::cos(a) * c.m * 0.008f, c.Y(v) + std::sin(a) * c.m * 0.008f,
                  c.m * 0.007f, Ctx::paint(petals[i % 4]));
    }
    c.pt.circle(c.X(u), c.Y(v), c.m * 0.005f, Ctx::paint(Rgba{0.98f, 0.75f, 0.3f, 1}));
  }
}

// --- the truck ---

// Facing left: the cab with its window and lamp at the front, the chassis, wheel arches for the
// two wheels, and a low wooden cargo bed at the back. Above the bed's wall the image is clear, so
// the sack in the bed shows over it.
void lookTruckBody(Ctx& c) {
  const Rgba cab = c.c1, bed = c.second(Rgba{0.95f, 0.78f, 0.52f, 1});
  const Rgba steel{0.58f, 0.6f, 0.7f, 1};
  // Chassis and bumpers.
  c.box(0.0f, 0.05f, 1.0f, 0.2f, c.m * 0.05f, Ctx::shaded(steel, 0.1f));
  // Cab: a rounded box with a sloped nose.
  c.poly({{0.02f, 0.14f},
          {0.02f, 0.6f},
          {0.1f, 0.62f},
          {0.16f, 0.96f},
          {0.42f, 0.96f},
          {0.42f, 0.14f}},
         Ctx::shaded(cab, 0.12f));
  c.poly({{0.13f, 0.58f}, {0.18f, 0.88f}, {0.37f, 0.88f}, {0.37f, 0.58f}}, Ctx::paint(kGlass));
  c.cap(0.24f, 0.64f, 0.3f, 0.82f, c.m * 0.012f, Ctx::flat(Rgba{1, 1, 1, 0.6f}));
  c.box(0.3f, 0.43f, 0.36f, 0.47f, c.m * 0.01f, Ctx::paint(darker(cab, 0.25f)));
  c.pt.circle(c.X(0.04f), c.Y(0.45f), c.m * 0.04f, Ctx::paint(Rgba{0.99f, 0.95f, 0.6f, 1}));
  // Cargo bed: the floor and a wall of planks with posts.
  c.box(0.43f, 0.14f, 1.0f, 0.24f, c.m * 0.03f, Ctx::shaded(darker(bed, 0.15f), 0.05f));
  c.box(0.43f, 0.2f, 0.995f, 0.41f, c.m * 0.04f, Ctx::shaded(bed, 0.12f));
  for (float v : {0.27f, 0.34f})
    c.cap(0.45f, v, 0.98f, v, std::max(1.0f, c.H * 0.005f), Ctx::flat(darker(bed, 0.25f)));
  for (float u : {0.46f, 0.72f, 0.97f})
    c.box(u - 0.015f, 0.19f, u + 0.015f, 0.43f, c.m * 0.012f, Ctx::paint(darker(bed, 0.2f)));
  // Wheel arches, so that the wheels sit in the body.
  for (float u : {0.138f, 0.792f})
    c.pt.circle(c.X(u), c.Y(0.03f), c.m * 0.23f, Ctx::flat(withAlpha(kInk, 0.75f)));
  // Exhaust pipe at the back.
  c.box(0.93f, 0.12f, 1.0f, 0.17f, c.m * 0.01f, Ctx::paint(darker(steel, 0.2f)));
}

// The number board on its post: a dark board with a light frame; the number is a label on top.
void lookNumberBoard(Ctx& c) {
  c.box(0.44f, 0.0f, 0.56f, 0.3f, c.m * 0.03f, Ctx::paint(kBark));
  c.box(0.04f, 0.2f, 0.96f, 0.98f, c.m * 0.18f, Ctx::paint(Rgba{0.98f, 0.93f, 0.75f, 1}));
  c.box(0.13f, 0.28f, 0.87f, 0.9f, c.m * 0.14f, Ctx::shaded(c.c1, 0.1f));
}

// --- sacks and crates ---

// The back of a sack: its open inside, darker, standing behind the pieces.
void lookSackBack(Ctx& c) {
  c.box(0.04f, 0.05f, 0.96f, 0.95f, c.m * 0.2f, Ctx::shaded(darker(c.c1, 0.18f), 0.1f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.86f), c.W * 0.42f, c.H * 0.09f, Ctx::paint(darker(c.c1, 0.35f)));
}

// The front of a sack with a rolled rim and a patch; variants: crate (planks), basket (weave),
// tray (egg cups). The first parameter is the height of the body as a fraction of the image (the
// rest above it stays clear, for a heap that rises over the rim).
void lookSackFront(Ctx& c) {
  const std::string& kind = c.s.variant;
  const Rgba main = c.c1, trim = c.second(darker(c.c1, 0.2f));
  const float body = std::clamp(c.param(0, 1.0f), 0.2f, 1.0f);
  auto V = [body](float v) { return v * body; };
  if (kind == "crate") {
    c.box(0.02f, 0.02f, 0.98f, 0.96f, c.m * 0.1f, Ctx::shaded(main, 0.12f));
    for (float v : {0.36f, 0.66f})
      c.cap(0.05f, v, 0.95f, v, std::max(1.0f, c.H * 0.02f), Ctx::flat(darker(main, 0.25f)));
    for (float u : {0.08f, 0.92f})
      c.box(u - 0.04f, 0.02f, u + 0.04f, 0.96f, c.m * 0.06f, Ctx::paint(trim));
  } else if (kind == "basket") {
    c.poly({{0.02f, V(0.96f)}, {0.98f, V(0.96f)}, {0.88f, V(0.03f)}, {0.12f, V(0.03f)}},
           Ctx::shaded(main, 0.12f));
    for (int i = 1; i < 4; ++i) {
      const float v = 0.03f + 0.93f * i / 4;
      c.cap(0.06f + 0.04f * (1 - v), V(v), 0.94f - 0.04f * (1 - v), V(v),
            std::max(1.0f, c.H * body * 0.02f), Ctx::flat(darker(main, 0.22f)));
    }
    for (int i = 1; i < 8; ++i) {
      const float u = 0.1f + 0.8f * i / 8;
      c.cap(u, V(0.08f), u + 0.02f, V(0.9f), std::max(1.0f, c.W * 0.006f),
            Ctx::flat(withAlpha(darker(main, 0.2f), 0.6f)));
    }
    c.box(0.0f, V(0.84f), 1.0f, V(0.99f), c.m * 0.1f, Ctx::paint(trim));
  } else if (kind == "tray") {
    c.box(0.02f, 0.04f, 0.98f, 0.8f, c.m * 0.12f, Ctx::shaded(main, 0.1f));
    for (float u : {0.2f, 0.5f, 0.8f})
      c.pt.ellipse(c.X(u), c.Y(0.78f), c.W * 0.13f, c.H * 0.18f, Ctx::paint(lighter(main, 0.2f)));
    for (float u : {0.35f, 0.65f})
      c.cap(u, 0.12f, u, 0.62f, std::max(1.0f, c.W * 0.006f), Ctx::flat(darker(main, 0.18f)));
  } else {
    c.poly(
        {{0.05f, 0.9f}, {0.95f, 0.9f}, {0.99f, 0.3f}, {0.9f, 0.02f}, {0.1f, 0.02f}, {0.01f, 0.3f}},
        Ctx::shaded(main, 0.14f));
    c.box(0.0f, 0.76f, 1.0f, 0.99f, c.m * 0.12f, Ctx::shaded(trim, 0.08f));
    c.box(0.38f, 0.22f, 0.62f, 0.56f, c.m * 0.06f, Ctx::paint(lighter(main, 0.22f)));
    c.cap(0.42f, 0.39f, 0.58f, 0.39f, std::max(1.0f, c.H * 0.015f), Ctx::flat(darker(main, 0.2f)));
  }
}

// --- pieces ---

void lookWoolTuft(Ctx& c) {
  const std::pair<float, float> puffs[] = {{0.3f, 0.4f},   {0.7f, 0.4f},   {0.5f, 0.62f},
                                           {0.25f, 0.65f}, {0.75f, 0.65f}, {0.5f, 0.35f}};
  for (auto [u, v] : puffs) c.pt.circle(c.X(u), c.Y(v), c.m * 0.27f, Ctx::shaded(c.c1, 0.08f));
}

void lookMilkBottle(Ctx& c) {
  c.box(0.38f, 0.72f, 0.62f, 0.98f, c.m * 0.1f, Ctx::paint(c.second(Rgba{0.4f, 0.62f, 0.95f, 1})));
  c.poly(
      {{0.36f, 0.76f}, {0.64f, 0.76f}, {0.9f, 0.52f}, {0.9f, 0.04f}, {0.1f, 0.04f}, {0.1f, 0.52f}},
      Ctx::shaded(c.c1, 0.06f));
  c.box(0.16f, 0.2f, 0.84f, 0.42f, c.m * 0.08f, Ctx::paint(Rgba{0.62f, 0.8f, 0.98f, 1}));
}

void lookMango(Ctx& c) {
  c.pt.ellipse(c.X(0.48f), c.Y(0.44f), c.W * 0.42f, c.H * 0.4f, Ctx::shaded(c.c1, 0.14f));
  c.pt.ellipse(c.X(0.34f), c.Y(0.58f), c.W * 0.1f, c.H * 0.08f, Ctx::flat(Rgba{1, 1, 1, 0.45f}));
  c.cap(0.55f, 0.82f, 0.6f, 0.96f, c.m * 0.04f, Ctx::paint(kBark));
  c.poly({{0.6f, 0.9f}, {0.92f, 0.98f}, {0.78f, 0.82f}}, Ctx::paint(kLeaf));
}

void lookEgg(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.45f), c.W * 0.44f, c.H * 0.42f, Ctx::shaded(c.c1, 0.1f));
  c.pt.ellipse(c.X(0.36f), c.Y(0.6f), c.W * 0.1f, c.H * 0.1f, Ctx::flat(Rgba{1, 1, 1, 0.55f}));
}

void lookCarrotPiece(Ctx& c) {
  c.poly({{0.18f, 0.74f}, {0.82f, 0.74f}, {0.52f, 0.02f}, {0.48f, 0.02f}},
         Ctx::shaded(c.c1, 0.12f));
  for (float v : {0.5f, 0.32f})
    c.cap(0.32f + (0.74f - v) * 0.3f, v, 0.5f, v - 0.02f, std::max(1.0f, c.W * 0.03f),
          Ctx::flat(darker(c.c1, 0.2f)));
  for (float u : {0.32f, 0.5f, 0.68f})
    c.poly({{0.5f, 0.72f}, {u - 0.1f, 0.98f}, {u + 0.1f, 0.98f}}, Ctx::paint(kLeaf));
}

}  // namespace

void addLevel12Looks(LookTable& t) {
  addLooks(t, {
                  {"lv12_yard", {lookYard, LabelStyle::None, true}},
                  {"lv12_yardfront", {lookYardFront, LabelStyle::None, true}},
                  {"lv12_truck", {lookTruckBody, LabelStyle::None, true}},
                  {"lv12_board", {lookNumberBoard, LabelStyle::None, true}},
                  {"lv12_sackback", {lookSackBack, LabelStyle::None, true}},
                  {"lv12_sackfront", {lookSackFront, LabelStyle::None, true}},
                  {"lv12_wool", {lookWoolTuft, LabelStyle::None, true}},
                  {"lv12_bottle", {lookMilkBottle, LabelStyle::None, true}},
                  {"lv12_mango", {lookMango, LabelStyle::None, true}},
                  {"lv12_egg", {lookEgg, LabelStyle::None, true}},
                  {"lv12_carrot", {lookCarrotPiece, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
