// Level 11, cats: the kitchen corner with its shelf and floor, the bowls of milk and the cats'
// own parts (bodies lying or sitting, faces without eyes, green cat eyes, whiskers, ears, legs).
#include <algorithm>
#include <cmath>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

// The wall (colour 1) with a shelf across the upper half, the wooden floor (colour 2) below.
void lookPh11Room(Ctx& c) {
  const Rgba wall = c.c1, wood = c.second(kBark);
  Paint w = Ctx::flat(lighter(wall, 0.1f));
  w.fillBottom = darker(wall, 0.05f);
  c.pt.roundRect(0, 0, c.W, c.H, 0, w);
  // A window on the left of the wall.
  c.box(0.06f, 0.5f, 0.3f, 0.9f, 8, Ctx::paint(Rgba{0.75f, 0.9f, 0.98f, 1}));
  c.cap(0.18f, 0.51f, 0.18f, 0.89f, 3, Ctx::flat(kWhite));
  c.cap(0.07f, 0.7f, 0.29f, 0.7f, 3, Ctx::flat(kWhite));
  // The shelf under the bowls, on two brackets.
  c.box(0.38f, 0.795f, 0.95f, 0.83f, 4, Ctx::shaded(wood, 0.1f));
  for (float u : {0.44f, 0.88f})
    c.poly({{u - 0.015f, 0.795f}, {u + 0.015f, 0.795f}, {u, 0.74f}},
           Ctx::paint(darker(wood, 0.1f)));
  // Floor boards below the skirting.
  regionBelow(
      c, [&](float) { return c.Y(0.39f); }, Ctx::shaded(lighter(wood, 0.15f), 0.1f));
  c.box(0.0f, 0.38f, 1.0f, 0.4f, 0, Ctx::paint(darker(wood, 0.15f)));
  for (float v : {0.1f, 0.22f, 0.32f})
    c.cap(0.0f, v, 1.0f, v, std::max(0.8f, c.H * 0.002f), Ctx::flat(darker(wood, 0.12f)));
}

// A round bowl filled with milk.
void lookPh11Bowl(Ctx& c) {
  const Rgba bowl = c.c1, milk = c.second(kWhite);
  auto body = [&](Vec q) {
    return std::max(sdEllipse(q, c.P(0.5f, 0.62f), c.W * 0.48f, c.H * 0.6f), q.y - c.Y(0.02f));
  };
  c.pt.fill(body, {0, c.Y(0.75f), c.W, c.H}, Ctx::shaded(bowl, 0.12f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.7f), c.W * 0.48f, c.H * 0.26f, Ctx::paint(lighter(bowl, 0.2f)));
  c.pt.ellipse(c.X(0.5f), c.Y(0.72f), c.W * 0.4f, c.H * 0.18f, Ctx::paint(milk));
  c.pt.ellipse(c.X(0.38f), c.Y(0.4f), c.W * 0.06f, c.H * 0.08f, Ctx::flat(withAlpha(kWhite, 0.6f)));
}

// A cat's body: lying (a long loaf with a stripe or two) or sitting (a pear with a pale chest).
void lookPh11CatBody(Ctx& c) {
  const Rgba fur = c.c1, stripe = c.second(darker(c.c1, 0.2f));
  if (c.s.variant == "sitting") {
    auto body = [&](Vec q) {
      return sdUnion(sdEllipse(q, c.P(0.5f, 0.3f), c.W * 0.47f, c.H * 0.3f),
                     sdEllipse(q, c.P(0.5f, 0.62f), c.W * 0.33f, c.H * 0.36f));
    };
    c.pt.fill(body, {0, 0, c.W, c.H}, Ctx::shaded(fur, 0.08f));
    c.pt.ellipse(c.X(0.5f), c.Y(0.55f), c.W * 0.18f, c.H * 0.28f, Ctx::flat(lighter(fur, 0.45f)));
    for (float v : {0.3f, 0.42f})
      c.cap(0.1f, v, 0.22f, v + 0.03f, std::max(1.0f, c.W * 0.025f), Ctx::flat(stripe));
    return;
  }
  c.pt.ellipse(c.X(0.5f), c.Y(0.45f), c.W * 0.48f, c.H * 0.43f, Ctx::shaded(fur, 0.08f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.2f), c.W * 0.3f, c.H * 0.12f, Ctx::flat(lighter(fur, 0.4f)));
  for (float u : {0.42f, 0.55f, 0.68f})
    c.cap(u, 0.86f, u + 0.02f, 0.62f, std::max(1.0f, c.H * 0.04f), Ctx::flat(stripe));
}

