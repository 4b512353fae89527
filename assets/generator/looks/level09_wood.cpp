// Wood cutting: a forest clearing, a log drawn in three layers so that the saw's blade sinks
// between them, the piece of wood that falls off, the hand saw, and a woven basket in two layers
// that the pieces drop into.
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kLogWood{0.96f, 0.84f, 0.6f, 1};
const Rgba kRing{0.82f, 0.62f, 0.38f, 1};

// Sky over a clearing: hills and trees far off, grass from the bottom up to the param (0.4).
void lookClearing(Ctx& c) {
  Paint sky = Ctx::flat(c.c1);
  sky.fillBottom = lighter(c.c1, 0.6f);
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  const float grass = c.param(0, 0.4f);
  regionBelow(
      c, [&](float x) { return c.Y(grass + 0.12f) + 0.03f * c.H * wave(x / c.W, 0.2f); },
      Ctx::shaded(Rgba{0.7f, 0.86f, 0.62f, 1}, 0.05f));
  Noise n(3);
  for (int i = 0; i < 7; ++i) {
    float u = 0.05f + 0.15f * i + 0.05f * n.next(), v = grass + 0.1f;
    float r = c.W * (0.04f + 0.015f * n.next());
    c.cap(u, v, u, v + 0.08f, c.W * 0.008f, Ctx::paint(kBark));
    c.pt.circle(c.X(u), c.Y(v + 0.12f), r, Ctx::shaded(kLeaf, 0.12f));
  }
  regionBelow(
      c, [&](float x) { return c.Y(grass) + 0.01f * c.H * wave(x / c.W, 0.6f); },
      Ctx::shaded(c.second(Rgba{0.6f, 0.82f, 0.45f, 1}), 0.1f));
  c.pt.circle(c.X(0.85f), c.Y(0.88f), c.m * 0.06f, Ctx::flat(Rgba{1, 0.9f, 0.5f, 1}));
  // A path of trodden earth where the log lies.
  c.pt.ellipse(c.X(0.52f), c.Y(0.27f), c.W * 0.3f, c.H * 0.08f,
               Ctx::flat(withAlpha(Rgba{0.85f, 0.72f, 0.5f, 1}, 0.8f)));
}

// Bark with a few grain lines between v0 and v1 (normalised), rounded at the left.
void barkBody(Ctx& c, float v0, float v1, const Rgba& bark) {
  c.box(0.01f, v0, 0.93f, v1, std::min(c.H * (v1 - v0) * 0.5f, c.W * 0.06f),
        Ctx::shaded(bark, 0.12f));
  Noise n(static_cast<uint32_t>(c.W + c.H));
  for (int i = 0; i < 6; ++i) {
    float u = 0.06f + 0.14f * i + 0.04f * n.next(), v = v0 + (v1 - v0) * (0.3f + 0.4f * n.next());
    c.cap(u, v, u + 0.08f, v, std::max(1.0f, c.H * 0.02f), Ctx::flat(darker(bark, 0.2f)));
  }
}

// The round end of a log at the right, with its rings.
void logEnd(Ctx& c, float v0, float v1) {
  float cx = c.X(0.92f), cy = c.Y((v0 + v1) * 0.5f);
  float rx = c.W * 0.07f, ry = c.H * (v1 - v0) * 0.5f;
  c.pt.ellipse(cx, cy, rx, ry, Ctx::shaded(kLogWood, 0.06f));
  for (float f : {0.7f, 0.42f, 0.15f})
    c.pt.ellipse(cx, cy, rx * f, ry * f, [&] {
      Paint p = Ctx::flat(withAlpha(kLogWood, 0));
      p.outline = std::max(1.0f, c.m * 0.015f);
      p.outlineColour = kRing;
      return p;
    }());
}

// The upper half of the log, behind the saw.
void lookLogTop(Ctx& c) {
  barkBody(c, 0.02f, 0.98f, c.c1);
  logEnd(c, 0.02f, 0.98f);
}

// The lower front of the log, in front of the saw's blade.
void lookLogFront(Ctx& c) {
  barkBody(c, 0.02f, 0.98f, darker(c.c1, 0.05f));
  logEnd(c, 0.02f, 0.98f);
}

// A short piece of log: bark, with its cut face and rings on the right.
void lookLogPiece(Ctx& c) {
  c.box(0.03f, 0.06f, 0.8f, 0.94f, c.H * 0.3f, Ctx::shaded(c.c1, 0.12f));
  c.cap(0.15f, 0.5f, 0.4f, 0.5f, std::max(1.0f, c.H * 0.03f), Ctx::flat(darker(c.c1, 0.2f)));
  c.cap(0.3f, 0.28f, 0.55f, 0.28f, std::max(1.0f, c.H * 0.03f), Ctx::flat(darker(c.c1, 0.2f)));
  float cx = c.X(0.78f), cy = c.Y(0.5f), rx = c.W * 0.19f, ry = c.H * 0.44f;
  c.pt.ellipse(cx, cy, rx, ry, Ctx::shaded(c.second(kLogWood), 0.06f));
  for (float f : {0.66f, 0.36f}) {
    Paint ring = Ctx::flat(withAlpha(kLogWood, 0));
    ring.outline = std::max(1.0f, c.m * 0.03f);
    ring.outlineColour = kRing;
    c.pt.ellipse(cx, cy, rx * f, ry * f, ring);
  }
}