// A cat's face without its eyes (they are sprites of their own): round cheeks, a pink nose and a
// small mouth.
void lookPh11CatFace(Ctx& c) {
  const Rgba fur = c.c1;
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.48f, c.H * 0.47f, Ctx::shaded(fur, 0.06f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.28f), c.W * 0.26f, c.H * 0.17f, Ctx::flat(lighter(fur, 0.45f)));
  c.poly({{0.45f, 0.38f}, {0.55f, 0.38f}, {0.5f, 0.31f}}, Ctx::flat(kPink));
  const float t = std::max(0.8f, c.m * 0.02f);
  c.cap(0.5f, 0.31f, 0.5f, 0.25f, t, Ctx::flat(kInk));
  c.cap(0.5f, 0.25f, 0.43f, 0.28f, t, Ctx::flat(kInk));
  c.cap(0.5f, 0.25f, 0.57f, 0.28f, t, Ctx::flat(kInk));
  c.cap(0.3f, 0.9f, 0.4f, 0.78f, std::max(1.0f, c.W * 0.03f),
        Ctx::flat(c.second(darker(fur, 0.2f))));
  c.cap(0.7f, 0.9f, 0.6f, 0.78f, std::max(1.0f, c.W * 0.03f),
        Ctx::flat(c.second(darker(fur, 0.2f))));
}

// A green cat's eye with a slit pupil and a glint.
void lookPh11CatEye(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.46f, c.H * 0.46f, Ctx::paint(c.c1));
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.12f, c.H * 0.38f, Ctx::flat(kInk));
  c.pt.circle(c.X(0.62f), c.Y(0.66f), c.m * 0.1f, Ctx::flat(kWhite));
}

// Three whiskers fanning out from one end: "right" reaches right from the left edge, "left" the
// other way.
void lookPh11Whiskers(Ctx& c) {
  const bool right = c.s.variant != "left";
  const float from = right ? 0.04f : 0.96f, to = right ? 0.96f : 0.04f;
  const float t = std::max(0.9f, c.H * 0.05f);
  Paint p = Ctx::paint(c.c1);
  p.outline = std::max(0.6f, t * 0.5f);
  for (float v : {0.85f, 0.5f, 0.15f}) c.cap(from, 0.5f, to, v, t, p);
}

// A pointed ear with a pink inside.
void lookPh11CatEar(Ctx& c) {
  c.poly({{0.04f, 0.04f}, {0.96f, 0.04f}, {0.5f, 0.97f}}, Ctx::shaded(c.c1, 0.08f));
  c.poly({{0.26f, 0.1f}, {0.74f, 0.1f}, {0.5f, 0.68f}}, Ctx::flat(c.second(kPink)));
}

// A leg with its paw at the bottom.
void lookPh11CatLeg(Ctx& c) {
  const float r = c.W * 0.36f;
  c.cap(0.5f, 1 - r / c.H, 0.5f, 0.25f, r, Ctx::shaded(c.c1, 0.06f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.13f), c.W * 0.46f, c.H * 0.12f, Ctx::paint(lighter(c.c1, 0.35f)));
}

}  // namespace

void addLevel11Looks(LookTable& t) {
  addLooks(t, {
                  {"ph11room", {lookPh11Room, LabelStyle::None, false}},
                  {"ph11bowl", {lookPh11Bowl, LabelStyle::None, true}},
                  {"ph11catbody", {lookPh11CatBody, LabelStyle::None, true}},
                  {"ph11catface", {lookPh11CatFace, LabelStyle::None, true}},
                  {"ph11cateye", {lookPh11CatEye, LabelStyle::None, true}},
                  {"ph11whiskers", {lookPh11Whiskers, LabelStyle::None, true}},
                  {"ph11catear", {lookPh11CatEar, LabelStyle::None, true}},
                  {"ph11catleg", {lookPh11CatLeg, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