// A hand saw in the upper part of its image: the toothed blade's edge at v = 0.44, so that with the
// saw's middle on the log's middle the teeth are in the wood; the wooden handle at the right.
void lookSaw(Ctx& c) {
  Rgba steel = c.c1;
  constexpr float kEdge = 0.44f;
  auto blade = [&](Vec q) {
    return sdPolygon(q,
                     {c.P(0.02f, kEdge), c.P(0.76f, kEdge), c.P(0.76f, 0.96f), c.P(0.02f, 0.74f)});
  };
  c.pt.fill(blade, {0, c.Y(0.96f), c.X(0.78f), c.Y(kEdge - 0.05f)}, Ctx::shaded(steel, 0.15f));
  const int teeth = 14;
  for (int i = 0; i < teeth; ++i) {
    float u0 = 0.03f + 0.72f * float(i) / teeth, u1 = u0 + 0.72f / teeth;
    c.poly({{u0, kEdge + 0.02f}, {(u0 + u1) * 0.5f, kEdge - 0.04f}, {u1, kEdge + 0.02f}},
           Ctx::flat(darker(steel, 0.25f)));
  }
  c.cap(0.08f, 0.66f, 0.6f, 0.78f, std::max(1.0f, c.H * 0.02f), Ctx::flat(withAlpha(kWhite, 0.6f)));
  // The handle, with a hole for the fingers.
  Rgba wood = c.second(Rgba{0.85f, 0.45f, 0.3f, 1});
  auto handle = [&](Vec q) {
    float grip = sdRoundRect(q, c.X(0.7f), c.Y(0.99f), c.X(0.99f), c.Y(0.4f), c.W * 0.06f);
    float hole = sdRoundRect(q, c.X(0.8f), c.Y(0.88f), c.X(0.92f), c.Y(0.56f), c.W * 0.03f);
    return sdSubtract(grip, hole);
  };
  c.pt.fill(handle, {c.X(0.68f), 0, c.W, c.Y(0.38f)}, Ctx::shaded(wood, 0.12f));
}

// A woven basket: the back shows the inside above the front's rim; the front is the woven wall.
void lookBasketBack(Ctx& c) {
  c.box(0.02f, 0.1f, 0.98f, 0.98f, c.W * 0.08f, Ctx::shaded(darker(c.c1, 0.25f), 0.1f));
  c.cap(0.06f, 0.9f, 0.94f, 0.9f, c.H * 0.05f, Ctx::paint(c.c1));
}

void lookBasketFront(Ctx& c) {
  Rgba reed = c.c1;
  auto wall = [&](Vec q) {
    return sdPolygon(q, {c.P(0.0f, 0.96f), c.P(1.0f, 0.96f), c.P(0.9f, 0.02f), c.P(0.1f, 0.02f)});
  };
  c.pt.fill(wall, {0, 0, c.W, c.H}, Ctx::shaded(reed, 0.12f));
  for (int row = 0; row < 4; ++row) {
    float v = 0.18f + 0.2f * row;
    c.cap(0.06f + 0.02f * row, v, 0.94f - 0.02f * row, v, std::max(1.0f, c.H * 0.02f),
          Ctx::flat(darker(reed, 0.2f)));
  }
  for (int col = 0; col < 9; ++col) {
    float u = 0.14f + 0.09f * col;
    c.cap(u, 0.06f, u + (u - 0.5f) * 0.1f, 0.9f, std::max(1.0f, c.W * 0.006f),
          Ctx::flat(withAlpha(darker(reed, 0.2f), 0.6f)));
  }
  c.cap(0.02f, 0.94f, 0.98f, 0.94f, c.H * 0.06f, Ctx::paint(c.second(lighter(reed, 0.2f))));
}

}  // namespace

void addLevel9Looks(LookTable& t) {
  addLooks(t, {
                  {"l9clearing", {lookClearing, LabelStyle::None, false}},
                  {"l9logtop", {lookLogTop, LabelStyle::None, true}},
                  {"l9logfront", {lookLogFront, LabelStyle::None, true}},
                  {"l9logpiece", {lookLogPiece, LabelStyle::None, true}},
                  {"l9saw", {lookSaw, LabelStyle::None, true}},
                  {"l9basketback", {lookBasketBack, LabelStyle::None, true}},
                  {"l9basketfront", {lookBasketFront, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
